#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The rotary control inside every knob: a 270-degree sweep whose glow,
    enablement and eased position are published for ChordLookAndFeel.

    It takes the keyboard focus from Tab, not from clicks; then the arrow
    keys step it (Up and Right up, Down and Left down), each press one host
    gesture like a drag. */
class GlowSlider : public juce::Slider,
                   public Animated
{
public:
    GlowSlider();

    bool tickAnimations (float dt) override;

    /** True while the user holds the mouse button down on the slider or is
        in a drag gesture with it. */
    bool isBeingDragged() const;

    /** A double-click calls onDoubleClick when it is set, instead of
        returning the slider to its double-click value. */
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    bool keyPressed (const juce::KeyPress& key) override;

    /** The value as the knob reads it out (and screen readers say it), when set. */
    juce::String getTextFromValue (double value) override;

    /** One arrow key's step: the interval, or a twentieth of the range for a continuous knob. */
    double keyStep() const;

    std::function<void()> onDoubleClick;
    std::function<juce::String (double)> valueText;

    cb::Anim glowAnim;
    cb::Anim posAnim;
    cb::Anim enabledAnim;
    bool initialised = false;

protected:
    void startedDragging() override;
    void stoppedDragging() override;

private:
    bool dragGesture = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlowSlider)
};

#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The Standalone app's SOUND switch: a click turns its built-in sound on or
    off; dragging up or down, or the mouse wheel, sets the volume, which a
    thin bar along its bottom edge shows. Space or Return switch it and Up or
    Down change the volume while it has the keyboard focus. */
class SoundControl : public juce::Component,
                     public juce::SettableTooltipClient,
                     public Animated
{
public:
    SoundControl();

    /** Shows a state without calling back. */
    void setState (bool on, float volume);

    bool isOn() const noexcept { return on; }
    float getVolume() const noexcept { return volume; }

    std::function<void (bool)> onSwitch;
    std::function<void (float)> onVolume;

    /** What a screen reader says of it, e.g. "On, volume 80 %". */
    juce::String valueText() const;

    bool tickAnimations (float dt) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    cb::Anim onAnim, hoverAnim;

private:
    void toggle();
    void changeVolume (float newVolume);

    bool on = true;
    float volume = 0.8f;
    float volumeAtPress = 0.8f;
    bool dragging = false;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundControl)
};

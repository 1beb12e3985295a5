#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/widgets/FocusRing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The round play/stop button at the strip's left end. A Tab stop:
    Return presses it (Space plays and stops anywhere in the editor). */
class StripPlayButton : public juce::Component,
                        public Animated,
                        public FocusRingArea
{
public:
    static constexpr float diameter = 40.0f; // the round button, centred in the component

    StripPlayButton();

    /** The ring goes round the round button, clear of FOLLOW under it. */
    juce::Rectangle<float> focusRingArea() const override;

    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    std::function<void()> onClick;
    bool playing = false; // written by the strip every frame
    cb::Anim playAmount, hover, press, enabledAmount;
    bool ticked = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripPlayButton)
};

#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The round play/stop button at the strip's left end. */
class StripPlayButton : public juce::Component,
                        public Animated
{
public:
    StripPlayButton() = default;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    std::function<void()> onClick;
    bool playing = false; // written by the strip every frame
    cb::Anim playAmount, hover, press, enabledAmount;
    bool ticked = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripPlayButton)
};

#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/anim/FadeText.h"
#include "ui/widgets/GlowSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A rotary knob with a caption and a value read-out under it. Both texts
    cross-fade when they change; only the rotary takes mouse clicks. */
class LabelledKnob : public juce::Component,
                     public Animated,
                     public juce::Slider::Listener
{
public:
    explicit LabelledKnob (const juce::String& caption);
    ~LabelledKnob() override;

    /** Refreshes the read-out: instantly while a continuous knob is being
        dragged, cross-fading for every other change. */
    void updateValueText();

    /** Ties the knob to a host parameter for as long as the knob lives,
        then gives it its read-out's format when one is given. */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                 std::function<juce::String (double)> readOut = {});

    bool tickAnimations (float dt) override;
    void sliderValueChanged (juce::Slider* changed) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<juce::String (double)> format; // empty: no read-out
    GlowSlider slider;
    FadeText label;
    FadeText valueText;
    cb::Anim highlight; // tints the caption from dim to accent
    int knobSize = 56;

private:
    // After the slider: it goes first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelledKnob)
};

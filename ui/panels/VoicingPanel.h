#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/widgets/AnimatedTextButton.h"
#include "ui/widgets/LabelledKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class VantorChordsProcessor;

/** The SHAPE panel: inversion, spread, octave and complexity, and the
    voice leading toggle in its header.

    The inversion knob edits the global inversion while no strip slot is
    selected; with a slot selected it shows and edits that slot's own
    inversion instead, leaving the parameter alone, and a small reset button
    or a double-click on the knob removes the slot's override. Message
    thread only. */
class VoicingPanel : public juce::Component
{
public:
    /** The small round button that removes the selected slot's inversion override. */
    class ResetButton : public juce::Component,
                        public Animated
    {
    public:
        ResetButton() = default;

        bool tickAnimations (float dt) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;

        std::function<void()> onClick;
        cb::Anim shown; // opacity; the button only takes clicks while it is meant to show
        cb::Anim hover;
        bool initialised = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetButton)
    };

    explicit VoicingPanel (VantorChordsProcessor& owner);
    ~VoicingPanel() override;

    /** Follows the chord strip's selection (-1, or any index past the last
        slot, means none). Writes nothing: the knob only shows the slot's
        inversion until the user turns it. */
    void setSelectedSlot (int index);

    /** (Re)attaches the inversion knob to the global inversion parameter; the
        knob jumps to the parameter's value. */
    void attachVoicing();

    /** Brings caption, knob value and reset button in line with the
        selection and the strip; called after every change message. */
    void updateOverrideUi();

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onChanged; // after the panel wrote or cleared a slot override

private:
    VantorChordsProcessor& processor;

public:
    LabelledKnob voicingKnob { "VOICING" };
    LabelledKnob spreadKnob { "SPREAD" };
    LabelledKnob octaveKnob { "OCTAVE" };
    LabelledKnob complexityKnob { "COMPLEXITY" };
    AnimatedTextButton voiceLeadingButton { "VOICE LEADING" };

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    std::unique_ptr<SliderAttachment> inversionAttachment; // only while no slot is selected
    std::unique_ptr<ButtonAttachment> voiceLeadingAttachment;

public:
    ResetButton resetButton;
    int selectedSlot = -1;

private:
    int slotCount() const;
    void writeSlotInversion();
    void resetSlotInversion();

    /** Ends the undo gesture of a turn of the card's inversion, if one is open. */
    void endInversionGesture();
    bool inversionGestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingPanel)
};

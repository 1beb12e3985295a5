#pragma once

#include "engine/StyleControl.h"
#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/widgets/AnimatedComboBox.h"
#include "ui/widgets/AnimatedTextButton.h"
#include "ui/widgets/LabelledKnob.h"
#include "ui/widgets/SegmentSwitch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class VantorChordsProcessor;

/** How the progression is played: mode, pattern, rate, gate, swing,
    arpeggio octaves, humanize, a new random seed and the top line.

    A three-way switch selects the mode; the panel then shows only the
    controls that matter in that mode, sliding them to their places and
    fading the others out. A shown control that changes nothing in the
    current pattern (RATE for Gallop, RE-ROLL while HUMANIZE is off ...)
    stays usable but fades to a dimmer look. Every control is attached to
    its parameter. Message thread only. */
class StylePanel : public juce::Component,
                   public Animated
{
public:
    /** One control whose presence depends on the mode. */
    struct Managed
    {
        juce::Component* component = nullptr; // not owned
        juce::Rectangle<int> bounds;           // its place in the current mode, kept while it fades out
        bool shown = false;                    // part of the current mode
        cb::Anim alpha;                        // opacity 0..1
        cb::Anim x;                            // left edge in pixels
        cb::StyleControl control = cb::StyleControl::Humanize; // the setting it changes
        cb::Anim effect;                       // 1 while it changes what plays, 0 dims it
    };

    /** The opacity of a control that has no effect, relative to a live one. */
    static constexpr float dimmedOpacity = 0.4f;

    /** The CHORDS / RHYTHM / ARP switch at the top of the panel, bound to the
        mode parameter. A click on another segment is one complete host
        gesture; the change comes back through the parameter like any host
        automation does. */
    class ModeSwitch : public SegmentSwitch
    {
    public:
        ModeSwitch (juce::RangedAudioParameter& modeParameter, std::function<void (int)> onModeChange);

        /** The selected mode's name as screen readers say it. */
        juce::String selectedName() const;

        juce::ParameterAttachment attachment;
        std::function<void (int)> onChange;
        int selected = 0;

    private:
        int chosenSegment() const override { return selected; }
        /** One complete host gesture; the change comes back through the attachment. */
        void segmentChosen (int segment) override { attachment.setValueAsCompleteGesture ((float) segment); }
        juce::String chosenName() const override { return selectedName(); }

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeSwitch)
    };

    explicit StylePanel (VantorChordsProcessor& owner);

    /** Gives the controls of the current mode their targets; the frame clock
        moves them there. */
    void layoutForMode();

    /** Gives every shown control its effect target from the mode, patterns,
        rate and humanize; the frame clock dims or lights it. */
    void updateEffects();

    bool tickAnimations (float dt) override;

    /** The last tick's change: the held-chords line while it fades, and
        the old and new places of the controls that moved. */
    juce::Rectangle<int> areaToRepaint (juce::Rectangle<int> localBounds) const override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    VantorChordsProcessor& processor;

public:
    int mode = 0; // whose layout is shown: 0 held chords, 1 rhythm, 2 arpeggio

    AnimatedComboBox rhythmBox { "PATTERN" };
    AnimatedComboBox arpBox { "PATTERN" };
    AnimatedComboBox rateBox { "RATE" };
    LabelledKnob gateKnob { "GATE" };
    LabelledKnob swingKnob { "SWING" };
    LabelledKnob octavesKnob { "OCTAVES" };
    LabelledKnob humanizeKnob { "HUMANIZE" };
    AnimatedTextButton rerollButton { "RE-ROLL" };
    AnimatedTextButton toplineButton { "TOP LINE" };

private:
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    std::unique_ptr<ComboBoxAttachment> rhythmAttachment;
    std::unique_ptr<ComboBoxAttachment> arpAttachment;
    std::unique_ptr<ComboBoxAttachment> rateAttachment;
    std::unique_ptr<ButtonAttachment> toplineAttachment;

public:
    std::vector<Managed> managed; // the eight mode-dependent controls
    cb::Anim heldHint;            // opacity of the held-chords line
    bool initialised = false;     // false until the first resized()
    ModeSwitch modeSwitch;

private:
    void fillAndAttach (AnimatedComboBox& box, const juce::String& parameterId,
                        std::unique_ptr<ComboBoxAttachment>& attachment);
    void reroll();
    cb::ParamValues shownValues() const;
    juce::Rectangle<int> heldHintArea() const;
    Managed* find (const juce::Component& control);
    static void apply (Managed& record);

    juce::Rectangle<int> changedArea; // what the last tick changed

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylePanel)
};

#pragma once

#include "engine/PadChord.h"
#include "engine/RelChord.h"
#include "engine/ShownPad.h"
#include "ui/anim/Animated.h"
#include "ui/anim/FadeText.h"
#include "ui/pads/PadSourceSwitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

class VantorChordsProcessor;

/** The chord pads of the editor: a source switch above fourteen pads in two
    rows of seven. In key shows the seven diatonic chords of the current
    scale above seven characteristic extra chords; Next the fourteen best
    chords to follow the selected card (or the last card); Colour the key's
    borrowed and secondary chords. Every pad shows its chord with the
    current complexity applied, the pads of Next and Colour with their
    reason too. Holding a pad auditions its chord; dragging it carries the
    chord to the chord strip; keys in Pads mode play the pads shown.
    Message thread only. */
class PadGrid : public juce::Component,
                public Animated
{
public:
    class Pad;

    static constexpr int numPads = 14;
    static constexpr int padsPerRow = 7;
    static constexpr int gap = 8;
    static constexpr int switchHeight = 22;  // the source switch's row
    static constexpr int switchGap = 4;      // between that row and the pads

    explicit PadGrid (VantorChordsProcessor& owner);
    ~PadGrid() override;

    /** Shows the processor's pads: every pad's name, numeral and reason,
        cross-fading them when animate is set, and the source chosen. */
    void refresh (bool animate);

    /** Shows another source, as a click on the switch does: the processor
        makes its pads, which keys then play. */
    void chooseSource (cb::PadSource source);

    /** The strip's selection changed: the Next pads follow the selected
        card, or the last card when index is -1. */
    void followSelection (int index);

    void resized() override;
    void paint (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    /** Adds pad index's chord at the end of the strip as one edit (the
        keyboard's way of dropping it there). Returns false when the strip is
        full or the pad shows no chord. */
    bool addToStrip (int index);

private:
    VantorChordsProcessor& processor;

    /** What the pads of the source follow or are, for the switch's row. */
    juce::String captionText() const;

public:
    PadSourceSwitch sourceSwitch;

    /** The pads, index 0 to 13, all visible children of the grid. */
    juce::OwnedArray<Pad> pads;

    /** The pads of the last refresh, and why each is offered (empty for In key). */
    std::vector<cb::PadChord> palette;
    std::vector<juce::String> reasons;

    /** The small text at the right of the switch's row. */
    FadeText caption;

    /** The written chord (before complexity) of the pad held down; empty
        when none is. */
    std::optional<cb::RelChord> pressedChord;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadGrid)
};

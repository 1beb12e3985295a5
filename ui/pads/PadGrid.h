#pragma once

#include "engine/PadChord.h"
#include "engine/RelChord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

class VantorChordsProcessor;

/** The chord palette of the editor: fourteen pads in two rows of seven, the
    seven diatonic chords of the current scale above seven characteristic
    extra chords, shown with the current complexity applied. Holding a pad
    auditions its chord; dragging it carries the chord to the chord strip.
    Message thread only. */
class PadGrid : public juce::Component
{
public:
    class Pad;

    static constexpr int numPads = 14;
    static constexpr int padsPerRow = 7;
    static constexpr int gap = 8;

    explicit PadGrid (VantorChordsProcessor& owner);
    ~PadGrid() override;

    /** Rebuilds the palette from key, scale and complexity and gives every
        pad its name and numeral, cross-fading them when animate is set. */
    void refresh (bool animate);

    void resized() override;

    /** Adds pad index's chord at the end of the strip as one edit (the
        keyboard's way of dropping it there). Returns false when the strip is
        full or the pad shows no chord. */
    bool addToStrip (int index);

private:
    VantorChordsProcessor& processor;

public:
    /** The pads, index 0 to 13, all visible children of the grid. */
    juce::OwnedArray<Pad> pads;

    /** The palette of the last refresh. */
    std::vector<cb::PadChord> palette;

    /** The written chord (before complexity) of the pad held down; empty
        when none is. */
    std::optional<cb::RelChord> pressedChord;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadGrid)
};

#pragma once

#include "engine/RelChord.h"

class VantorChordsProcessor;

/** The edits of the processor's strip that the chord strip offers, each one
    undo step through the edit history. It changes only the strip; the view
    keeps its cards and selection in line. Message thread only. */
class StripEdits
{
public:
    explicit StripEdits (VantorChordsProcessor& owner) : processor (owner) {}

    /** Removes slot index; false when there is no such slot. */
    bool remove (int index);

    /** Cycles slot index's length ½ → 1 → 2 bars → ½ (an index out of range
        still makes an unchanged step, as the card's pill always did). */
    void cycleLength (int index);

    /** Slot index with another chord, keeping its length, inversion and top
        line; false when there is no such slot. */
    bool replaceChord (int index, const cb::RelChord& chord);

    /** Whether duplicate (index) would succeed: a slot there, room for its copy. */
    bool canDuplicate (int index) const;

    /** A copy of slot index right after it; false on a full strip. */
    bool duplicate (int index);

    /** Moves slot from to place to. */
    void move (int from, int to);

private:
    int slotCount() const;

    VantorChordsProcessor& processor;
};

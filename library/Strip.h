#pragma once

#include "engine/NoteEvent.h"
#include "library/LibraryEntry.h"
#include "library/StripSlot.h"
#include "engine/Scale.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace cb
{

/** The user's progression: up to 16 chord slots in playing order. */
struct Strip
{
    static constexpr int maxSlots = 16;

    std::vector<StripSlot> slots;

    /** Appends a copy of the slot with its length snapped to 0.5, 1 or 2
        bars. Returns false, changing nothing, when the strip is full. */
    bool add (const StripSlot& slot);

    /** Moves the slot at from so that it ends up at index to; the others
        keep their order. Ignored unless both are valid, distinct indices. */
    void move (int from, int to);

    /** Sum of the slot lengths, in beats. */
    double lengthBeats() const noexcept;

    /** The saved form: a "STRIP" tree with one "SLOT" child per slot and one
        "NOTE" child per melody note. */
    juce::ValueTree toValueTree() const;

    bool operator== (const Strip& other) const { return slots == other.slots; }
    bool operator!= (const Strip& other) const { return ! (*this == other); }
};

/** The nearest of 1, 0.5 and 2 bars; ties go to the shorter length. */
double snapLengthBars (double lengthBars) noexcept;

/** A library entry as a strip: one slot per chord, with the entry's bar
    lengths, top line and (the user's own entries) inversion overrides. */
Strip toStrip (const LibraryEntry& entry);

/** The slot with another chord in its place: the same length and
    inversion, and its top line moved onto the new chord in the scale
    (cb::fitMelody), or no line where the line cannot follow it. A chord of
    the same root, quality and bass keeps the line as it is. */
StripSlot withChord (const StripSlot& slot, const RelChord& chord, Scale scale);

/** The strip's melody as timed notes (beats from the strip start), in slot
    order and, within a slot, in stored order (not sorted). key is the tonic
    pitch class, octave the voicing's octave shift. Notes are cut at the end
    of their slot; notes starting at or after it are dropped. */
NoteList melodyEvents (const Strip& strip, int key, int octave);

} // namespace cb

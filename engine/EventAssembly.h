#pragma once

#include "engine/NoteEvent.h"
#include "engine/ParamValues.h"
#include "engine/StyleParams.h"
#include "engine/VoicedSlot.h"
#include "engine/VoicingParams.h"
#include "library/Strip.h"

#include <cstdint>
#include <vector>

namespace cb
{

/** The pattern settings of a snapshot, with the given seed. */
StyleParams styleFor (const ParamValues& values, uint32_t seed);

/** The voicing settings of a snapshot. */
VoicingParams voicingFor (const ParamValues& values);

/** The strip's notes as the plug-in plays them: voiced, rendered in the
    snapshot's style with the given seed, and with the melody when the top
    line is on. Sorted stably by start, then pitch. */
NoteList eventsFor (const ParamValues& values, const Strip& strip, uint32_t seed);

/** The notes eventsFor plays (the same list) and, for each, whether it is
    the lowest note of its chord: the note a bass channel takes. Melody
    notes never are. */
struct NotesWithBass
{
    NoteList notes;
    std::vector<uint8_t> bass; // one entry per note, 1 for a chord's lowest note
};

NotesWithBass notesWithBassFor (const ParamValues& values, const Strip& strip, uint32_t seed);

/** Adds melody notes (never bass) in the order appendSorted gives. */
void appendSorted (NotesWithBass& destination, const NoteList& melody);

/** For notes generated from the voiced slots (generateEvents), whether each
    is the lowest note of its slot's chord, or of the next slot's when a
    pattern plays that chord early. */
std::vector<uint8_t> bassMarks (const NoteList& chordNotes, const std::vector<VoicedSlot>& slots);

/** Appends the source to the destination and stable-sorts the whole list by
    start, then pitch; on a tie the destination's events come first. */
void appendSorted (NoteList& destination, const NoteList& source);

} // namespace cb

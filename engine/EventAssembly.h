#pragma once

#include "engine/NoteEvent.h"
#include "engine/ParamValues.h"
#include "engine/StyleParams.h"
#include "engine/VoicingParams.h"
#include "library/Strip.h"

#include <cstdint>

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

/** Appends the source to the destination and stable-sorts the whole list by
    start, then pitch; on a tie the destination's events come first. */
void appendSorted (NoteList& destination, const NoteList& source);

} // namespace cb

#pragma once

#include "engine/NoteEvent.h"
#include "engine/StyleParams.h"
#include "engine/VoicedSlot.h"

#include <cstdint>
#include <vector>

namespace cb
{

/** Renders voiced slots in the given style: held chords, a rhythm pattern or
    an arpeggio, with gate, swing and seeded humanisation. Slots follow each
    other; starts are in beats from the first slot. A pure function: the same
    slots and style (seed included) give bit-identical notes everywhere. The
    result is sorted stably by start, then pitch. */
NoteList generateEvents (const std::vector<VoicedSlot>& slots, const StyleParams& style);

/** The humanisation's uniform draw from two consecutive 32-bit generator
    outputs: (x1 + x2 * 2^32) / 2^64, kept below 1 (the double sum can round up
    to 2^64 for the largest outputs). */
double unitFromOutputs (uint32_t x1, uint32_t x2);

} // namespace cb

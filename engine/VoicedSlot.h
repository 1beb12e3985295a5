#pragma once

#include <vector>

namespace cb
{

/** A strip slot's voiced MIDI notes (strictly ascending, 0..127, never
    empty) and its length in beats. */
struct VoicedSlot
{
    std::vector<int> notes;
    double lengthBeats = 4.0;
};

} // namespace cb

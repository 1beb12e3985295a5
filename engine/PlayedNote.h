#pragma once

#include <cstdint>
#include <vector>

namespace cb
{

/** One note as played or read from a file, before anything is made of it. */
struct PlayedNote
{
    double start = 0.0;   // beats
    double length = 0.0;  // beats
    int32_t pitch = 60;   // MIDI note
    int32_t velocity = 100;
    int32_t channel = 1;  // 1..16; 10 is drums
};

using PlayedNotes = std::vector<PlayedNote>;

/** The MIDI channel of drums, whose notes are not harmony. */
inline constexpr int drumChannel = 10;

} // namespace cb

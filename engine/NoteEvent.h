#pragma once

#include <cstdint>
#include <vector>

namespace cb
{

/** One generated note. Every list the engine returns is sorted stably by
    start, then pitch; pitch is 0..127 and velocity 1..127 in those lists. */
struct NoteEvent
{
    double start = 0.0;  // beats from the start of the progression
    double length = 0.0; // beats
    int32_t pitch = 0;
    int32_t velocity = 100;

    bool operator== (const NoteEvent& other) const
    {
        return start == other.start && length == other.length
            && pitch == other.pitch && velocity == other.velocity;
    }
};

using NoteList = std::vector<NoteEvent>;

} // namespace cb

#pragma once

#include <cstdint>

namespace cb
{

/** One top-line note of a strip slot. */
struct MelodyNote
{
    int32_t semis = 0;      // semitones from the key's melody base
    double start = 0.0;     // beats from the start of the slot, not negative
    double length = 1.0;    // beats, greater than 0
    int32_t velocity = 100; // 1..127

    bool operator== (const MelodyNote& other) const
    {
        return semis == other.semis && start == other.start
            && length == other.length && velocity == other.velocity;
    }
};

} // namespace cb

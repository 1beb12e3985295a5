#pragma once

#include <cstdint>

namespace cb
{

/** The pattern settings handed to the generator. The first eight fields
    mirror cb::ParamValues from `mode` to `humanize` (same order and types),
    so the record is filled from a snapshot field by field plus the seed. */
struct StyleParams
{
    int32_t mode = 0;       // 0 Chords, 1 Rhythm, 2 Arp; anything else plays nothing
    int32_t rhythm = 0;     // 0 Stabs, 1 Offbeat, 2 Pulse 8ths, 3 Charleston, 4 Push
    int32_t arp = 0;        // 0 Cascade .. 6 Strum; anything else plays nothing
    int32_t rate = 3;       // 0 1/4, 1 1/8, 2 1/8T, 3 1/16, 4 1/16T
    float gate = 0.8f;      // note length as a fraction of the step or hit
    float swing = 0.0f;     // 0..0.6
    int32_t arpOctaves = 1; // clamped to 1..3 where used
    float humanize = 0.0f;  // 0..1, 0 switches all randomness off
    uint32_t seed = 1;
};

} // namespace cb

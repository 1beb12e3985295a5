#pragma once

#include <cstdint>

namespace cb
{

/** Plain snapshot of the plug-in parameters that shape the notes, plus the
    pattern seed. A default record equals the parameter defaults. */
struct ParamValues
{
    int32_t root = 9;        // key pitch class, 0 = C
    int32_t scale = 1;       // cb::Scale index
    int32_t inversion = 0;   // 0..3
    float spread = 0.0f;     // 0..1 in steps of 0.25
    int32_t octave = 0;      // -2..2
    int32_t complexity = 1;  // 0..3
    int32_t mode = 0;        // 0 Chords, 1 Rhythm, 2 Arp
    int32_t rhythm = 0;      // 0..4
    int32_t arp = 0;         // 0..6
    int32_t rate = 3;        // 0..4
    float gate = 0.8f;
    float swing = 0.0f;      // 0..0.6
    int32_t arpOctaves = 1;  // 1..3
    float humanize = 0.0f;   // 0..1
    uint32_t seed = 1;
    bool topline = true;
    bool voiceLeading = false; // smooth voice leading across the strip
    int32_t bassChannel = 0;   // 0: the bass goes with the chord on channel 1; else its own MIDI channel 1..16
};

} // namespace cb

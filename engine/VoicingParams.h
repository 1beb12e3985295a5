#pragma once

#include <cstdint>

namespace cb
{

/** How a chord is voiced: inversion (any integer, taken modulo the chord
    size), spread control 0..1 (five levels) and octave shift. voiceLeading
    is read only where chords follow one another (voiceStrip): a lone chord
    has nothing to lead from. */
struct VoicingParams
{
    int32_t inversion = 0;
    float spread = 0.0f;
    int32_t octave = 0;
    bool voiceLeading = false;
};

} // namespace cb

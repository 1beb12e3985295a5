#pragma once

#include <cstdint>

namespace cb
{

/** How a chord is voiced: inversion (any integer, taken modulo the chord
    size), spread control 0..1 (five levels) and octave shift. */
struct VoicingParams
{
    int32_t inversion = 0;
    float spread = 0.0f;
    int32_t octave = 0;
};

} // namespace cb

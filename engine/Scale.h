#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cb
{

/** The eight scales. The numbers are stored (parameter, library, state),
    so never reorder them. */
enum class Scale : int32_t
{
    Major = 0,
    Minor = 1,
    Dorian = 2,
    Phrygian = 3,
    Lydian = 4,
    Mixolydian = 5,
    HarmonicMinor = 6,
    MelodicMinor = 7
};

inline constexpr int numScales = 8;

/** The seven intervals of the scale, ascending from 0. Any value outside
    1..7 gives the major scale, so a bad scale behaves as Major everywhere. */
const std::array<int, 7>& scaleIntervals (Scale scale);

/** The scale's display / library name ("Harmonic Minor" ...); "Major" for
    any value outside 0..7. */
std::string scaleName (Scale scale);

/** Minor, Dorian, Phrygian, Harmonic Minor and Melodic Minor; everything
    else (including out-of-range values) is major-type. */
bool isMinorType (Scale scale);

} // namespace cb

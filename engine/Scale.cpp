/*
 * Maps a stored scale number to its intervals, its name and its minor or major character through
 * three independent switches that share no state. Each sends an unlisted number down the Major
 * path, so the three answers agree for a bad value.
 */
#include "engine/Scale.h"

namespace cb
{

// The tables are static, so the returned reference stays valid for the whole run.
const std::array<int, 7>& scaleIntervals (Scale scale)
{
    static constexpr std::array<int, 7> major { 0, 2, 4, 5, 7, 9, 11 };
    static constexpr std::array<int, 7> minor { 0, 2, 3, 5, 7, 8, 10 };
    static constexpr std::array<int, 7> dorian { 0, 2, 3, 5, 7, 9, 10 };
    static constexpr std::array<int, 7> phrygian { 0, 1, 3, 5, 7, 8, 10 };
    static constexpr std::array<int, 7> lydian { 0, 2, 4, 6, 7, 9, 11 };
    static constexpr std::array<int, 7> mixo { 0, 2, 4, 5, 7, 9, 10 };
    // Minor with its seventh raised from 10 to 11; the next table also raises the sixth, from 8 to
    // 9.
    static constexpr std::array<int, 7> harm { 0, 2, 3, 5, 7, 8, 11 };
    static constexpr std::array<int, 7> mel { 0, 2, 3, 5, 7, 9, 11 };

    switch (scale)
    {
        case Scale::Minor:         return minor;
        case Scale::Dorian:        return dorian;
        case Scale::Phrygian:      return phrygian;
        case Scale::Lydian:        return lydian;
        case Scale::Mixolydian:    return mixo;
        case Scale::HarmonicMinor: return harm;
        case Scale::MelodicMinor:  return mel;
        case Scale::Major:
        default:                   return major;
    }
}

std::string scaleName (Scale scale)
{
    switch (scale)
    {
        case Scale::Minor:         return "Minor";
        case Scale::Dorian:        return "Dorian";
        case Scale::Phrygian:      return "Phrygian";
        case Scale::Lydian:        return "Lydian";
        case Scale::Mixolydian:    return "Mixolydian";
        case Scale::HarmonicMinor: return "Harmonic Minor";
        case Scale::MelodicMinor:  return "Melodic Minor";
        case Scale::Major:
        default:                   return "Major";
    }
}

// True for the scales whose third interval is 3 rather than 4. The list is written out by hand, so
// a new scale must be placed here too.
bool isMinorType (Scale scale)
{
    switch (scale)
    {
        case Scale::Minor:
        case Scale::Dorian:
        case Scale::Phrygian:
        case Scale::HarmonicMinor:
        case Scale::MelodicMinor:
            return true;
        default:
            return false;
    }
}

} // namespace cb

#include "engine/ChordNumeral.h"

#include "engine/PitchClass.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cb
{

namespace
{
    constexpr std::array<const char*, 7> upperNumerals { "I", "II", "III", "IV", "V", "VI", "VII" };
    constexpr std::array<const char*, 7> lowerNumerals { "i", "ii", "iii", "iv", "v", "vi", "vii" };

    struct Degree
    {
        int index = 0;        // 0 (I) .. 6 (VII)
        const char* accidental = "";
    };

    bool hasInterval (Quality quality, int interval)
    {
        const auto& intervals = qualityIntervals (quality);
        return std::find (intervals.begin(), intervals.end(), interval) != intervals.end();
    }

    // Index of the scale degree on the root, or -1 when the root is outside the scale.
    int scaleDegreeOf (int rootOffset, Scale scale)
    {
        const auto& steps = scaleIntervals (scale);
        const auto found = std::find (steps.begin(), steps.end(), rootOffset);
        return found == steps.end() ? -1 : (int) (found - steps.begin());
    }

    // The letter a key gives each semitone (as noteNameInKey names notes): a
    // minor second is a second, an augmented fourth a fourth, a minor sixth a sixth.
    Degree lettered (int rootOffset)
    {
        static constexpr std::array<int, 12> degreeOf { 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 };
        const auto index = degreeOf[(std::size_t) rootOffset];
        const auto natural = naturalPc[(std::size_t) index];
        return { index, rootOffset == natural ? "" : (rootOffset > natural ? "#" : "b") };
    }

    Degree degreeFor (int rootOffset, Quality quality, Scale scale)
    {
        const auto degree = lettered (rootOffset);
        const bool chromatic = scaleDegreeOf (rootOffset, scale) < 0;

        // A diminished seventh outside the scale leads up a semitone: C#°7 to Dm in C.
        if (quality == Quality::Diminished7 && chromatic && degree.accidental[0] == 'b')
            return { degree.index - 1, "#" };

        return degree;
    }

    // Chords without a third take the case of the triad on their root in the
    // major or natural minor scale, as the palette writes its sus pads
    // ("Vsus4" in Mixolydian, "vsus4" in harmonic minor).
    bool writtenUpper (int rootOffset, Quality quality, Scale scale)
    {
        if (hasInterval (quality, 4))
            return true;
        if (hasInterval (quality, 3))
            return false;

        const auto keyType = isMinorType (scale) ? Scale::Minor : Scale::Major;
        const auto index = scaleDegreeOf (rootOffset, keyType);
        if (index < 0)
            return true;

        const auto& steps = scaleIntervals (keyType);
        return mod12 (steps[(std::size_t) (index + 2) % 7] - rootOffset) == 4;
    }

    const char* markFor (Quality quality)
    {
        switch (quality)
        {
            case Quality::Diminished:
            case Quality::Diminished7:     return "\xC2\xB0"; // °
            case Quality::HalfDiminished7: return "\xC3\xB8"; // ø
            case Quality::Augmented:       return "+";
            default:                       return "";
        }
    }
}

std::string numeralFor (int rootOffset, Quality quality, Scale scale)
{
    const auto root = mod12 (rootOffset);
    const auto degree = degreeFor (root, quality, scale);
    const auto& numerals = writtenUpper (root, quality, scale) ? upperNumerals : lowerNumerals;

    return std::string (degree.accidental) + numerals[(std::size_t) degree.index] + markFor (quality);
}

} // namespace cb

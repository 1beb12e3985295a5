#include "engine/Naming.h"

#include "engine/PitchClass.h"
#include "engine/Quality.h"
#include "engine/Roman.h"

#include <array>
#include <cstddef>
#include <string>

namespace cb
{

namespace
{
    constexpr std::array<const char*, 7> letters { "C", "D", "E", "F", "G", "A", "B" };

    int relativeMajorShift (Scale scale)
    {
        switch (scale)
        {
            case Scale::Minor:         return 3;
            case Scale::Dorian:        return 10;
            case Scale::Phrygian:      return 8;
            case Scale::Lydian:        return 7;
            case Scale::Mixolydian:    return 5;
            case Scale::HarmonicMinor: return 3;
            case Scale::MelodicMinor:  return 3;
            case Scale::Major:
            default:                   return 0;
        }
    }

    // Letter index of a name's first character ("F#" -> 3); names always
    // start with one of C..B.
    int letterOfName (const std::string& name)
    {
        if (name.empty())
            return 0;

        for (int i = 0; i < 7; ++i)
            if (name[0] == letters[(std::size_t) i][0])
                return i;

        return 0;
    }

    // Length of the root at the start of a chord name: its letter and an
    // ASCII or UTF-8 sharp or flat; 0 when the name starts with no letter.
    size_t rootLength (const std::string& name)
    {
        if (name.empty() || name[0] < 'A' || name[0] > 'G')
            return 0;

        for (const char* accidental : { "#", "b", "\xE2\x99\xAF", "\xE2\x99\xAD" })
            if (name.compare (1, std::char_traits<char>::length (accidental), accidental) == 0)
                return 1 + std::char_traits<char>::length (accidental);

        return 1;
    }

    // Letter steps above the root's letter of a chord interval, -1 when the
    // interval has no letter of its own here.
    int letterStep (int interval, Quality quality)
    {
        switch (interval)
        {
            case 0:                               return 0;
            case 2: case 13: case 14: case 15:    return 1;
            case 3: case 4:                       return 2;
            case 5: case 17: case 18:             return 3;
            case 6: case 7: case 8:               return 4;
            case 9: case 21:                      return quality == Quality::Diminished7 ? 6 : 5;
            case 10: case 11:                     return 6;
            default:                              return -1;
        }
    }
}

bool isSharpSideKey (int key, Scale scale)
{
    switch (mod12 (mod12 (key) + relativeMajorShift (scale)))
    {
        case 2: case 4: case 6: case 7: case 9: case 11: return true;
        default:                                         return false;
    }
}

int tonicLetter (int key, Scale scale)
{
    //                                     C   C#  D   D#  E  F  F#  G   G#  A   A#  B
    static constexpr std::array<int, 12> naturalLetter   { 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 };
    static constexpr std::array<int, 12> sharpSideLetter { 0,  0, 1,  1, 2, 3,  3, 4,  4, 5,  5, 6 };
    static constexpr std::array<int, 12> flatSideLetter  { 0,  1, 1,  2, 2, 3,  4, 4,  5, 5,  6, 6 };

    const auto k = (std::size_t) mod12 (key);
    if (naturalLetter[k] >= 0)
        return naturalLetter[k];

    return isSharpSideKey (key, scale) ? sharpSideLetter[k] : flatSideLetter[k];
}

std::string spellOn (int letter, int pitchClass)
{
    const int l = mod7 (letter);
    int d = mod12 (pitchClass - naturalPc[(std::size_t) l]);
    if (d >= 7)
        d -= 12;

    if (d < -1 || d > 1)
        return {};

    const bool eOrB = (l == 2 || l == 6);
    const bool fOrC = (l == 3 || l == 0);
    if ((d == 1 && eOrB) || (d == -1 && fOrC))
        return {};

    std::string name = letters[(std::size_t) l];
    if (d == 1)
        name += '#';
    else if (d == -1)
        name += 'b';
    return name;
}

std::string keySideName (int pitchClass, bool sharpSide)
{
    static constexpr std::array<const char*, 12> sharpNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    static constexpr std::array<const char*, 12> flatNames { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };

    const auto p = (std::size_t) mod12 (pitchClass);
    return sharpSide ? sharpNames[p] : flatNames[p];
}

std::string noteNameInKey (int pitchClass, int key, Scale scale)
{
    // A minor second is a second, an augmented fourth a fourth, a minor sixth a sixth.
    static constexpr std::array<int, 12> degreeLetter { 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 };

    const int rel = mod12 (pitchClass - key);
    const int letter = tonicLetter (key, scale) + degreeLetter[(std::size_t) rel];

    auto name = spellOn (letter, pitchClass);
    if (! name.empty())
        return name;

    return keySideName (pitchClass, isSharpSideKey (key, scale));
}

std::string chordToneBass (const Chord& chord, int rootLetter)
{
    const int x = mod12 (chord.bass - chord.root);

    for (const int e : qualityIntervals (chord.quality))
    {
        if (mod12 (e) != x)
            continue;

        const int step = letterStep (e, chord.quality);
        if (step < 0)
            return {};

        return spellOn (rootLetter + step, chord.bass);
    }

    return {};
}

std::string chordNameInKey (const RelChord& rel, int key, Scale scale)
{
    const auto chord = absoluteChord (rel, key);
    const auto rootName = noteNameInKey (chord.root, key, scale);
    const std::string suffix = qualitySuffix (chord.quality);

    auto name = rootName + suffix;
    if (chord.hasBass())
    {
        auto bassName = chordToneBass (chord, letterOfName (rootName));
        if (bassName.empty())
            bassName = noteNameInKey (chord.bass, key, scale);
        name += "/" + bassName;
    }

    // A numeral that names the stored root decides the root's letter
    // (#i° in C is C#°7, not Db°7); anything else keeps the key's spelling.
    const auto parts = parseRoman (rel.roman);
    if (! parts || mod12 (naturalPc[(std::size_t) parts->degree] + parts->accidental) != mod12 (rel.rootOffset))
        return name;

    const auto numeralRoot = spellOn (tonicLetter (key, scale) + parts->degree, chord.root);
    if (numeralRoot.empty() || numeralRoot == rootName)
        return name;

    auto numeralName = numeralRoot + suffix;
    if (chord.hasBass())
    {
        auto bassName = chordToneBass (chord, letterOfName (numeralRoot));
        if (bassName.empty())
            bassName = name.substr (name.find ('/') + 1);
        numeralName += "/" + bassName;
    }
    return numeralName;
}

const char* shortQualitySuffix (Quality quality)
{
    // Every quality is listed, so the compiler names a new one whose short
    // form has not been decided yet.
    switch (quality)
    {
        case Quality::Major7:      return "\xCE\x94" "7";
        case Quality::Major9:      return "\xCE\x94" "9";
        case Quality::Major13:     return "\xCE\x94" "13";
        case Quality::MinorMajor7: return "m\xCE\x94" "7";
        case Quality::Sus4:        return "sus";
        case Quality::SevenSus4:   return "7sus";
        case Quality::Add9:        return "(9)";

        case Quality::Major:
        case Quality::Minor:
        case Quality::Diminished:
        case Quality::Augmented:
        case Quality::Sus2:
        case Quality::Six:
        case Quality::MinorSix:
        case Quality::Dominant7:
        case Quality::Minor7:
        case Quality::HalfDiminished7:
        case Quality::Diminished7:
        case Quality::SevenFlat9:
        case Quality::Dominant9:
        case Quality::Minor9:
        case Quality::Dominant11:
        case Quality::Minor11:
        case Quality::Dominant13:
        case Quality::Minor13:
            break;
    }
    return qualitySuffix (quality);
}

std::string shortChordName (const std::string& name)
{
    const auto root = rootLength (name);
    if (root == 0)
        return name;

    // A quality suffix never holds a slash, so the first one starts the bass.
    const auto slash = name.find ('/', root);
    const auto suffixEnd = slash == std::string::npos ? name.size() : slash;
    const auto quality = parseQuality (name.substr (root, suffixEnd - root));
    if (! quality)
        return name;

    return name.substr (0, root) + shortQualitySuffix (*quality) + name.substr (suffixEnd);
}

} // namespace cb

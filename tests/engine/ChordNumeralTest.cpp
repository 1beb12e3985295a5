#include "BinaryData.h"
#include "engine/ChordNumeral.h"
#include "engine/Palette.h"
#include "engine/PitchClass.h"
#include "engine/Roman.h"
#include "library/Library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using cb::Quality;
using cb::Scale;

const std::string degreeSign = "\xC2\xB0"; // °
const std::string halfDimSign = "\xC3\xB8"; // ø

std::string caseLabel (int rootOffset, Quality quality, Scale scale)
{
    return "root " + std::to_string (rootOffset) + ", quality " + std::to_string ((int) quality)
         + ", " + cb::scaleName (scale);
}

TEST (ChordNumeralTest, Numerals)
{
    struct Row { int root; Quality quality; Scale scale; std::string numeral; };
    const std::vector<Row> rows {
        // Diatonic in major: case from the third, marks for °, ø and +, no extension.
        { 0,  Quality::Major,           Scale::Major,         "I" },
        { 2,  Quality::Minor7,          Scale::Major,         "ii" },
        { 7,  Quality::Dominant13,      Scale::Major,         "V" },
        { 9,  Quality::MinorMajor7,     Scale::Major,         "vi" },
        { 11, Quality::Diminished,      Scale::Major,         "vii" + degreeSign },
        { 11, Quality::HalfDiminished7, Scale::Major,         "vii" + halfDimSign },
        { 11, Quality::Diminished7,     Scale::Major,         "vii" + degreeSign },
        { 0,  Quality::Augmented,       Scale::Major,         "I+" },
        { 0,  Quality::Six,             Scale::Major,         "I" },
        { 5,  Quality::MinorSix,        Scale::Major,         "iv" },
        { 4,  Quality::Minor11,         Scale::Major,         "iii" },
        { 2,  Quality::Dominant9,       Scale::Major,         "II" },
        // Outside the scale: the letter the key names the root by.
        { 10, Quality::Dominant7,       Scale::Major,         "bVII" },
        { 8,  Quality::Major7,          Scale::Major,         "bVI" },
        { 1,  Quality::SevenFlat9,      Scale::Major,         "bII" },
        { 3,  Quality::Diminished,      Scale::Major,         "biii" + degreeSign },
        { 6,  Quality::Minor,           Scale::Major,         "#iv" },
        { 6,  Quality::HalfDiminished7, Scale::Major,         "#iv" + halfDimSign },
        // A diminished seventh outside the scale leads up: the raised degree below.
        { 1,  Quality::Diminished7,     Scale::Major,         "#i" + degreeSign },
        { 3,  Quality::Diminished7,     Scale::Major,         "#ii" + degreeSign },
        { 8,  Quality::Diminished7,     Scale::Major,         "#v" + degreeSign },
        { 6,  Quality::Diminished7,     Scale::Major,         "#iv" + degreeSign },
        // Other scales measure on the major scale, as the library does.
        { 3,  Quality::Major,           Scale::Minor,         "bIII" },
        { 8,  Quality::Major7,          Scale::Minor,         "bVI" },
        { 5,  Quality::Major,           Scale::Minor,         "IV" },
        { 5,  Quality::Minor9,          Scale::Minor,         "iv" },
        { 8,  Quality::Diminished7,     Scale::Minor,         "bvi" + degreeSign },
        { 3,  Quality::Augmented,       Scale::HarmonicMinor, "bIII+" },
        { 1,  Quality::Major,           Scale::Phrygian,      "bII" },
        { 10, Quality::Minor,           Scale::Phrygian,      "bvii" },
        { 6,  Quality::Major,           Scale::Lydian,        "#IV" },
        { 6,  Quality::Diminished,      Scale::Lydian,        "#iv" + degreeSign },
        { 10, Quality::Major,           Scale::Mixolydian,    "bVII" },
        { 9,  Quality::HalfDiminished7, Scale::Dorian,        "vi" + halfDimSign },
        // No third: the case of the major or natural minor triad there, upper outside it.
        { 0,  Quality::Sus2,            Scale::Major,         "I" },
        { 0,  Quality::Sus2,            Scale::Minor,         "i" },
        { 7,  Quality::SevenSus4,       Scale::Major,         "V" },
        { 7,  Quality::Sus4,            Scale::Minor,         "v" },
        { 7,  Quality::Sus4,            Scale::HarmonicMinor, "v" },
        { 7,  Quality::SevenSus4,       Scale::Mixolydian,    "V" },
        { 11, Quality::Sus4,            Scale::Major,         "vii" },
        { 10, Quality::Sus2,            Scale::Major,         "bVII" },
        { 4,  Quality::SevenSus4,       Scale::Minor,         "III" },
        // Offsets outside 0..11 wrap.
        { -2, Quality::Major,           Scale::Major,         "bVII" },
        { 14, Quality::Minor,           Scale::Major,         "ii" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (cb::numeralFor (row.root, row.quality, row.scale), row.numeral)
            << caseLabel (row.root, row.quality, row.scale);
}

// Every numeral is one the library grammar accepts, and reads back to its root.
TEST (ChordNumeralTest, EveryNumeralReadsBackToItsRoot)
{
    for (int s = 0; s < cb::numScales; ++s)
        for (int q = 0; q < cb::numQualities; ++q)
            for (int root = 0; root < 12; ++root)
            {
                const auto scale = static_cast<Scale> (s);
                const auto quality = static_cast<Quality> (q);
                const auto numeral = cb::numeralFor (root, quality, scale);
                ASSERT_TRUE (cb::isStrictRoman (numeral)) << numeral << ", " << caseLabel (root, quality, scale);
                EXPECT_EQ (cb::degreeOffset ("test", numeral, "r"), root) << numeral << ", " << caseLabel (root, quality, scale);
            }
}

// The library is where the notation comes from. Its only other numerals
// mark a half-diminished chord with "°" where "ø" is meant.
TEST (ChordNumeralTest, MatchesTheLibrarysNumerals)
{
    const auto library = cb::Library::fromJson (juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize));
    ASSERT_FALSE (library.entries.empty());

    for (const auto& entry : library.entries)
        for (const auto& chord : entry.chords)
        {
            auto written = chord.roman;
            if (chord.quality == Quality::HalfDiminished7 && written.size() > degreeSign.size()
                && written.compare (written.size() - degreeSign.size(), degreeSign.size(), degreeSign) == 0)
                written.replace (written.size() - degreeSign.size(), degreeSign.size(), halfDimSign);

            EXPECT_EQ (cb::numeralFor (chord.rootOffset, chord.quality, entry.scale), written)
                << entry.id << ": " << chord.roman << ", " << caseLabel (chord.rootOffset, chord.quality, entry.scale);
        }
}

// The numeral up to its extension ("Vsus4" -> "V", "iv6" -> "iv").
std::string withoutExtension (const std::string& numeral)
{
    std::string core;
    size_t at = 0;
    while (at < numeral.size() && (numeral[at] == 'b' || numeral[at] == '#'))
        core += numeral[at++];
    while (at < numeral.size() && std::string ("IViv").find (numeral[at]) != std::string::npos)
        core += numeral[at++];
    for (const auto& mark : { degreeSign, halfDimSign, std::string ("+") })
        if (numeral.compare (at, mark.size(), mark) == 0)
            return core + mark;
    return core;
}

std::string withoutAccidental (const std::string& numeral)
{
    return numeral.substr (numeral.find_first_not_of ("b#"));
}

bool namesItsRoot (const cb::RelChord& chord)
{
    const auto parts = cb::parseRoman (chord.roman);
    return parts && cb::mod12 (cb::naturalPc[(size_t) parts->degree] + parts->accidental) == chord.rootOffset;
}

// The palette writes its seven diatonic numerals on the scale's own degrees
// ("III" for the minor third degree): the same numerals, with the accidental
// that the library's major-scale measure adds.
TEST (ChordNumeralTest, PaletteDiatonicPadsDifferOnlyByTheMajorScaleAccidental)
{
    for (int s = 0; s < cb::numScales; ++s)
    {
        const auto scale = static_cast<Scale> (s);
        const auto pads = cb::buildPalette (scale, 0);
        for (size_t i = 0; i < 7; ++i)
        {
            const auto& pad = pads[i].base;
            const auto numeral = cb::numeralFor (pad.rootOffset, pad.quality, scale);
            EXPECT_EQ (withoutAccidental (numeral), pad.roman) << cb::scaleName (scale) << " pad " << i;
            if (scale == Scale::Major)
            {
                EXPECT_EQ (numeral, pad.roman) << "pad " << i;
            }
        }
    }
}

// Every pad whose numeral names its root reads as numeralFor's numeral, its
// extension aside; not those naming a function ("V/V" on D7) or a scale
// degree the major measure writes with a flat or sharp (above).
TEST (ChordNumeralTest, PalettePadsNamingTheirRootMatch)
{
    for (int s = 0; s < cb::numScales; ++s)
    {
        const auto scale = static_cast<Scale> (s);
        for (const auto& pad : cb::buildPalette (scale, 0))
        {
            const auto& chord = pad.base;
            if (! namesItsRoot (chord))
                continue;
            EXPECT_EQ (cb::numeralFor (chord.rootOffset, chord.quality, scale), withoutExtension (chord.roman))
                << cb::scaleName (scale) << " pad " << chord.roman;
        }
    }
}

} // namespace

/*
 * Builds the fourteen-chord palette of a scale: seven triads on the scale's own degrees, then
 * seven rows from a table chosen by major or minor type. Each row goes through makePad, which
 * applies the complexity level, and the finished chord is compared with the pads gathered so far.
 * A clash draws a replacement from the shared fallback table, so the order of adding pads affects
 * the result.
 */
#include "engine/Palette.h"

#include "engine/Complexity.h"
#include "engine/Quality.h"
#include "engine/ScaleTriad.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cb
{

namespace
{
    struct PadRow
    {
        int rootOffset;
        Quality quality;
        const char* numeral;
        const char* category;
    };

    PadChord makePad (const PadRow& row, Scale scale, int complexity)
    {
        PadChord pad;
        pad.base.rootOffset = row.rootOffset;
        pad.base.quality = row.quality;
        // Copies the text into a string, so the numeral pointer need only live for this call;
        // buildPalette passes a local string's buffer.
        pad.base.roman = row.numeral;
        pad.chord = applyComplexity (pad.base, scale, complexity);
        pad.category = row.category;
        return pad;
    }

    bool onPalette (const std::vector<PadChord>& pads, const RelChord& chord)
    {
        return std::any_of (pads.begin(), pads.end(), [&] (const PadChord& p)
        {
            // Both chords have complexity applied. Root and quality alone decide: the same chord
            // under another numeral or category is a duplicate.
            return p.chord.rootOffset == chord.rootOffset && p.chord.quality == chord.quality;
        });
    }

    std::string lowerAscii (std::string s)
    {
        for (auto& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char> (c - 'A' + 'a');
        return s;
    }
}

std::vector<PadChord> buildPalette (Scale scale, int complexity)
{
    static constexpr std::array<const char*, 7> numerals { "I", "II", "III", "IV", "V", "VI", "VII" };

    // Tried top to bottom, so the row order is the priority.
    static constexpr std::array<PadRow, 8> fallbacks { {
        { 2,  Quality::Dominant7, "V/V",  "secondary" },
        { 8,  Quality::Major,     "bVI",  "borrowed" },
        { 10, Quality::Major,     "bVII", "borrowed" },
        { 3,  Quality::Major,     "bIII", "borrowed" },
        { 5,  Quality::MinorSix,  "iv6",  "borrowed" },
        { 1,  Quality::Major,     "bII",  "borrowed" },
        { 5,  Quality::Major,     "IV",   "borrowed" },
        { 7,  Quality::Minor,     "v",    "borrowed" },
    } };

    static constexpr std::array<PadRow, 7> majorExtras { {
        { 0,  Quality::Sus2,      "Isus2", "sus" },
        { 7,  Quality::SevenSus4, "Vsus4", "sus" },
        { 5,  Quality::Minor,     "iv",    "borrowed" },
        { 8,  Quality::Major,     "bVI",   "borrowed" },
        { 10, Quality::Major,     "bVII",  "borrowed" },
        { 2,  Quality::Dominant7, "V/V",   "secondary" },
        { 4,  Quality::Dominant7, "V/vi",  "secondary" },
    } };

    static constexpr std::array<PadRow, 7> minorExtras { {
        { 0,  Quality::Sus2,      "isus2", "sus" },
        { 7,  Quality::Dominant7, "V7",    "borrowed" },
        { 5,  Quality::Major,     "IV",    "borrowed" },
        { 1,  Quality::Major7,    "bII",   "colour" },
        { 0,  Quality::Major,     "I",     "borrowed" },
        { 0,  Quality::Dominant7, "V/iv",  "secondary" },
        { 7,  Quality::Sus4,      "vsus4", "sus" },
    } };

    std::vector<PadChord> pads;
    pads.reserve (paletteSize);

    for (std::size_t i = 0; i < 7; ++i)
    {
        const auto triad = scaleTriad (scale, i);
        // Case carries the quality: in Major the second degree becomes "ii" and the seventh
        // "vii°", whose sign is the two escaped UTF-8 bytes.
        std::string numeral = numerals[i];
        if (triad.quality == Quality::Minor)
            numeral = lowerAscii (numeral);
        else if (triad.quality == Quality::Diminished)
            numeral = lowerAscii (numeral) + "\xC2\xB0";
        else if (triad.quality == Quality::Augmented)
            numeral += "+";

        pads.push_back (makePad ({ triad.root, triad.quality, numeral.c_str(), "diatonic" }, scale, complexity));
    }

    // Both tables must keep the same length: the conditional needs one array type, and seven rows
    // bring the total to fourteen.
    for (const auto& row : isMinorType (scale) ? minorExtras : majorExtras)
    {
        auto pad = makePad (row, scale, complexity);
        // A replacement can cause a later clash. In Mixolydian, when complexity changes no chord,
        // bVII is already diatonic, so V/V takes its place; the table's own V/V row then clashes
        // and, with bVI and bVII present, becomes bIII.
        if (onPalette (pads, pad.chord))
        {
            // Every fallback taken as well: keep the duplicate, the grid
            // still needs its fourteenth pad.
            for (const auto& fallback : fallbacks)
            {
                auto candidate = makePad (fallback, scale, complexity);
                if (! onPalette (pads, candidate.chord))
                {
                    pad = std::move (candidate);
                    break;
                }
            }
        }
        pads.push_back (std::move (pad));
    }

    return pads;
}

} // namespace cb

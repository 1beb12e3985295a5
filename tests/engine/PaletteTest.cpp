/*
 * Pins down the chord palette that cb::buildPalette gives for a scale and a complexity level. Two
 * tests compare whole palettes, one checks chosen positions where a would-be duplicate is
 * replaced, and a sweep checks rules that hold across scales and levels. The first three go
 * through view, which names the chords in a key, while the sweep reads the pads directly.
 * Positions 0 to 6 hold the diatonic chords and 7 to 13 the extras, so order counts in the
 * comparisons.
 */
#include "engine/Complexity.h"
#include "engine/Naming.h"
#include "engine/Palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using cb::Scale;

// Flattens a pad to three strings, so a whole palette can be written as a table and compared in
// one EXPECT_EQ.
struct PadView
{
    std::string numeral, name, category;

    bool operator== (const PadView& o) const { return numeral == o.numeral && name == o.name && category == o.category; }
};

// gtest finds this by argument-dependent lookup and prints readable rows when a comparison fails.
std::ostream& operator<< (std::ostream& out, const PadView& p)
{
    return out << p.numeral << " " << p.name << " " << p.category;
}

// The key is a pitch class, 0 for C and 9 for A. It enters only at naming, after the palette is
// built, so a wrong name can come from either step.
std::vector<PadView> view (Scale scale, int complexity, int key)
{
    std::vector<PadView> result;
    for (const auto& pad : cb::buildPalette (scale, complexity))
        result.push_back ({ pad.chord.roman, cb::chordNameInKey (pad.chord, key, scale), pad.category });
    return result;
}

TEST (PaletteTest, CMajorTriads)
{
    const std::vector<PadView> expected {
        { "I", "C", "diatonic" }, { "ii", "Dm", "diatonic" }, { "iii", "Em", "diatonic" },
        { "IV", "F", "diatonic" }, { "V", "G", "diatonic" }, { "vi", "Am", "diatonic" },
        { "vii°", "B°", "diatonic" },
        { "Isus2", "Csus2", "sus" }, { "Vsus4", "G7sus4", "sus" }, { "iv", "Fm", "borrowed" },
        { "bVI", "Ab", "borrowed" }, { "bVII", "Bb", "borrowed" }, { "V/V", "D7", "secondary" },
        { "V/vi", "E7", "secondary" },
    };
    EXPECT_EQ (view (Scale::Major, 0, 0), expected);
}

// The v of natural minor is Em, so E7 can appear as a borrowed extra without repeating a diatonic
// chord.
TEST (PaletteTest, AMinorTriads)
{
    const std::vector<PadView> expected {
        { "i", "Am", "diatonic" }, { "ii°", "B°", "diatonic" }, { "III", "C", "diatonic" },
        { "iv", "Dm", "diatonic" }, { "v", "Em", "diatonic" }, { "VI", "F", "diatonic" },
        { "VII", "G", "diatonic" },
        { "isus2", "Asus2", "sus" }, { "V7", "E7", "borrowed" }, { "IV", "D", "borrowed" },
        { "bII", "Bbmaj7", "colour" }, { "I", "A", "borrowed" }, { "V/iv", "A7", "secondary" },
        { "vsus4", "Esus4", "sus" },
    };
    EXPECT_EQ (view (Scale::Minor, 0, 9), expected);
}

TEST (PaletteTest, DuplicateExtrasTakeTheFirstFreeFallback)
{
    // A harmonic minor, sevenths: the extra V7 is the diatonic V (E7).
    const auto harmonic = view (Scale::HarmonicMinor, 1, 9);
    // In natural minor, position 8 is V7. Here E7 already sits at position 4, so position 8
    // becomes V/V, which is B7.
    EXPECT_EQ (harmonic[4], (PadView { "V", "E7", "diatonic" }));
    EXPECT_EQ (harmonic[8], (PadView { "V/V", "B7", "secondary" }));

    // C Mixolydian: bVII is the diatonic VII; the later V/V finds V/V, bVI
    // and bVII taken and falls to bIII.
    const auto mixo = view (Scale::Mixolydian, 0, 0);
    EXPECT_EQ (mixo[6], (PadView { "VII", "Bb", "diatonic" }));
    EXPECT_EQ (mixo[11], (PadView { "V/V", "D7", "secondary" }));
    EXPECT_EQ (mixo[12], (PadView { "bIII", "Eb", "borrowed" }));
    EXPECT_EQ (mixo[13], (PadView { "V/vi", "E7", "secondary" }));

    // C Lydian, sevenths: II sounds as D7, so V/V is a duplicate; bVI (Ab7)
    // and bVII (Bbmaj7) are on the palette too.
    const auto lydian = view (Scale::Lydian, 1, 0);
    EXPECT_EQ (lydian[1], (PadView { "II", "D7", "diatonic" }));
    EXPECT_EQ (lydian[10], (PadView { "bVI", "Ab7", "borrowed" }));
    EXPECT_EQ (lydian[11], (PadView { "bVII", "Bbmaj7", "borrowed" }));
    EXPECT_EQ (lydian[12], (PadView { "bIII", "Ebmaj7", "borrowed" }));
}

TEST (PaletteTest, EveryScaleAndLevelGivesFourteenPlainPads)
{
    // Both loops run one step or more past each end of the range, so out-of-range scales and
    // levels must give full palettes too.
    for (int s = -1; s <= cb::numScales; ++s)
    {
        const auto scale = static_cast<Scale> (s);
        for (int level = -1; level <= 5; ++level)
        {
            SCOPED_TRACE (std::to_string (s) + " level " + std::to_string (level));
            const auto pads = cb::buildPalette (scale, level);
            ASSERT_EQ (pads.size(), 14u);

            for (const auto& pad : pads)
            {
                EXPECT_EQ (pad.chord.bassOffset, -1);
                EXPECT_EQ (pad.base.bassOffset, -1);
                EXPECT_EQ (pad.chord.rootOffset, pad.base.rootOffset);
                EXPECT_EQ (pad.chord.roman, pad.base.roman);
                // A pad's chord must be reproducible from its base. Raising the complexity may
                // change the quality, but not the root or the numeral.
                EXPECT_EQ (pad.chord, cb::applyComplexity (pad.base, scale, level));
            }

            // Extras differ from everything before them whenever a fallback was free.
            for (size_t i = 7; i < pads.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE (pads[i].chord.rootOffset == pads[j].chord.rootOffset
                                  && pads[i].chord.quality == pads[j].chord.quality) << i << " vs " << j;
        }
    }

    // Levels above 3 act as level 3, and scale value 8 gives the same palette as Major.
    EXPECT_EQ (cb::buildPalette (Scale::Dorian, 9), cb::buildPalette (Scale::Dorian, 3));
    EXPECT_EQ (cb::buildPalette (Scale::Major, 8), cb::buildPalette (static_cast<Scale> (8), 8));
}

} // namespace

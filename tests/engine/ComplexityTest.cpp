/*
 * Checks how a chord grows as the complexity level rises from 0 to 3, depending on where its root
 * sits in the scale. Expected results are written as one line of suffixes per chord, which
 * qualities() parses into one entry per level. Comparisons mostly go through suffixOf(), so a
 * failure prints a chord suffix and not a bare enum number. One table of diatonic degrees drives
 * both the direct applyComplexity test and the buildPalette test, so an edit to a row affects
 * both. Chords off the scale have their own rows, and the sweeps over scales, qualities and roots
 * check level limits and which fields may change.
 */
#include "engine/Complexity.h"
#include "engine/Palette.h"
#include "engine/Scale.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

using cb::Quality;
using cb::RelChord;
using cb::Scale;

// "m / m7 / m9 / m11" -> the four qualities; "maj" is the major triad.
std::vector<Quality> qualities (const std::string& levels)
{
    std::vector<Quality> result;
    std::istringstream in (levels);
    std::string word;
    // Words split at whitespace alone, so each slash needs a space on both sides. "m / m7" gives
    // two qualities, while "m/m7" would arrive as a single word and fail to parse.
    while (in >> word)
    {
        if (word == "/")
            continue;
        const auto q = cb::parseQuality (word);
        // A typo in a table fails the test here and names the word. The Major put in its place
        // keeps one entry per word, so indexing by level stays in range afterwards.
        EXPECT_TRUE (q.has_value()) << word;
        result.push_back (q.value_or (Quality::Major));
    }
    return result;
}

// The major triad has an empty suffix, so it is shown as "maj", the word the tables use for it.
std::string suffixOf (Quality q)
{
    const std::string s = cb::qualitySuffix (q);
    return s.empty() ? "maj" : s;
}

// One scale with its degrees in ascending order. The position of a row matters: it is the index
// into scaleIntervals() and into the palette's first pads.
struct ScaleTable
{
    Scale scale;
    const char* label;
    std::vector<std::pair<std::string, std::string>> degrees;  // numeral, levels 0 / 1 / 2 / 3
};

// Built on the first call and then shared by reference between the tests. A level repeats the
// previous form when the next extension would leave the scale. In C major iii is E minor, whose
// ninth lies at 4 + 14 = 18, or 6 mod 12; that F# is not in the scale, so the row stays at m7. In
// harmonic minor iv reaches m9 but not m11, because its eleventh would be the natural seventh
// lowered by a semitone.
const std::vector<ScaleTable>& diatonicTables()
{
    static const std::vector<ScaleTable> tables {
        { Scale::Major, "Major", {
            { "I", "maj / maj7 / maj9 / maj13" }, { "ii", "m / m7 / m9 / m11" },
            { "iii", "m / m7 / m7 / m7" }, { "IV", "maj / maj7 / maj9 / maj13" },
            { "V", "maj / 7 / 9 / 13" }, { "vi", "m / m7 / m9 / m11" },
            { "vii°", "° / ø7 / ø7 / ø7" } } },
        { Scale::Minor, "Minor", {
            { "i", "m / m7 / m9 / m11" }, { "ii°", "° / ø7 / ø7 / ø7" },
            { "III", "maj / maj7 / maj9 / maj13" }, { "iv", "m / m7 / m9 / m11" },
            { "v", "m / m7 / m7 / m7" }, { "VI", "maj / maj7 / maj9 / maj13" },
            { "VII", "maj / 7 / 9 / 13" } } },
        { Scale::HarmonicMinor, "Harmonic Minor", {
            { "i", "m / m(maj7) / m(maj7) / m(maj7)" }, { "ii°", "° / ø7 / ø7 / ø7" },
            { "III+", "+ / + / + / +" }, { "iv", "m / m7 / m9 / m9" },
            { "V", "maj / 7 / 7 / 7" }, { "VI", "maj / maj7 / maj7 / maj7" },
            { "vii°", "° / °7 / °7 / °7" } } },
        { Scale::Dorian, "Dorian", {
            { "i", "m / m7 / m9 / m11" }, { "ii", "m / m7 / m7 / m7" },
            { "III", "maj / maj7 / maj9 / maj13" }, { "IV", "maj / 7 / 9 / 13" },
            { "v", "m / m7 / m9 / m11" }, { "vi°", "° / ø7 / ø7 / ø7" },
            { "VII", "maj / maj7 / maj9 / maj13" } } },
        { Scale::Phrygian, "Phrygian", {
            { "i", "m / m7 / m7 / m7" }, { "II", "maj / maj7 / maj9 / maj13" },
            { "III", "maj / 7 / 9 / 13" }, { "iv", "m / m7 / m9 / m11" },
            { "v°", "° / ø7 / ø7 / ø7" }, { "VI", "maj / maj7 / maj9 / maj13" },
            { "vii", "m / m7 / m9 / m11" } } },
        { Scale::Lydian, "Lydian", {
            { "I", "maj / maj7 / maj9 / maj13" }, { "II", "maj / 7 / 9 / 13" },
            { "iii", "m / m7 / m9 / m11" }, { "iv°", "° / ø7 / ø7 / ø7" },
            { "V", "maj / maj7 / maj9 / maj13" }, { "vi", "m / m7 / m9 / m11" },
            { "vii", "m / m7 / m7 / m7" } } },
        { Scale::Mixolydian, "Mixolydian", {
            { "I", "maj / 7 / 9 / 13" }, { "ii", "m / m7 / m9 / m11" },
            { "iii°", "° / ø7 / ø7 / ø7" }, { "IV", "maj / maj7 / maj9 / maj13" },
            { "v", "m / m7 / m9 / m11" }, { "vi", "m / m7 / m7 / m7" },
            { "VII", "maj / maj7 / maj9 / maj13" } } },
        { Scale::MelodicMinor, "Melodic Minor", {
            { "i", "m / m(maj7) / m(maj7) / m(maj7)" }, { "ii", "m / m7 / m7 / m7" },
            { "III+", "+ / + / + / +" }, { "IV", "maj / 7 / 9 / 13" },
            { "V", "maj / 7 / 9 / 9" }, { "vi°", "° / ø7 / ø7 / ø7" },
            { "vii°", "° / ø7 / ø7 / ø7" } } },
    };
    return tables;
}

TEST (ComplexityTest, DiatonicTriadsOfEveryScale)
{
    for (const auto& table : diatonicTables())
    {
        // A fatal check, because the loop below indexes seven rows without looking at the size
        // again.
        ASSERT_EQ (table.degrees.size(), 7u);
        for (size_t degree = 0; degree < 7; ++degree)
        {
            const auto& [numeral, levels] = table.degrees[degree];
            SCOPED_TRACE (std::string (table.label) + " " + numeral);

            const auto expected = qualities (levels);
            ASSERT_EQ (expected.size(), 4u);

            // The triad from level 0 is the starting point for each level; results are not fed
            // back in. A bass of -1 means no slash bass.
            const RelChord base { cb::scaleIntervals (table.scale)[degree], expected[0], -1, numeral };
            for (int level = 0; level <= 3; ++level)
                EXPECT_EQ (suffixOf (cb::applyComplexity (base, table.scale, level).quality),
                           suffixOf (expected[(size_t) level])) << "level " << level;
        }
    }
}

TEST (ComplexityTest, DiatonicPadsCarryTheTableNumeralsAndLevels)
{
    for (const auto& table : diatonicTables())
    {
        for (int level = 0; level <= 3; ++level)
        {
            const auto pads = cb::buildPalette (table.scale, level);
            // The first seven pads are the scale degrees in table order. The other seven are
            // counted here, but their content is not examined.
            ASSERT_EQ (pads.size(), 14u);
            for (size_t degree = 0; degree < 7; ++degree)
            {
                const auto& [numeral, levels] = table.degrees[degree];
                SCOPED_TRACE (std::string (table.label) + " " + numeral + " level " + std::to_string (level));
                const auto expected = qualities (levels);
                EXPECT_EQ (pads[degree].category, "diatonic");
                EXPECT_EQ (pads[degree].base.roman, numeral);
                EXPECT_EQ (pads[degree].chord.roman, numeral);
                // A pad holds two chords: base stays the plain triad at each level, while chord
                // carries the extension. Both keep the same numeral, so raising the level must not
                // alter the label.
                EXPECT_EQ (suffixOf (pads[degree].base.quality), suffixOf (expected[0]));
                EXPECT_EQ (suffixOf (pads[degree].chord.quality), suffixOf (expected[(size_t) level]));
            }
        }
    }
}

TEST (ComplexityTest, OtherChordsInCMajor)
{
    // The chord's first number is its root in semitones above the tonic, so 7 is V and 2 is the
    // root of V/V.
    struct Row { const char* label; RelChord chord; Scale scale; std::string levels; };
    const std::vector<Row> rows {
        { "Vsus4",           { 7, Quality::Sus4, -1, "V" },       Scale::Major,    "sus4 / 7sus4 / 7sus4 / 7sus4" },
        { "Isus4",           { 0, Quality::Sus4, -1, "I" },       Scale::Major,    "sus4 / sus4 / sus4 / sus4" },
        { "Isus2",           { 0, Quality::Sus2, -1, "Isus2" },   Scale::Major,    "sus2 / sus2 / sus2 / sus2" },
        { "Iadd9",           { 0, Quality::Add9, -1, "I" },       Scale::Major,    "add9 / maj9 / maj9 / maj13" },
        { "I6",              { 0, Quality::Six, -1, "I" },        Scale::Major,    "6 / 6 / 6 / 6" },
        { "bVI",             { 8, Quality::Major, -1, "bVI" },    Scale::Major,    "maj / maj7 / maj7 / maj7" },
        { "V/V",             { 2, Quality::Dominant7, -1, "V/V" }, Scale::Major,   "7 / 7 / 9 / 13" },
        // A minor chord off the tonic takes the minor seventh even off the scale.
        { "iv",              { 5, Quality::Minor, -1, "iv" },     Scale::Major,    "m / m7 / m9 / m9" },
        { "minor I",         { 0, Quality::Major, -1, "I" },      Scale::Minor,    "maj / maj / add9 / add9" },
        { "Phrygian I",      { 0, Quality::Major, -1, "I" },      Scale::Phrygian, "maj / maj / maj / maj" },
        // An out-of-range scale behaves as Major.
        { "scale 99 V",      { 7, Quality::Major, -1, "V" },      static_cast<Scale> (99), "maj / 7 / 9 / 13" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        const auto expected = qualities (row.levels);
        ASSERT_EQ (expected.size(), 4u);
        for (int level = 0; level <= 3; ++level)
            EXPECT_EQ (suffixOf (cb::applyComplexity (row.chord, row.scale, level).quality),
                       suffixOf (expected[(size_t) level])) << "level " << level;
    }
}

// Levels below 0 act as 0 and levels above 3 act as 3. Whole chords are compared here, so a
// changed root, bass or numeral would fail too.
TEST (ComplexityTest, LevelsOutsideZeroToThree)
{
    for (int s = 0; s < cb::numScales; ++s)
    {
        const auto scale = static_cast<Scale> (s);
        for (int q = 0; q < cb::numQualities; ++q)
        {
            for (int root = 0; root < 12; ++root)
            {
                const RelChord chord { root, static_cast<Quality> (q), -1, "x" };
                EXPECT_EQ (cb::applyComplexity (chord, scale, -2), chord);
                EXPECT_EQ (cb::applyComplexity (chord, scale, 0), chord);
                EXPECT_EQ (cb::applyComplexity (chord, scale, 7), cb::applyComplexity (chord, scale, 3));
            }
        }
    }
}

TEST (ComplexityTest, OnlyTheQualityChanges)
{
    for (int s = 0; s < cb::numScales; ++s)
    {
        for (int q = 0; q < cb::numQualities; ++q)
        {
            for (int root = 0; root < 12; ++root)
            {
                // The bass is a real pitch class for each root, for example root 7 gives (7 + 5) %
                // 12 = 0. It never takes the -1 that means no bass, so a result that dropped the
                // bass would be noticed.
                const RelChord chord { root, static_cast<Quality> (q), (root + 5) % 12, "bVII/x" };
                for (int level = 0; level <= 3; ++level)
                {
                    const auto result = cb::applyComplexity (chord, static_cast<Scale> (s), level);
                    EXPECT_EQ (result.rootOffset, chord.rootOffset);
                    EXPECT_EQ (result.bassOffset, chord.bassOffset);
                    EXPECT_EQ (result.roman, chord.roman);
                    // The result must still be a listed quality, whatever combination of scale,
                    // root and level produced it.
                    EXPECT_GE (static_cast<int> (result.quality), 0);
                    EXPECT_LT (static_cast<int> (result.quality), cb::numQualities);
                }
            }
        }
    }
}

TEST (ComplexityTest, UnknownQualityExtendsAsMajorTriad)
{
    // 30 lies outside the listed qualities. Level 0 hands the value back untouched and does not
    // normalise it to Major; from level 1 the chord is extended as a major triad would be.
    const RelChord unknown { 0, static_cast<Quality> (30), -1, "I" };
    EXPECT_EQ (cb::applyComplexity (unknown, Scale::Major, 0).quality, static_cast<Quality> (30));
    EXPECT_EQ (cb::applyComplexity (unknown, Scale::Major, 1).quality, Quality::Major7);
    EXPECT_EQ (cb::applyComplexity (unknown, Scale::Major, 3).quality, Quality::Major13);
}

} // namespace

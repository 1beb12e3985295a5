/*
 * Pins the lookup tables behind scales and chord qualities, then the step that turns a
 * key-relative chord into an absolute one. Expected values are written out by hand as semitone
 * offsets from the root, so a changed table entry shows up as a failed comparison. The quality
 * tests work in both directions: from a quality to its suffix and intervals, and from text or an
 * interval set back to a quality, with an empty optional where nothing matches. Numeric enum
 * values are part of what is tested, because loops here cast plain integers to the enums.
 */
#include "engine/Chord.h"
#include "engine/Quality.h"
#include "engine/Scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

using cb::Quality;
using cb::Scale;

TEST (ScaleTest, IntervalsAndNamesOfEveryScale)
{
    struct Row { Scale scale; const char* name; std::array<int, 7> intervals; };
    const std::vector<Row> rows {
        { Scale::Major,         "Major",          { 0, 2, 4, 5, 7, 9, 11 } },
        { Scale::Minor,         "Minor",          { 0, 2, 3, 5, 7, 8, 10 } },
        { Scale::Dorian,        "Dorian",         { 0, 2, 3, 5, 7, 9, 10 } },
        { Scale::Phrygian,      "Phrygian",       { 0, 1, 3, 5, 7, 8, 10 } },
        { Scale::Lydian,        "Lydian",         { 0, 2, 4, 6, 7, 9, 11 } },
        { Scale::Mixolydian,    "Mixolydian",     { 0, 2, 4, 5, 7, 9, 10 } },
        { Scale::HarmonicMinor, "Harmonic Minor", { 0, 2, 3, 5, 7, 8, 11 } },
        { Scale::MelodicMinor,  "Melodic Minor",  { 0, 2, 3, 5, 7, 9, 11 } },
    };

    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE (rows[i].name);
        // The row index doubles as the expected enum value, so reordering or inserting enumerators
        // fails here even when the names and intervals are still right.
        EXPECT_EQ (static_cast<int> (rows[i].scale), static_cast<int> (i));
        EXPECT_EQ (cb::scaleIntervals (rows[i].scale), rows[i].intervals);
        EXPECT_EQ (cb::scaleName (rows[i].scale), rows[i].name);
    }
}

// The eight scales take the values 0 to 7, which makes 8 the first value past the end; -1 checks
// the lower side, which an upper bound test alone would let through.
TEST (ScaleTest, OutOfRangeScaleBehavesAsMajor)
{
    const auto& major = cb::scaleIntervals (Scale::Major);
    for (const int value : { 8, -1, 1000 })
    {
        EXPECT_EQ (cb::scaleIntervals (static_cast<Scale> (value)), major) << value;
        EXPECT_EQ (cb::scaleName (static_cast<Scale> (value)), "Major") << value;
        EXPECT_FALSE (cb::isMinorType (static_cast<Scale> (value))) << value;
    }
}

TEST (ScaleTest, MinorTypeScales)
{
    // These five have 3 as their third interval, while Major, Lydian and Mixolydian have 4. The
    // sixth and seventh degrees play no part: Melodic Minor counts as minor although it shares 9
    // and 11 with Major.
    const std::set<Scale> minorType { Scale::Minor, Scale::Dorian, Scale::Phrygian,
                                      Scale::HarmonicMinor, Scale::MelodicMinor };
    for (int s = 0; s < cb::numScales; ++s)
        EXPECT_EQ (cb::isMinorType (static_cast<Scale> (s)), minorType.count (static_cast<Scale> (s)) == 1) << s;
}

TEST (QualityTest, TableRowsAreInOrderAndDistinct)
{
    const auto& t = cb::qualityTable();
    // A wrong size ends the test at once, since the distinctness counts at the end rely on 25
    // rows.
    ASSERT_EQ (t.size(), 25u);

    // Sets collapse duplicates, so two rows sharing a suffix or an interval list leave fewer than
    // 25 entries. Storing std::string makes the suffixes compare by text and not by pointer.
    std::set<std::string> suffixes;
    std::set<std::vector<int>> intervalSets;
    for (size_t i = 0; i < t.size(); ++i)
    {
        SCOPED_TRACE (i);
        // A row's position has to equal its quality's numeric value, so a new quality needs its
        // enumerator and its row at the same place.
        EXPECT_EQ (static_cast<size_t> (t[i].quality), i);
        // This has to stop the test, because front() on an empty vector is undefined.
        ASSERT_FALSE (t[i].intervals.empty());
        EXPECT_EQ (t[i].intervals.front(), 0);
        EXPECT_TRUE (std::is_sorted (t[i].intervals.begin(), t[i].intervals.end()));
        suffixes.insert (t[i].suffix);
        intervalSets.insert (t[i].intervals);

        // Every suffix reads back as its own quality, every interval set too.
        EXPECT_EQ (cb::parseQuality (t[i].suffix), t[i].quality);
        EXPECT_EQ (cb::matchQuality (t[i].intervals), t[i].quality);
    }
    EXPECT_EQ (suffixes.size(), 25u);
    EXPECT_EQ (intervalSets.size(), 25u);
}

TEST (QualityTest, SuffixesAndIntervals)
{
    struct Row { Quality q; const char* suffix; std::vector<int> intervals; };
    // Intervals above the octave stay as they are: the ninth is 14 and not 2, the flat ninth 13,
    // the thirteenth 21. Literals such as "\xC3\xB8" "7" are split because a hex escape takes in
    // every hex digit after it, so an adjoining 7 would become part of the escape.
    const std::vector<Row> rows {
        { Quality::Major,           "",                      { 0, 4, 7 } },
        { Quality::Diminished,      "\xC2\xB0",              { 0, 3, 6 } },
        { Quality::Augmented,       "+",                     { 0, 4, 8 } },
        { Quality::MinorSix,        "m6",                    { 0, 3, 7, 9 } },
        { Quality::Add9,            "add9",                  { 0, 4, 7, 14 } },
        { Quality::HalfDiminished7, "\xC3\xB8" "7",          { 0, 3, 6, 10 } },
        { Quality::Diminished7,     "\xC2\xB0" "7",          { 0, 3, 6, 9 } },
        { Quality::MinorMajor7,     "m(maj7)",               { 0, 3, 7, 11 } },
        { Quality::SevenSus4,       "7sus4",                 { 0, 5, 7, 10 } },
        { Quality::SevenFlat9,      "7\xE2\x99\xAD" "9",     { 0, 4, 7, 10, 13 } },
        { Quality::Dominant11,      "11",                    { 0, 4, 7, 10, 14, 17 } },
        { Quality::Minor11,         "m11",                   { 0, 3, 7, 10, 14, 17 } },
        { Quality::Major13,         "maj13",                 { 0, 4, 7, 11, 14, 21 } },
        { Quality::Minor13,         "m13",                   { 0, 3, 7, 10, 14, 21 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (static_cast<int> (row.q));
        // STREQ compares the characters; EXPECT_EQ on two C strings would compare addresses.
        EXPECT_STREQ (cb::qualitySuffix (row.q), row.suffix);
        EXPECT_EQ (cb::qualityIntervals (row.q), row.intervals);
    }
}

// The table ends at 24, so 25 is the first unknown value. The returned row also carries
// Quality::Major in its own field, so a caller can't tell from the row that the value was unknown.
TEST (QualityTest, UnknownQualityReadsAsMajorTriad)
{
    for (const int value : { 25, -1, 1000 })
    {
        const auto& row = cb::qualityInfo (static_cast<Quality> (value));
        EXPECT_EQ (row.quality, Quality::Major) << value;
        EXPECT_STREQ (row.suffix, "") << value;
        EXPECT_EQ (row.intervals, (std::vector<int> { 0, 4, 7 })) << value;
    }
}

TEST (QualityTest, ParseSuffixesAndAliases)
{
    struct Row { std::string text; std::optional<Quality> expected; };
    // Case carries meaning, "M7" being major and "m7" minor, so "Maj7" and "MAJ" are refused and
    // not folded to lower case. The whole text must match: spaces or an unfinished "m7b" give no
    // result. The last row passes its length explicitly, because the plain C string constructor
    // would stop at the null and yield "m", a valid minor.
    const std::vector<Row> rows {
        { "",                     Quality::Major },
        { "maj",                  Quality::Major },
        { "m",                    Quality::Minor },
        { "min",                  Quality::Minor },
        { "mi",                   Quality::Minor },
        { "dim",                  Quality::Diminished },
        { "aug",                  Quality::Augmented },
        { "m7b5",                 Quality::HalfDiminished7 },
        { "hdim7",                Quality::HalfDiminished7 },
        { "\xC3\xB8" "7",         Quality::HalfDiminished7 },
        { "dim7",                 Quality::Diminished7 },
        { "mmaj7",                Quality::MinorMajor7 },
        { "7b9",                  Quality::SevenFlat9 },
        { "7\xE2\x99\xAD" "9",    Quality::SevenFlat9 },
        { "M7",                   Quality::Major7 },
        { "m7",                   Quality::Minor7 },
        { "min7",                 Quality::Minor7 },
        { "maj7",                 Quality::Major7 },
        { "Maj7",                 std::nullopt },
        { " m",                   std::nullopt },
        { "m ",                   std::nullopt },
        { "MAJ",                  std::nullopt },
        { "m7b",                  std::nullopt },
        { std::string ("m\0", 2), std::nullopt },
    };

    for (const auto& row : rows)
        EXPECT_EQ (cb::parseQuality (row.text), row.expected) << '"' << row.text << '"';
}

// Order is free, so { 14, 0, 10, 7, 4 } is still a dominant ninth, but the notes must otherwise
// agree exactly: a doubled 7 or an empty list matches nothing.
TEST (QualityTest, MatchIntervalSets)
{
    struct Row { std::vector<int> intervals; std::optional<Quality> expected; };
    const std::vector<Row> rows {
        { { 7, 0, 4 },               Quality::Major },
        { { 0, 3, 6, 9 },            Quality::Diminished7 },
        { { 0, 4, 7, 14 },           Quality::Add9 },
        { { 14, 0, 10, 7, 4 },       Quality::Dominant9 },
        { { 0, 4, 7, 11, 14, 17 },   std::nullopt },  // no major eleventh quality
        { { 0, 2, 4, 7 },            std::nullopt },  // never reduced into the octave
        { { 0, 4, 7, 2 },            std::nullopt },
        { { 0, 4, 7, 7 },            std::nullopt },
        { {},                        std::nullopt },
    };

    for (const auto& row : rows)
        EXPECT_EQ (cb::matchQuality (row.intervals), row.expected) << ::testing::PrintToString (row.intervals);
}

TEST (ChordTest, AbsoluteChordInKey)
{
    const cb::RelChord fresh;
    EXPECT_EQ (fresh.bassOffset, -1);

    // Root and key are added modulo 12: 8 + 9 = 17, which wraps to 5. The bass of -1 means no
    // slash bass and must pass through untouched; adding the key to it would give 8, a real note.
    cb::RelChord rel { 8, Quality::Major7, -1, "bVI" };
    EXPECT_EQ (cb::absoluteChord (rel, 9), (cb::Chord { 5, Quality::Major7, -1 }));

    // The bass offset counts from the key and not from the chord root: 10 + 9 = 19, which wraps to
    // 7.
    rel.bassOffset = 10;
    EXPECT_EQ (cb::absoluteChord (rel, 9), (cb::Chord { 5, Quality::Major7, 7 }));

    // Offset 0 is a real bass on the key note, so only -1 may be read as no bass.
    rel.bassOffset = 0;
    EXPECT_EQ (cb::absoluteChord (rel, 0), (cb::Chord { 8, Quality::Major7, 0 }));
}

} // namespace

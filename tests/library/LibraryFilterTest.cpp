/*
 * Tests how cb::matchesFilter narrows library entries by genre, mood and a query that may be a
 * name, a chord or a run of numerals. Small cases use one hand-built entry whose chord names can
 * be worked out on paper; counts and ids are checked against the library embedded in the binary,
 * which is parsed once and shared. The numeral parser is tested by itself at the end, so a failure
 * there points at parsing rather than searching.
 */
#include "BinaryData.h"
#include "library/Library.h"
#include "library/LibraryFilter.h"
#include "library/NumeralRun.h"
#include "support/LibrarySearchCases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
/** vi IV I V in a major key, written as triads. */
cb::LibraryEntry confession()
{
    cb::LibraryEntry entry;
    entry.id = "test-001";
    entry.name = "Quiet Confession";
    entry.genre = "Pop";
    entry.moods = { "Melancholic", "Romantic" };
    entry.scale = cb::Scale::Major;
    // Each chord is its root in semitones above the tonic, a quality, a bass offset (-1 for none)
    // and the numeral. In E (key 4) the vi is 9 + 4 = 13, which wraps to 1, so C#.
    entry.chords = { { 9, cb::Quality::Minor, -1, "vi" }, { 5, cb::Quality::Major, -1, "IV" },
                     { 0, cb::Quality::Major, -1, "I" }, { 7, cb::Quality::Major, -1, "V" } };
    entry.bars = { 1.0, 1.0, 1.0, 1.0 };
    return entry;
}
} // namespace

TEST (LibraryFilterTest, ChordSearchMatchesTheNamesAtTheComplexityLevel)
{
    // In E: C#m A E B, then C#m7 Amaj7 Emaj7 B7, C#m9 Amaj9 Emaj9 B9,
    // C#m11 Amaj13 Emaj13 B13.
    struct Case
    {
        const char* query;
        int key;
        int complexity;
        bool matches;
    };
    const Case cases[] {
        { "C#m", 4, 0, true },    { "c#m", 4, 3, true },    { "Emaj7", 4, 0, false },
        { "Emaj7", 4, 1, true },  { "emaj7", 4, 2, false }, { "EMAJ9", 4, 2, true },
        { "b7", 4, 1, true },     { "b7", 4, 2, false },    { "B13", 4, 3, true },
        { "B13", 4, 2, false },   { "Emaj7", 0, 1, false }, { "Cmaj7", 0, 1, true },
        { "Am11", 0, 3, true },   { "Am11", 0, 2, false },
        // Levels outside 0..3 act as the nearest one.
        { "B13", 4, 9, true },    { "C#m7", 4, -1, false }, { "C#m", 4, -1, true },
        // The name matches at any level.
        { "confession", 4, 2, true },
    };

    const auto entry = confession();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.query) + " key " + std::to_string (c.key) + " level " + std::to_string (c.complexity));
        // Empty genre and mood set no restriction, so the query decides alone. It need not be the
        // full chord name: "C#m" matches at level 3, where the chord is C#m11, but "Emaj7" fails
        // at level 2 against Emaj9.
        EXPECT_EQ (cb::matchesFilter (entry, "", "", c.query, c.key, c.complexity), c.matches);
    }
}

TEST (LibraryFilterTest, GenreAndMoodStillNarrowAChordSearch)
{
    const auto entry = confession();
    // Emaj7 is found in this entry in E at level 1, so the two refusals below can come only from
    // the genre or the mood.
    EXPECT_TRUE (cb::matchesFilter (entry, "Pop", "Romantic", "Emaj7", 4, 1));
    EXPECT_FALSE (cb::matchesFilter (entry, "Jazz", "", "Emaj7", 4, 1));
    EXPECT_FALSE (cb::matchesFilter (entry, "", "Happy", "Emaj7", 4, 1));
}

//==============================================================================
namespace
{
const cb::Library& builtInLibrary()
{
    static const cb::Library library = cb::Library::fromJson (
        juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize));
    return library;
}

std::vector<std::string> idsFound (const std::string& query, int complexity = 1)
{
    // Ids are gathered in library order, and the numeral test compares them in that order.
    std::vector<std::string> ids;
    for (const auto& entry : builtInLibrary().entries)
        if (cb::matchesFilter (entry, "", "", query, 9, complexity)) // in A, as the drawer and the CLI start
            ids.push_back (entry.id);
    return ids;
}

} // namespace

TEST (LibraryFilterNumeralsTest, ARunOfNumeralsFindsTheProgressionsHoldingItInOrder)
{
    // The expected counts belong to a library of this size, so the test stops here when entries
    // are added or removed, before the cases report misleading differences.
    ASSERT_EQ (builtInLibrary().entries.size(), 220u);
    for (const auto& c : testing_support::librarySearchCases())
    {
        SCOPED_TRACE (c.query);
        // The drawer searches at the complexity knob's level, the CLI as written.
        for (const auto complexity : { 0, 1, 3 })
        {
            // Numerals do not depend on the complexity level, so a query must find the same
            // entries at all three.
            const auto found = idsFound (c.query, complexity);
            EXPECT_EQ (found.size(), c.count) << "complexity " << complexity;
            if (c.ids.has_value())
            {
                EXPECT_EQ (found, *c.ids) << "complexity " << complexity;
            }
        }
    }
}

TEST (LibraryFilterNumeralsTest, GenreAndMoodStillNarrowANumeralSearch)
{
    const auto entry = confession(); // vi IV I V
    // The run may start inside the progression: IV I V is found from the second chord on.
    EXPECT_TRUE (cb::matchesFilter (entry, "Pop", "Romantic", "IV I V", 4, 1));
    EXPECT_TRUE (cb::matchesFilter (entry, "", "", "vi-IV", 4, 1));
    EXPECT_FALSE (cb::matchesFilter (entry, "Jazz", "", "IV I V", 4, 1));
    EXPECT_FALSE (cb::matchesFilter (entry, "", "Happy", "IV I V", 4, 1));
    // The run does not wrap from the last chord to the first.
    EXPECT_FALSE (cb::matchesFilter (entry, "", "", "V vi", 4, 1));
}

TEST (NumeralRunTest, ReadsNumeralsAndRefusesEverythingElse)
{
    using P = cb::NumeralPattern;
    const std::string degree { "\xc2\xb0" }, halfDim { "\xc3\xb8" };
    struct Case
    {
        const char* text;
        std::optional<P> expected;
    };
    // Suffixes such as 7, maj7 or sus4 are dropped; o and the ordinal sign both become the degree
    // sign. Some literals are split because a hex escape would swallow a following 7 as another
    // digit.
    const Case cases[] {
        { "I", P { "", "I", "" } },            { "vii", P { "", "vii", "" } },
        { "bIII+", P { "b", "III", "+" } },    { "#iv\xc2\xb0", P { "#", "iv", degree } },
        { "ii\xc3\xb8" "7", P { "", "ii", halfDim } }, { "viio7", P { "", "vii", degree } },
        { "vii\xc2\xba", P { "", "vii", degree } },   { "IVmaj7", P { "", "IV", "" } },
        { "V7b9", P { "", "V", "" } },         { "ii7b5", P { "", "ii", "" } },
        { "I\xce\x94" "7", P { "", "I", "" } }, { "Vsus4", P { "", "V", "" } },
        { "Iadd9", P { "", "I", "" } },        { "V(b9)", P { "", "V", "" } },
        { "\xe2\x99\xad" "VI", P { "b", "VI", "" } },
        // Mixed case, numerals past VII, words, chord names, empty.
        { "Iv", std::nullopt },  { "VIII", std::nullopt }, { "IIII", std::nullopt }, { "iV", std::nullopt },
        { "Vivid", std::nullopt }, { "ivory", std::nullopt }, { "Bbmaj7", std::nullopt }, { "b7", std::nullopt },
        { "C#m", std::nullopt }, { "bb", std::nullopt }, { "", std::nullopt }, { "V/V", std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (cb::parseNumeral (c.text), c.expected);
    }

    // A run without numerals gives no value rather than an empty list, and one word that is not a
    // numeral refuses the whole run.
    EXPECT_FALSE (cb::parseNumeralRun ("").has_value());
    EXPECT_FALSE (cb::parseNumeralRun (" -\xe2\x80\x94 ").has_value());
    EXPECT_FALSE (cb::parseNumeralRun ("ii V golden").has_value());
    EXPECT_EQ (cb::parseNumeralRun ("ii-V").value_or (std::vector<P> {}).size(), 2u);
}

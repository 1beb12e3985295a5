#include "BinaryData.h"
#include "library/Library.h"
#include "library/LibraryFilter.h"
#include "library/NumeralRun.h"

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
        EXPECT_EQ (cb::matchesFilter (entry, "", "", c.query, c.key, c.complexity), c.matches);
    }
}

TEST (LibraryFilterTest, GenreAndMoodStillNarrowAChordSearch)
{
    const auto entry = confession();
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

std::vector<std::string> idsFound (const std::string& query)
{
    std::vector<std::string> ids;
    for (const auto& entry : builtInLibrary().entries)
        if (cb::matchesFilter (entry, "", "", query, 0, 1))
            ids.push_back (entry.id);
    return ids;
}

const std::vector<std::string> axisIds { "pop-001", "house-005", "house-022", "cine-001", "cine-013", "rock-003", "rock-014" };
const std::vector<std::string> twoFiveOneIds { "vantor-007", "vantor-009", "pop-019", "lofi-002", "lofi-017", "rnb-010", "rnb-012" };
const std::vector<std::string> goldenIds { "pop-001", "hiphop-009", "rnb-008", "house-024" };
} // namespace

TEST (LibraryFilterNumeralsTest, ARunOfNumeralsFindsTheProgressionsHoldingItInOrder)
{
    struct Case
    {
        const char* query;
        std::optional<std::vector<std::string>> ids; // when the whole result is known
        size_t count;
    };
    const Case cases[] {
        // Separators: spaces, hyphens, en and em dashes, mixed and repeated.
        { "I V vi IV", axisIds, 7 },
        { "I-V-vi-IV", axisIds, 7 },
        { "  I \xe2\x80\x93 V\xe2\x80\x94vi -IV ", axisIds, 7 },
        // Extensions are ignored: the complexity knob decides them anyway.
        { "ii V I", twoFiveOneIds, 7 },
        { "ii7 V7 Imaj7", twoFiveOneIds, 7 },
        { "ii9 V7sus4 I6", twoFiveOneIds, 7 },
        // Accidentals: b and the flat sign, # and the sharp sign are the same.
        { "i bVI", std::nullopt, 32 },
        { "i\xe2\x80\x93\xe2\x99\xadVI", std::nullopt, 32 },
        { "#iv\xc2\xb0 ii\xc3\xb8", std::vector<std::string> { "cine-011" }, 1 },
        { "\xe2\x99\xafiv\xc2\xb0 ii\xc3\xb8", std::vector<std::string> { "cine-011" }, 1 },
        // Case: upper is major, lower minor; bvii is not bVII.
        { "I V", std::nullopt, 24 },
        { "i V", std::vector<std::string> { "cine-005" }, 1 },
        { "bvii", std::nullopt, 5 },
        { "bVII", std::nullopt, 46 },
        { "iv", std::nullopt, 56 },
        // A degree mark must match when given; left out, it matches any.
        { "ii V", std::nullopt, 40 },
        { "ii\xc3\xb8 V", std::vector<std::string> { "hiphop-016", "hiphop-020", "cine-011", "jazz-002", "jazz-006" }, 5 },
        { "ii\xc2\xb0 V", std::vector<std::string> { "vantor-005", "hiphop-013", "cine-018", "jazz-013" }, 4 },
        { "iio V", std::vector<std::string> { "vantor-005", "hiphop-013", "cine-018", "jazz-013" }, 4 },
        { "I+", std::vector<std::string> { "cine-006" }, 1 },
        // ii and IV both occur in five progressions, but never side by side.
        { "ii IV", std::vector<std::string> {}, 0 },
        // Not numerals: today's text search.
        { "golden", goldenIds, 4 },
        { "Dusty Vinyl", std::vector<std::string> { "lofi-003" }, 1 },
        { "drive", std::vector<std::string> { "pop-010", "house-025" }, 2 },
        { "V/V", std::vector<std::string> {}, 0 },
        { "I love", std::vector<std::string> {}, 0 },
        { " - ", std::vector<std::string> { "vantor-007" }, 1 }, // Neo-Soul Moonwalk
    };
    ASSERT_EQ (builtInLibrary().entries.size(), 220u);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.query);
        const auto found = idsFound (c.query);
        EXPECT_EQ (found.size(), c.count);
        if (c.ids.has_value())
        {
            EXPECT_EQ (found, *c.ids);
        }
    }
}

TEST (LibraryFilterNumeralsTest, GenreAndMoodStillNarrowANumeralSearch)
{
    const auto entry = confession(); // vi IV I V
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

    EXPECT_FALSE (cb::parseNumeralRun ("").has_value());
    EXPECT_FALSE (cb::parseNumeralRun (" -\xe2\x80\x94 ").has_value());
    EXPECT_FALSE (cb::parseNumeralRun ("ii V golden").has_value());
    EXPECT_EQ (cb::parseNumeralRun ("ii-V").value_or (std::vector<P> {}).size(), 2u);
}

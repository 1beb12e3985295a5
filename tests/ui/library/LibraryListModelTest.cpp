/*
 * Checks the list logic without a drawer, processor or file. Small hand-made entries go through
 * LibraryListModel::rows, which filters and orders them, and the resulting ids are compared in
 * order. The count line is tested separately: countText is given a query and a number of rows, so
 * its wording does not depend on real entries. Both tests are tables of cases, and each case
 * stands alone.
 */
#include "ui/library/LibraryListModel.h"

#include "library/Library.h"

#include <gtest/gtest.h>

namespace
{
// The chord is used twice, a bar each, which is what gives the numeral search "ii ii" something to
// match. Without a key the entry is read in the query's key, as library entries are.
cb::LibraryEntry entry (const char* id, const char* name, const std::string& genre, std::vector<std::string> moods,
                        cb::RelChord chord, std::optional<int32_t> key = std::nullopt)
{
    cb::LibraryEntry e;
    e.id = id;
    e.name = name;
    e.genre = genre;
    e.moods = std::move (moods);
    e.chords = { chord, chord };
    e.bars = { 1.0, 1.0 };
    e.key = key;
    return e;
}

cb::RelChord chord (int rootOffset, cb::Quality quality, const char* roman)
{
    cb::RelChord c;
    c.rootOffset = rootOffset;
    c.quality = quality;
    c.roman = roman;
    return c;
}

std::vector<std::string> idsOf (const std::vector<const cb::LibraryEntry*>& rows)
{
    std::vector<std::string> ids;
    for (const auto* row : rows)
        ids.push_back (row->id);
    return ids;
}
} // namespace

// The user's own come first and are searched in the key they were saved in
// (D here: its chord is "D"), the library's in the current key (C).
TEST (LibraryListModel, RowsMatchTheFiltersAndTheSearchInEachEntrysKey)
{
    const std::vector<cb::LibraryEntry> user { entry ("my-1", "Mine", cb::Library::usersGenre(), { "Happy" },
                                                      chord (0, cb::Quality::Major, "I"), 2) };
    const std::vector<cb::LibraryEntry> library { entry ("pop-1", "Warm", "Pop", { "Happy" }, chord (0, cb::Quality::Major, "I")),
                                                  entry ("jazz-1", "Late Blue", "Jazz", { "Sad" }, chord (2, cb::Quality::Minor, "ii")) };
    struct Case
    {
        const char* what;
        LibraryListModel::Query query;
        std::vector<std::string> expected;
    };
    // For the search "d", my-1 matches because offset 0 from its own key 2 is D, and jazz-1
    // because offset 2 from C is D too. pop-1 is C, so "c" finds it alone. Genre and mood must
    // both match: Pop with Sad gives no rows.
    const std::vector<Case> cases {
        { "everything, the user's first", {}, { "my-1", "pop-1", "jazz-1" } },
        { "a genre", { "Jazz", "", "", 0, 0 }, { "jazz-1" } },
        { "the user's genre", { cb::Library::usersGenre(), "", "", 0, 0 }, { "my-1" } },
        { "a mood", { "", "Happy", "", 0, 0 }, { "my-1", "pop-1" } },
        { "genre and mood", { "Pop", "Sad", "", 0, 0 }, {} },
        { "a name, any case, trimmed", { "", "", "  BLUE ", 0, 0 }, { "jazz-1" } },
        { "a chord name in each entry's key", { "", "", "d", 0, 0 }, { "my-1", "jazz-1" } },
        { "another", { "", "", "c", 0, 0 }, { "pop-1" } },
        { "numerals", { "", "", "ii ii", 0, 0 }, { "jazz-1" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (idsOf (LibraryListModel::rows (user, library, c.query)), c.expected);
    }
}

// A search of blanks counts as no search, and "All progressions" appears when nothing is filtered.
TEST (LibraryListModel, CountLineNamesTheActiveFiltersAndTheNumberOfRows)
{
    const juce::String dot (" | ");
    struct Case
    {
        LibraryListModel::Query query;
        size_t rows;
        const char* expected;
    };
    // The quoted text is split after \x9c because a hex escape takes in following hex digits, and
    // the b of "blue" is one.
    const std::vector<Case> cases {
        { {}, 42, "All progressions | 42" },
        { { "Jazz", "", "", 0, 0 }, 3, "Jazz | 3" },
        { { "Jazz", "Sad", " blue  ", 0, 0 }, 1, "Jazz | Sad | \xe2\x80\x9c" "blue\xe2\x80\x9d | 1" },
        { { "", "", "   ", 0, 0 }, 0, "All progressions | 0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        EXPECT_EQ (LibraryListModel::countText (c.query, c.rows, dot), juce::String::fromUTF8 (c.expected));
    }
}

#include "library/LibraryFilter.h"

#include <gtest/gtest.h>

#include <string>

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

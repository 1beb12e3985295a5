/*
 * Feeds malformed JSON and invalid UTF-8 to the library statistics and checks the exact failure
 * each one reports.
 */
#include "tools/library-stats/LibraryStats.h"

#include <gtest/gtest.h>

// Damaged documents get a report whose first figure fails, never a crash.
namespace
{
std::string firstFigure (const cb::LibraryStats& stats)
{
    // A report without figures gives an empty text, so the comparison fails instead of front()
    // reading an empty list.
    return stats.figures.empty() ? std::string() : stats.figures.front().name + ": " + stats.figures.front().actual;
}
} // namespace

TEST (LibraryStatsInput, TextsJuceCannotReadSafelyAreNotJson)
{
    // The number is one past the largest signed 64-bit integer.
    const std::vector<std::pair<std::string, std::string>> cases {
        { "[ -", "document is JSON: no: 1:3: error: Syntax error in number" },
        { "[9223372036854775808]", "document is JSON: no: 1:2: error: Number out of range" },
        { std::string (20000, '[') + std::string (20000, ']'), "document is JSON: no: 1:65: error: Nested deeper than 64 levels" },
    };
    for (const auto& [text, figure] : cases)
        EXPECT_EQ (firstFigure (cb::libraryStats (juce::String (text))), figure);
}

TEST (LibraryStatsInput, AFileThatIsNotUtf8IsNotReadable)
{
    const auto file = juce::File::createTempFile (".json");
    // The length is given in bytes; 0xff never occurs in UTF-8.
    ASSERT_TRUE (file.replaceWithData ("[\"\xff\"]", 5));
    const auto stats = cb::libraryStatsForFile (file);
    // Deleted before the assertions, which may leave early.
    file.deleteFile();

    ASSERT_EQ (stats.failures().size(), 1u);
    EXPECT_EQ (stats.failures().front(), "document readable");
}

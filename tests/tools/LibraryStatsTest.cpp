/*
 * Checks the figures that the library statistics take from the shipped library.json, and the names
 * they give to figures that are wrong. Tests read the shipped document itself, a changed copy in a
 * temporary file, or a short text passed straight in. In a result, failures() gives the names of
 * the figures that differ from their expected values, and report() gives the full text that is
 * printed when a test fails. Counts and figure names are spelled out here, so an intended change
 * to the library needs matching changes in these tests.
 */
#include "tools/library-stats/LibraryStats.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
juce::File shippedLibrary()
{
    return juce::File (VANTOR_SOURCE_DIR).getChildFile ("resources/library.json");
}

bool contains (const std::vector<std::string>& names, const std::string& name)
{
    return std::find (names.begin(), names.end(), name) != names.end();
}

/** The shipped document with one textual change; fails the test when the
    text to replace is not found exactly once. */
juce::String alteredLibrary (const juce::String& from, const juce::String& to)
{
    const auto text = shippedLibrary().loadFileAsString();
    // Equal positions mean one occurrence or none, since both calls give -1 for missing text; the
    // next line rules out none. That matters because replace() changes each occurrence it finds.
    EXPECT_EQ (text.indexOf (from), text.lastIndexOf (from)) << from;
    EXPECT_GE (text.indexOf (from), 0) << from;
    return text.replace (from, to);
}

TEST (LibraryStats, ShippedLibraryHasEveryFigure)
{
    const auto stats = cb::libraryStatsForFile (shippedLibrary());

    EXPECT_TRUE (stats.failures().empty()) << stats.report();
    EXPECT_GT (stats.figures.size(), 150u);  // every listed count is its own figure
}

TEST (LibraryStats, ReportShowsTheFiguresOfTheShippedLibrary)
{
    const auto report = cb::libraryStatsForFile (shippedLibrary()).report();

    // The line break at the end pins the whole number: without it "entries: 220" would also match
    // "entries: 2201". The bytes \xc3\xb8 are the UTF-8 form of one letter, ø.
    for (const auto* line : { "entries: 220\n", "chords in all: 942\n", "top-line notes: 408\n",
                              "quality \"m7b5\": 12\n", "root \"#iv\xc3\xb8\": 1\n", "bass \"VII\": 10\n",
                              "bar pattern \"1 1 1 1 1 1 2\", entries: 8\n" })
        EXPECT_NE (report.find (line), std::string::npos) << line;
}

// Each fault written to a temporary copy must fail, and name, exactly the
// figures it disturbs.
struct Fault
{
    const char* description;
    const char* from;
    const char* to;
    std::vector<std::string> named;
};

TEST (LibraryStats, AlteredCopyFailsAndNamesTheFigure)
{
    // One edit can disturb several figures. Respelling a "maj7" as "M7" lowers the count of "maj7"
    // and adds a value that is not listed, so two names are expected. Moving an entry from Dorian
    // to Minor makes both scale counts fail. The long text around each edit makes it match in one
    // place only.
    const std::vector<Fault> faults {
        { "one quality respelled",
          "\"name\": \"Golden Era\", \"genre\": \"Hip-Hop/Trap\", \"moods\": [\"Chill\", \"Romantic\"], \"scale\": \"Major\", \"chords\": [{\"r\": \"IV\", \"q\": \"maj7\"}",
          "\"name\": \"Golden Era\", \"genre\": \"Hip-Hop/Trap\", \"moods\": [\"Chill\", \"Romantic\"], \"scale\": \"Major\", \"chords\": [{\"r\": \"IV\", \"q\": \"M7\"}",
          { "quality \"maj7\"", "quality, unlisted values" } },
        { "a given entry's bass dropped",
          "{\"r\": \"V\", \"q\": \"\", \"bass\": \"VII\"}, {\"r\": \"vi\", \"q\": \"m\"}, {\"r\": \"I\", \"q\": \"\", \"bass\": \"V\"}",
          "{\"r\": \"V\", \"q\": \"\"}, {\"r\": \"vi\", \"q\": \"m\"}, {\"r\": \"I\", \"q\": \"\", \"bass\": \"V\"}",
          { "genre \"Pop\": chords with \"bass\"", "bass numerals in all", "bass \"VII\"", "complete entry pop-008" } },
        { "a top-line time written without its decimal",
          "\"topline\": [[[4, 0.0, 1.0], [7, 1.0, 1.0]", "\"topline\": [[[4, 0, 1.0], [7, 1.0, 1.0]",
          { "layout: lines with numbers not written as 7, 0.5, 1.5 (times one decimal)" } },
        { "a scale changed",
          "\"name\": \"Drizzle\", \"genre\": \"Lo-Fi\", \"moods\": [\"Melancholic\", \"Chill\"], \"scale\": \"Dorian\"",
          "\"name\": \"Drizzle\", \"genre\": \"Lo-Fi\", \"moods\": [\"Melancholic\", \"Chill\"], \"scale\": \"Minor\"",
          { "scale \"Minor\"", "scale \"Dorian\"" } },
        { "a second mood added to a single-mood entry",
          "\"name\": \"Golden Hour\", \"genre\": \"Pop\", \"moods\": [\"Happy\"]",
          "\"name\": \"Golden Hour\", \"genre\": \"Pop\", \"moods\": [\"Happy\", \"Chill\"]",
          { "entries with two moods", "entries with one mood", "entries with one mood, ids",
            "mood uses \"Chill\"", "complete entry pop-001" } },
    };

    const auto temp = juce::File::createTempFile (".json");
    for (const auto& fault : faults)
    {
        SCOPED_TRACE (fault.description);
        // Each pass starts again from the shipped text, so faults do not add up. The line break
        // must be given, because JUCE writes "\r\n" by default and the layout figures would then
        // fail too.
        ASSERT_TRUE (temp.replaceWithText (alteredLibrary (fault.from, fault.to), false, false, "\n"));

        const auto failures = cb::libraryStatsForFile (temp).failures();

        // The equal size, together with finding each expected name, rules out extra failures.
        EXPECT_EQ (failures.size(), fault.named.size()) << cb::libraryStatsForFile (temp).report();
        for (const auto& name : fault.named)
            EXPECT_TRUE (contains (failures, name)) << name;
    }
    temp.deleteFile();
}

TEST (LibraryStats, WindowsLineBreaksBreakTheLayout)
{
    const auto temp = juce::File::createTempFile (".json");
    // The JSON content stays the same, as a carriage return is plain white space there, so the
    // counts hold and only figures about the text's layout fail.
    ASSERT_TRUE (temp.replaceWithText (shippedLibrary().loadFileAsString(), false, false, "\r\n"));

    const auto failures = cb::libraryStatsForFile (temp).failures();
    temp.deleteFile();

    EXPECT_EQ (failures, (std::vector<std::string> { "layout: first line", "layout: last line is ] with a line break",
                                                     "layout: entry lines not of the form '  {...},'" }));
}

TEST (LibraryStats, UnreadableDocumentsFailAtTheTop)
{
    // Comparing with a whole list shows that a document stopped at this stage reports this one
    // failure and no wrong counts after it.
    EXPECT_EQ (cb::libraryStats ("[{\"id\": ").failures(), std::vector<std::string> { "document is JSON" });
    EXPECT_EQ (cb::libraryStats ("{}").failures(), std::vector<std::string> { "top level is an array" });
    EXPECT_EQ (cb::libraryStatsForFile (juce::File (VANTOR_SOURCE_DIR).getChildFile ("resources/no-such.json")).failures(),
               std::vector<std::string> { "document readable" });

    // An empty array is readable: every count is reported and differs.
    const auto empty = cb::libraryStats ("[\n]\n");
    EXPECT_TRUE (contains (empty.failures(), "entries"));
    EXPECT_TRUE (contains (empty.failures(), "top-line notes"));
    // The text starts with "[" on a line of its own, so the layout check of the first line passes
    // even with no entries.
    EXPECT_FALSE (contains (empty.failures(), "layout: first line"));
}

} // namespace

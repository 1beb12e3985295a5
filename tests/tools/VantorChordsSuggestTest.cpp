/*
 * Checks the suggest command by calling the command line code inside the test process and
 * comparing its text with what cb::suggestNext returns for the same chords, scale and corpus. The
 * expected lines are built by a helper here, so ranking is left to the engine and the tests look
 * at parsing, defaults, spelling and layout. Rejected input has to give exit code 2, a message on
 * the error stream and nothing on standard output.
 */
#include "engine/Naming.h"
#include "library/SuggestNext.h"
#include "plugin/VantorChordsProcessor.h"
#include "support/CliInProcess.h"
#include "support/RelChords.h"
#include "tools/vantor-chords/VantorChordsCli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{

// Takes the arguments by value because it puts the command name in front of them; callers pass
// only what follows "suggest".
CliRun suggest (std::vector<std::string> args)
{
    args.insert (args.begin(), "suggest");
    return runCliInProcess (args);
}

/** The lines the command should print for these suggestions in the key. */
std::vector<std::string> expectedLines (const std::vector<cb::Suggestion>& suggestions, int root, cb::Scale scale)
{
    // Each line is rank, chord name, numeral and reason, joined by tabs. Ranks start at 1, and the
    // root affects only the spelled name, not the order.
    std::vector<std::string> lines;
    for (size_t i = 0; i < suggestions.size(); ++i)
        lines.push_back (std::to_string (i + 1) + "\t" + cb::chordNameInKey (suggestions[i].chord, root, scale) + "\t"
                         + suggestions[i].chord.roman + "\t" + suggestions[i].reason);
    return lines;
}

TEST (VantorChordsSuggest, PrintsTheEnginesSuggestionsSpelledInTheKey)
{
    const auto run = suggest ({ "--chords", "ii:m7 V:7", "--root", "Eb", "--scale", "Major" });
    ASSERT_EQ (run.status, 0) << run.err;
    EXPECT_TRUE (run.err.empty());

    const std::vector<cb::RelChord> cadence { chord (2, cb::Quality::Minor7, "ii"), chord (7, cb::Quality::Dominant7, "V") };
    // The command got no --count, so the 10 here is its default. Eb is root 3 in the comparison
    // below.
    const auto expected = cb::suggestNext (cadence, cb::Scale::Major, VantorChordsProcessor::nextChordCorpus(), 10);
    ASSERT_EQ (expected.size(), 10u);
    EXPECT_EQ (linesOf (run.out), expectedLines (expected, 3, cb::Scale::Major));
    // A literal line that passes through neither the engine call nor the helper above, so a
    // mistake in the expected text itself would show. After ii and V in Eb the best answer is I,
    // spelled Eb.
    EXPECT_EQ (linesOf (run.out).front(), "1\tEb\tI\tresolves");

    for (const auto& line : linesOf (run.out))
        EXPECT_EQ (std::count (line.begin(), line.end(), '\t'), 3) << line;
}

TEST (VantorChordsSuggest, AnEntryIsFollowedInItsOwnScale)
{
    const auto& entries = VantorChordsProcessor::library().entries;
    const auto minor = std::find_if (entries.begin(), entries.end(), [] (const cb::LibraryEntry& e) { return e.scale == cb::Scale::Minor; });
    ASSERT_NE (minor, entries.end());
    // A library entry is spelled in the root a new processor starts with, while its scale comes
    // from the entry. The user's own entries differ: they keep the root they were saved in.
    const auto root = VantorChordsProcessor().paramValues().root;

    const auto own = suggest ({ minor->id, "--count", "14" });
    ASSERT_EQ (own.status, 0) << own.err;
    EXPECT_EQ (linesOf (own.out),
               expectedLines (cb::suggestNext (minor->chords, cb::Scale::Minor, VantorChordsProcessor::nextChordCorpus(), 14),
                              root, cb::Scale::Minor));

    // Options override the entry's own scale and the default root, and are accepted as
    // --name=value as well as in two words. G is root 7.
    const auto dorian = suggest ({ minor->id, "--scale=Dorian", "--root=G", "--count=3" });
    ASSERT_EQ (dorian.status, 0) << dorian.err;
    EXPECT_EQ (linesOf (dorian.out),
               expectedLines (cb::suggestNext (minor->chords, cb::Scale::Dorian, VantorChordsProcessor::nextChordCorpus(), 3),
                              7, cb::Scale::Dorian));
}

TEST (VantorChordsSuggest, CountsAndTheFirstChords)
{
    EXPECT_EQ (linesOf (suggest ({ "--chords", "I", "--scale", "Major" }).out).size(), 10u);
    EXPECT_EQ (linesOf (suggest ({ "--chords", "I", "--scale", "Major", "--count", "1" }).out).size(), 1u);

    // Asking for more than there are prints all there are.
    const auto all = suggest ({ "--chords", "I", "--scale", "Major", "--count", "100" });
    // The two bounds show that 100 really is more than exists: the full list has between 15 and 99
    // lines, so the count was cut by supply.
    EXPECT_GT (linesOf (all.out).size(), 14u);
    EXPECT_LT (linesOf (all.out).size(), 100u);
}

TEST (VantorChordsSuggest, BadNumeralsGetRendersMessage)
{
    // Render refuses them before it writes anything.
    const auto unwritten = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getNonexistentChildFile ("vantor-suggest", ".mid").getFullPathName().toStdString();
    // An unknown numeral, an unknown quality, a bass that cannot be read, only blanks, and a long
    // run of chords that are each valid alone.
    for (const auto* chords : { "I IIV", "I:mj7", "V@3", "  ", "I I I I I I I I I I I I I I I I I" })
    {
        std::ostringstream out, err;
        EXPECT_EQ (vantorcli::run ({ "render", "--chords", chords, "-o", unwritten }, out, err), 2);
        EXPECT_FALSE (juce::File (unwritten).exists());
        const auto run = suggest ({ "--chords", chords });
        EXPECT_EQ (run.status, 2) << chords;
        // The texts must match exactly, so a message for bad chords cannot mention which command
        // was run.
        EXPECT_EQ (run.err, err.str()) << chords;
        EXPECT_TRUE (run.out.empty());
    }
}

TEST (VantorChordsSuggest, BadInputExitsWithTwoAndOneLine)
{
    // Each case pairs the arguments with a text the error must contain, usually the offending
    // option or word. Giving neither an entry nor --chords, and giving both, lead to the same
    // message.
    const struct { std::vector<std::string> args; const char* named; } cases[] {
        { {}, "ENTRY-ID or --chords" },
        { { "pop-001", "--chords", "I V" }, "ENTRY-ID or --chords" },
        { { "pop-001", "pop-002" }, "pop-002" },
        { { "no-such-entry" }, "no-such-entry" },
        { { "--chords", "I", "--count", "0" }, "--count" },
        { { "--chords", "I", "--count", "many" }, "--count" },
        { { "--chords", "I", "--count" }, "--count" },
        { { "--chords", "I", "--root", "H" }, "--root" },
        { { "--chords", "I", "--scale", "Aeolian" }, "--scale" },
        { { "--chords", "I", "--shuffle" }, "--shuffle" },
    };
    for (const auto& c : cases)
    {
        const auto run = suggest (c.args);
        EXPECT_EQ (run.status, 2) << c.named;
        // Exactly one line, so the usage text must not be printed along with the error.
        EXPECT_EQ (linesOf (run.err).size(), 1u) << run.err;
        EXPECT_NE (run.err.find (c.named), std::string::npos) << run.err;
        EXPECT_TRUE (run.out.empty()) << run.out;
    }
}

TEST (VantorChordsSuggest, Help)
{
    for (const auto& args : std::vector<std::vector<std::string>> { { "suggest", "--help" }, { "help", "suggest" } })
    {
        std::ostringstream out, err;
        EXPECT_EQ (vantorcli::run (args, out, err), 0);
        // A result of 0 from rfind starting at 0 means the text begins with the usage line;
        // finding it later would not count.
        EXPECT_EQ (out.str().rfind ("Usage: vantor-chords suggest", 0), 0u) << out.str();
    }
    std::ostringstream out, err;
    vantorcli::run ({ "--help" }, out, err);
    // The general help is only searched for the command's synopsis, so other commands can be added
    // around it without touching this test.
    EXPECT_NE (out.str().find ("vantor-chords suggest (ENTRY-ID"), std::string::npos);
}

} // namespace

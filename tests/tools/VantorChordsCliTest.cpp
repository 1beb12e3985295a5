/*
 * Runs the vantor-chords program as a child process and checks its exit status, its text and the
 * MIDI files it writes. Rendered files are compared byte for byte with the plug-in's own export of
 * the same strip and parameter values, and listings with results worked out from the built-in
 * library or written out here. Bad input must give status 2, one line on standard error and no
 * file. Each test works in a temporary folder of its own, which is removed afterwards. The test of
 * malformed text calls the entry point in this process instead, and two tests read the files back
 * through Python's mido, skipping themselves where it is not installed.
 */
#include "engine/EventAssembly.h"
#include "engine/Naming.h"
#include "library/Library.h"
#include "library/StripVoicing.h"
#include "plugin/MidiExport.h"
#include "plugin/VantorChordsProcessor.h"

#include "support/LibrarySearchCases.h"
#include "support/PythonMido.h"
#include "support/TemporaryFolder.h"
#include "tools/vantor-chords/ChordsText.h"
#include "tools/vantor-chords/UsageError.h"
#include "tools/vantor-chords/VantorChordsCli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{

#ifdef VANTOR_CLI_PATH
// The build can name the program to test; otherwise it is looked for in the build folder. Both
// macros must be string literals, as the second is joined to the rest of the path at compile time.
const char* const cliPath = VANTOR_CLI_PATH;
#else
const char* const cliPath = VANTOR_BINARY_DIR "/tools/vantor-chords/vantor-chords";
#endif

struct Result
{
    // Stays -1 when the program cannot be started, which matches neither the 0 nor the 2 that the
    // tests expect.
    int status = -1;
    std::string output; // standard output, or standard error when asked for
};

// Captures one stream per run, so a test that needs both the listing and the error text has to run
// the program twice.
Result runCli (const std::vector<std::string>& args, bool readErrors = false)
{
    // The command is an array, not one string, so arguments with blanks such as "Harmonic Minor"
    // or "  GOLDEN " arrive whole.
    juce::StringArray command { cliPath };
    // c_str() ends at the first NUL, so an argument with a NUL inside cannot be passed on this
    // way; such a case has to go through vantorcli::run.
    for (const auto& a : args)
        command.add (juce::String::fromUTF8 (a.c_str()));

    juce::ChildProcess process;
    Result result;
    if (! process.start (command, readErrors ? juce::ChildProcess::wantStdErr : juce::ChildProcess::wantStdOut))
    {
        // The ASSERT macros need a function that returns void, so the failure is added by hand and
        // the caller sees status -1.
        ADD_FAILURE() << "cannot start " << cliPath;
        return result;
    }
    // Read to the end before waiting: a program that fills the pipe stops until someone reads it,
    // and would never finish if the wait came first.
    result.output = process.readAllProcessOutput().toStdString();
    process.waitForProcessToFinish (20000);
    result.status = (int) process.getExitCode();
    return result;
}

// Blank lines are dropped, so a count taken from the result is of lines with text.
std::vector<std::string> lines (const std::string& text)
{
    juce::StringArray split;
    split.addLines (juce::String::fromUTF8 (text.c_str()));
    split.removeEmptyStrings();
    std::vector<std::string> result;
    for (const auto& line : split)
        result.push_back (line.toStdString());
    return result;
}

std::vector<std::string> listedIds (const std::string& listing)
{
    std::vector<std::string> ids;
    // The id is the first tab-separated column. For a line without a tab, find gives npos and the
    // whole line is taken.
    for (const auto& line : lines (listing))
        ids.push_back (line.substr (0, line.find ('\t')));
    return ids;
}

const cb::LibraryEntry& entry (const std::string& id)
{
    const auto& entries = VantorChordsProcessor::library().entries;
    const auto found = std::find_if (entries.begin(), entries.end(), [&] (const auto& e) { return e.id == id; });
    EXPECT_NE (found, entries.end()) << id;
    return *found;
}

juce::MemoryBlock contents (const juce::File& file)
{
    juce::MemoryBlock block;
    // The check matters for comparisons: without it two files that both failed to load would be
    // equal as empty blocks.
    EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
    return block;
}

class VantorChordsCli : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a program that was not
        // built gives one clear message instead of a failure for every run.
        ASSERT_TRUE (juce::File (cliPath).existsAsFile()) << "build the vantor-chords target first: " << cliPath;
        folder = testing_support::newTemporaryFolder ("vantor-cli-test");
        // newTemporaryFolder returns an empty File when it cannot make one; stopping here keeps
        // the test from building paths on it.
        ASSERT_TRUE (folder.isDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    std::string path (const char* name) const { return folder.getChildFile (name).getFullPathName().toStdString(); }

    /** The file the plug-in's whole-strip drag-out writes for the strip. */
    juce::MemoryBlock pluginExport (const cb::Strip& strip, const cb::ParamValues& values, double hostBpm) const
    {
        // The export goes into a subfolder, apart from the files the program writes next to it.
        // Tests that give render no --bpm pass 0.0 as hostBpm, and the one that compares at --bpm
        // 97 passes 97.0.
        const auto file = cb::exportMidi (strip, values, values.seed, cb::ExportTarget::strip(), hostBpm,
                                          folder.getChildFile ("plugin"));
        EXPECT_TRUE (file.has_value());
        // The check above does not stop the function, so a failed export hands back an empty block
        // for the caller's comparison.
        return file.has_value() ? contents (*file) : juce::MemoryBlock();
    }

    juce::File folder;
};

// ---- render equals the plug-in's export --------------------------------------------------

TEST_F (VantorChordsCli, LibraryEntryWithDefaultsEqualsThePluginExport)
{
    // Three entries from different parts of the library, rendered with no options but the output
    // path.
    for (const auto* id : { "pop-001", "vantor-002", "jazz-004" })
    {
        const auto result = runCli ({ "render", id, "-o", path ("out.mid") });
        ASSERT_EQ (result.status, 0) << id;

        // Loading an entry sets the scale to the entry's own; the rest are defaults.
        cb::ParamValues values;
        values.scale = static_cast<int32_t> (entry (id).scale);
        EXPECT_EQ (contents (folder.getChildFile ("out.mid")), pluginExport (cb::toStrip (entry (id)), values, 0.0)) << id;
    }
}

// Sets many parameters at once, by name and by number, and uses both ways of giving a value:
// "--rate=1/16T" and "--gate 0.5".
TEST_F (VantorChordsCli, ArpeggioWithHumanizeEqualsThePluginExport)
{
    const auto result = runCli ({ "render", "vantor-005", "--mode", "Arp", "--arp", "pendulum", "--rate=1/16T",
                                  "--humanize", "0.5", "--gate", "0.5", "--spread", "Wide", "--root", "C",
                                  "--scale", "Harmonic Minor", "--complexity", "3", "--arpOctaves", "2",
                                  "--octave", "-1", "--swing", "0.3", "--topline", "off",
                                  "--seed", "4242", "--bpm", "97", "-o", path ("arp.mid") });
    ASSERT_EQ (result.status, 0) << result.output;

    // Choices are held as the index of the name in its list: Arp is 2 in Chords, Rhythm, Arp.
    // Spread is a number behind its names, with Wide at 1.0.
    cb::ParamValues values;
    values.root = 0;
    values.scale = 6;
    values.complexity = 3;
    values.spread = 1.0f;
    values.octave = -1;
    values.mode = 2;
    values.arp = 1;
    values.rate = 4;
    values.gate = 0.5f;
    values.swing = 0.3f;
    values.arpOctaves = 2;
    values.humanize = 0.5f;
    values.topline = false;
    // The same seed has to stand on both sides, since the export takes it as an input and the
    // files are compared byte for byte.
    values.seed = 4242;
    EXPECT_EQ (contents (folder.getChildFile ("arp.mid")), pluginExport (cb::toStrip (entry ("vantor-005")), values, 97.0));
}

TEST_F (VantorChordsCli, VoiceLeadingEqualsThePluginExportAndTheStripsOwnEvents)
{
    for (const auto* id : { "pop-001", "vantor-001" })
    {
        SCOPED_TRACE (id);
        const auto strip = cb::toStrip (entry (id));
        // voiceLeading is left at its default here, so the first comparison below is also a check
        // of that default.
        cb::ParamValues values;
        values.scale = static_cast<int32_t> (entry (id).scale);
        values.spread = 0.5f;
        values.complexity = 2;

        // Three spellings of one switch: the hyphenated name with a separate word, the same name
        // with "=", and the parameter's id with 1.
        const auto on = runCli ({ "render", id, "--voice-leading", "on", "--spread", "Open", "--complexity", "2",
                                  "-o", path ("on.mid") });
        const auto off = runCli ({ "render", id, "--voice-leading=off", "--spread", "Open", "--complexity", "2",
                                   "-o", path ("off.mid") });
        const auto byId = runCli ({ "render", id, "--voiceLeading", "1", "--spread", "Open", "--complexity", "2",
                                    "-o", path ("by-id.mid") });
        ASSERT_EQ (on.status, 0) << on.output;
        ASSERT_EQ (off.status, 0) << off.output;
        ASSERT_EQ (byId.status, 0) << byId.output;

        // Off is the default, note for note; on is the plug-in's export with
        // voice leading, which is the strip's own playback over its length.
        EXPECT_EQ (contents (folder.getChildFile ("off.mid")), pluginExport (strip, values, 0.0));
        // Changed only after off.mid has been compared, because pluginExport reads values at the
        // time of the call.
        values.voiceLeading = true;
        EXPECT_EQ (contents (folder.getChildFile ("on.mid")), pluginExport (strip, values, 0.0));
        EXPECT_EQ (contents (folder.getChildFile ("by-id.mid")), contents (folder.getChildFile ("on.mid")));
        // Shows that the switch does something: if neither the program nor the export obeyed it,
        // the comparisons above would still hold.
        EXPECT_NE (contents (folder.getChildFile ("on.mid")), contents (folder.getChildFile ("off.mid")));

        const auto exported = cb::exportNotes (strip, values, values.seed, cb::ExportTarget::strip());
        ASSERT_TRUE (exported.has_value());
        EXPECT_EQ (exported->notes, cb::eventsFor (values, strip, values.seed));
    }
}

TEST_F (VantorChordsCli, ChordsTextBuildsTheStripAsWritten)
{
    // A chord is written as numeral, then optionally :quality, /bass and @bars. Without them it is
    // major, over its own root and one bar long, as bVII shows. The double blank checks that extra
    // spaces do not add a chord.
    const auto result = runCli ({ "render", "--chords", "I:maj7 vi:m7@0.5  ii:m7/V V:7@2 bVII", "--root", "D",
                                  "--scale", "major", "-o", path ("chords.mid") });
    ASSERT_EQ (result.status, 0) << result.output;

    // Roots are semitones above the tonic. A bass of -1 means the chord stands over its own root.
    const auto slot = [] (int root, cb::Quality quality, const char* roman, double bars, int bass = -1)
    {
        cb::StripSlot s;
        s.chord = { root, quality, bass, roman };
        s.lengthBars = bars;
        return s;
    };
    cb::Strip strip;
    strip.add (slot (0, cb::Quality::Major7, "I", 1.0));
    strip.add (slot (9, cb::Quality::Minor7, "vi", 0.5));
    // The bass counts from the tonic as the root does: V is 7, although it lies 5 above this
    // chord's root of 2.
    strip.add (slot (2, cb::Quality::Minor7, "ii", 1.0, 7));
    strip.add (slot (7, cb::Quality::Dominant7, "V", 2.0));
    // A flat lowers the degree by one semitone, so VII at 11 becomes 10.
    strip.add (slot (10, cb::Quality::Major, "bVII", 1.0));

    cb::ParamValues values;
    values.root = 2;
    values.scale = 0;
    EXPECT_EQ (contents (folder.getChildFile ("chords.mid")), pluginExport (strip, values, 0.0));
}

TEST_F (VantorChordsCli, ReplacesAnExistingFileAndLeavesNothingElse)
{
    const auto target = folder.getChildFile ("song.mid");
    // Sixteen thousand characters of old text: if some of it were left behind the new data, the
    // byte comparison would fail.
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("old ", 4000)));

    ASSERT_EQ (runCli ({ "render", "pop-004", "-o", path ("song.mid") }).status, 0);

    cb::ParamValues values;
    values.scale = static_cast<int32_t> (entry ("pop-004").scale);
    EXPECT_EQ (contents (target), pluginExport (cb::toStrip (entry ("pop-004")), values, 0.0));
    // pluginExport has just made this folder; it has to go before the entries are counted.
    folder.getChildFile ("plugin").deleteRecursively();
    // Counted first without hidden files and then with them, so the second line fails by itself
    // when a hidden file is left over.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1); // no temporary left
}

TEST_F (VantorChordsCli, PrintShowsEveryNote)
{
    // Complexity 0 keeps the chords to triads, which gives the six notes counted below; the
    // default would add sevenths.
    const auto result = runCli ({ "render", "--chords", "I IV", "--root", "C", "--scale", "Major", "--complexity", "0",
                                  "--print", "-o", path ("p.mid") });
    ASSERT_EQ (result.status, 0);

    const auto out = lines (result.output);
    ASSERT_EQ (out.size(), 8u); // header, six notes, the "wrote" line
    // Columns are start and length in beats, note name, MIDI number and a last value of 100.
    // Octaves are numbered so that 60 is C4, hence 48 is C3.
    EXPECT_EQ (out[1], "0.0000\t4.0000\tC3\t48\t100");
    EXPECT_EQ (out[4], "4.0000\t4.0000\tF3\t53\t100");
    // rfind with position 0 tests the start of the line only; what follows the path is left open.
    EXPECT_EQ (out[7].rfind ("wrote " + path ("p.mid"), 0), 0u) << out[7];
}

// ---- list ----------------------------------------------------------------------------

TEST_F (VantorChordsCli, ListFiltersByGenreAndMoodExactly)
{
    // Collected in library order, and compared as a whole, so the listing must keep that order
    // too.
    std::vector<std::string> expected;
    for (const auto& e : VantorChordsProcessor::library().entries)
        if (e.genre == "Pop" && std::find (e.moods.begin(), e.moods.end(), "Happy") != e.moods.end())
            expected.push_back (e.id);

    const auto result = runCli ({ "list", "--genre", "Pop", "--mood", "Happy" });
    ASSERT_EQ (result.status, 0);
    EXPECT_EQ (listedIds (result.output), expected);
    // Two empty lists would be equal, so the filter must also find something.
    EXPECT_FALSE (expected.empty());

    // One line: id, name, chord names in the key (A by default) as render
    // plays them (complexity 1 by default: sevenths), numerals.
    EXPECT_EQ (lines (result.output).front(), "pop-001\tGolden Hour\tAmaj7 - E7 - F#m7 - Dmaj7\tI - V - vi - IV");

    // Without a filter there is one line for each entry and no header line.
    EXPECT_EQ (lines (runCli ({ "list" }).output).size(), VantorChordsProcessor::library().entries.size());
}

TEST_F (VantorChordsCli, SearchFindsARunOfNumeralsAsListed)
{
    // The numerals column of pop-001, pasted back as a search.
    const auto result = runCli ({ "list", "--search", "I - V - vi - IV" });
    ASSERT_EQ (result.status, 0);
    // The ids are written out by hand, so a library entry added with the same run of numerals has
    // to be added here as well.
    EXPECT_EQ (listedIds (result.output),
               (std::vector<std::string> { "pop-001", "house-005", "house-022", "cine-001", "cine-013", "rock-003", "rock-014" }));
    EXPECT_NE (runCli ({ "help", "list" }).output.find ("\"ii V I\""), std::string::npos);
}

// The drawer runs the same table through its search box.
TEST_F (VantorChordsCli, SearchFindsWhatTheLibraryDrawerFinds)
{
    for (const auto& c : testing_support::librarySearchCases())
    {
        SCOPED_TRACE (c.query);
        const auto result = runCli ({ "list", "--search", c.query }, false);
        ASSERT_EQ (result.status, 0);
        const auto found = listedIds (result.output);
        // Every case gives a count, but only some give the ids. Where ids are given, their order
        // is checked as well.
        EXPECT_EQ (found.size(), c.count);
        if (c.ids.has_value())
        {
            EXPECT_EQ (found, *c.ids);
        }
    }
}

// Works out the expected hits with a plain substring search over the library and compares them
// with the program's, for one name and for one chord name in two keys.
TEST_F (VantorChordsCli, SearchMatchesNamesAndChordNamesInTheKey)
{
    const auto search = [] (const std::string& text, const std::string& key)
    {
        const auto result = runCli ({ "list", "--search", text, "--key", key });
        EXPECT_EQ (result.status, 0);
        return listedIds (result.output);
    };

    // Only the library's side is put in lower case, so query must already be lower case. The key
    // is in semitones above C: A is 9, D is 2 and E is 4.
    const auto expected = [] (const std::string& query, int key)
    {
        std::vector<std::string> ids;
        for (const auto& e : VantorChordsProcessor::library().entries)
        {
            bool found = cb::lowerCase (e.name).find (query) != std::string::npos;
            for (const auto& chord : e.chords) // named as render plays them by default, at complexity 1
                found = found || cb::lowerCase (cb::heardChordName (chord, key, e.scale, 1)).find (query) != std::string::npos;
            if (found)
                ids.push_back (e.id);
        }
        return ids;
    };

    // Names: trimmed, any case.
    const auto golden = search ("  GOLDEN ", "A");
    EXPECT_EQ (golden, expected ("golden", 9));
    EXPECT_NE (std::find (golden.begin(), golden.end(), "pop-001"), golden.end());

    // A chord name follows the key.
    const auto inD = search ("f#m7", "D");
    const auto inE = search ("f#m7", "E");
    EXPECT_EQ (inD, expected ("f#m7", 2));
    EXPECT_EQ (inE, expected ("f#m7", 4));
    // F#m7 is built on the third degree in D and on the second in E, so equal results would mean
    // that --key was ignored.
    EXPECT_NE (inD, inE);
    EXPECT_FALSE (inD.empty());
}

TEST_F (VantorChordsCli, ListNamesAndSearchesTheChordsAtTheComplexityRenderPlays)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string goldenHour; // pop-001's chord column; empty: not listed
    };
    // Expected names are written out for complexity 0 and 1 in the default key. For complexity 3
    // in C they come from heardChordName, so that case checks the options rather than the
    // spelling.
    const std::vector<Case> cases {
        { {}, "Amaj7 - E7 - F#m7 - Dmaj7" }, // render's default complexity
        { { "--complexity", "0" }, "A - E - F#m - D" },
        { { "--complexity=3", "--key", "C" }, cb::heardChordName (entry ("pop-001").chords[0], 0, cb::Scale::Major, 3) + " - "
                                                  + cb::heardChordName (entry ("pop-001").chords[1], 0, cb::Scale::Major, 3) + " - "
                                                  + cb::heardChordName (entry ("pop-001").chords[2], 0, cb::Scale::Major, 3) + " - "
                                                  + cb::heardChordName (entry ("pop-001").chords[3], 0, cb::Scale::Major, 3) },
        { { "--search", "Amaj7" }, "Amaj7 - E7 - F#m7 - Dmaj7" },
        { { "--search", "Amaj7", "--complexity", "0" }, "" }, // a triad has no seventh to find
    };

    for (const auto& c : cases)
    {
        std::vector<std::string> args { "list" };
        std::string shown = "list";
        // The options are joined into one text so that a failure shows which command line it came
        // from.
        for (const auto& option : c.options)
        {
            args.push_back (option);
            shown += " " + option;
        }
        SCOPED_TRACE (shown);
        const auto result = runCli (args);
        ASSERT_EQ (result.status, 0);

        // Stays empty when the entry is not listed, which is how a case says that the search
        // should miss it.
        std::string golden;
        // The tab is part of the match, so an id that merely begins with pop-001 is not taken.
        // Column 2, counted from 0, holds the chord names.
        for (const auto& line : lines (result.output))
            if (line.rfind ("pop-001\t", 0) == 0)
                golden = juce::StringArray::fromTokens (juce::String (line), "\t", "")[2].toStdString();
        EXPECT_EQ (golden, c.goldenHour);
    }
    // The cases above go up to 3; the next value is refused as bad input.
    EXPECT_EQ (runCli ({ "list", "--complexity", "4" }).status, 2);
}

// ---- bad input ------------------------------------------------------------------------

TEST_F (VantorChordsCli, BadInputExitsWithTwoAndWritesNothing)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string named; // the message must name this
        // Set to false where the message need not contain the word "accepted", as with two sources
        // for one strip or a second entry id.
        bool listsAccepted = true;
    };

    // Several values lie just past a limit: 17 chords where a strip holds 16, octave 3 where the
    // range is -2 to 2, and seed 4294967296, one more than 32 bits can hold.
    const std::vector<Case> cases {
        { { "render", "pop-001", "--volume", "3" }, "--volume" },
        { { "render", "no-such-entry" }, "no-such-entry" },
        { { "render", "--chords", "I:maj7 IIV:m7" }, "IIV" },
        { { "render", "--chords", "I:maj7 V:7@3" }, "\"3\"" },
        { { "render", "--chords", "I:mj7" }, "mj7" },
        { { "render", "--chords", "  " }, "--chords" },
        { { "render", "--chords", "I I I I I I I I I I I I I I I I I" }, "17" },
        { { "render", "pop-001", "--gate", "1.5" }, "1.5" },
        { { "render", "pop-001", "--octave", "3" }, "-2 to 2" },
        { { "render", "pop-001", "--rate", "1/32" }, "1/16T" },
        { { "render", "pop-001", "--spread", "0.3x" }, "Wide" },
        { { "render", "pop-001", "--mode", "5" }, "Chords, Rhythm, Arp" },
        { { "render", "pop-001", "--topline", "maybe" }, "on or off" },
        { { "render", "pop-001", "--voice-leading", "maybe" }, "--voice-leading" },
        { { "render", "pop-001", "--seed", "4294967296" }, "--seed" },
        { { "render", "pop-001", "--bpm", "0" }, "--bpm" },
        { { "render", "pop-001", "--chords", "I V" }, "ENTRY-ID or --chords", false },
        { { "render", "pop-001", "pop-002" }, "pop-002", false },
        { { "render", "pop-001", "--gate" }, "--gate" },
    };

    for (const auto& c : cases)
    {
        auto args = c.args;
        // This case ends on an option that lacks its value. With "-o" added, that word could be
        // read as the value and the case would test something else.
        if (args.back() != "--gate")
        {
            args.push_back ("-o");
            args.push_back (path ("bad.mid"));
        }
        const auto result = runCli (args, true);
        EXPECT_EQ (result.status, 2) << c.named;
        // One line even for a long list of accepted values, so the message must not be wrapped.
        EXPECT_EQ (lines (result.output).size(), 1u) << result.output;
        EXPECT_NE (result.output.find (c.named), std::string::npos) << result.output;
        if (c.listsAccepted)
        {
            EXPECT_NE (result.output.find ("accepted"), std::string::npos) << result.output;
        }
    }

    // Refusals in other places: list's options, an unknown command, and a render that names no
    // output file.
    for (const auto& other : std::vector<std::vector<std::string>> { { "list", "--genre", "Polka" },
                                                                      { "list", "--key", "H" },
                                                                      { "list", "--sort" },
                                                                      { "shuffle" },
                                                                      { "render", "pop-001" } })
    {
        const auto result = runCli (other, true);
        EXPECT_EQ (result.status, 2) << other[0];
        EXPECT_EQ (lines (result.output).size(), 1u) << result.output;
    }

    // Checked once after all the cases, hidden files included, so a file left by one of them shows
    // up here.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}

// Through the program's entry point, in this process, so that the sanitizers
// see the text being read.
TEST_F (VantorChordsCli, ArgumentsThatAreNotUtf8AreBadInput)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* message;
    };
    const auto output = path ("x.mid");
    // Arguments are counted from 1 with the command as the first, so the text after "--chords" is
    // argument 3. The case with a NUL gives its length explicitly, since a plain literal would end
    // at the NUL. 1e300 fits a double and is refused for its range; 1e999 does not fit and is
    // refused as a value.
    const std::vector<Case> cases {
        { { "render", "--chords", "\xff/", "-o", output }, "argument 3 is not UTF-8 text; accepted: UTF-8 text" },
        { { "render", "pop-001", "--root", "C\xe2\x99", "-o", output }, "argument 4 is not UTF-8 text" },
        { { "list", "--search", "\xc0\xaf" }, "argument 3 is not UTF-8 text" },
        { { "\xed\xa0\x80" }, "argument 1 is not UTF-8 text" },
        { { "render", "--chords", std::string ("I\0V", 3), "-o", output }, "argument 3 is not UTF-8 text" },
        { { "render", "--chords=I \xf4\x90\x80\x80", "-o", output }, "argument 2 is not UTF-8 text" },
        { { "render", "pop-001", "--gate", "1e300", "-o", output }, "--gate: out of range \"1e300\"" },
        { { "render", "pop-001", "--bpm", "1e999", "-o", output }, "--bpm: bad value \"1e999\"" },
    };

    for (const auto& c : cases)
    {
        std::ostringstream out, err;
        // Called directly, which takes the strings as they are: the child process could not
        // receive the one with a NUL inside.
        EXPECT_EQ (vantorcli::run (c.args, out, err), vantorcli::exitBadInput) << c.message;
        EXPECT_NE (err.str().find (std::string ("vantor-chords: ") + c.message), std::string::npos) << err.str();
        EXPECT_EQ (lines (err.str()).size(), 1u) << err.str();
        EXPECT_TRUE (out.str().empty());
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);

    // The parser is called here without the program's argument check in front of it, so it has to
    // refuse the text by itself.
    EXPECT_THROW (vantorcli::stripFromChordsText ("I \xff/"), vantorcli::UsageError);
}

TEST_F (VantorChordsCli, HelpExitsWithZero)
{
    // No arguments at all counts as asking for help, not as bad input.
    for (const auto& args : std::vector<std::vector<std::string>> { {}, { "--help" }, { "help", "render" },
                                                                     { "render", "--help" }, { "list", "-h" } })
    {
        const auto result = runCli (args);
        EXPECT_EQ (result.status, 0);
        EXPECT_NE (result.output.find ("Usage"), std::string::npos) << result.output;
    }
    EXPECT_NE (runCli ({ "help", "render" }).output.find ("--arpOctaves"), std::string::npos);
    EXPECT_NE (runCli ({ "render", "--help" }).output.find ("--voice-leading on or off"), std::string::npos);
}

// ---- an independent reader -----------------------------------------------------------------

bool succeeds (const std::string& command)
{
    // The command goes through the shell, so callers must quote paths; zero means that the program
    // ran and reported success.
    return std::system (command.c_str()) == 0;
}

TEST_F (VantorChordsCli, AnIndependentReaderSeesTheNotesAndTempo)
{
    const auto python = testing_support::pythonWithMido();
    if (python.empty())
        GTEST_SKIP() << "python3 with the mido module (Debian package python3-mido) is not installed";

    const auto result = runCli ({ "render", "pop-001", "--mode", "Rhythm", "--rhythm", "Offbeat", "--bpm", "100",
                                  "-o", path ("read.mid") });
    ASSERT_EQ (result.status, 0);

    cb::ParamValues values;
    values.scale = static_cast<int32_t> (entry ("pop-001").scale);
    values.mode = 1;
    values.rhythm = 1;
    // Only the number of notes is taken from this export; their times and pitches are not compared
    // in this test.
    const auto notes = cb::exportNotes (cb::toStrip (entry ("pop-001")), values, 1, cb::ExportTarget::strip());
    ASSERT_TRUE (notes.has_value());

    const auto script = folder.getChildFile ("read.py");
    const auto listing = folder.getChildFile ("listing.txt");
    // Writes one line: format, ticks per beat, number of strikes, list of tempos, number of
    // releases. Strikes with velocity 0 are not counted, and releases count only as real note-off
    // messages.
    ASSERT_TRUE (script.replaceWithText (
        "import sys, mido\n"
        "f = mido.MidiFile(sys.argv[1])\n"
        "msgs = [m for t in f.tracks for m in t]\n"
        "ons = sum(1 for m in msgs if m.type == 'note_on' and m.velocity > 0)\n"
        "offs = sum(1 for m in msgs if m.type == 'note_off')\n"
        "tempo = [m.tempo for m in msgs if m.type == 'set_tempo']\n"
        "open(sys.argv[2], 'w').write('%d %d %d %s %d' % (f.type, f.ticks_per_beat, ons, tempo, offs))\n"));

    ASSERT_TRUE (succeeds (python + " '" + script.getFullPathName().toStdString() + "' '" + path ("read.mid") + "' '"
                           + listing.getFullPathName().toStdString() + "'"));
    // 100 bpm is 60000000 / 100 = 600000 microseconds a beat. The brackets are Python's list, so
    // exactly one tempo event is allowed. Equal counts at both ends mean as many note-offs as
    // strikes.
    EXPECT_EQ (listing.loadFileAsString().toStdString(),
               "1 960 " + std::to_string (notes->notes.size()) + " [600000] " + std::to_string (notes->notes.size()));
    // Keeps the matching counts above from passing on a nearly empty export.
    EXPECT_GT (notes->notes.size(), 16u);
}

TEST_F (VantorChordsCli, BassChannelPutsTheBassOnATrackOfItsOwn)
{
    const auto python = testing_support::pythonWithMido();
    if (python.empty())
        GTEST_SKIP() << "python3 with the mido module (Debian package python3-mido) is not installed";

    // The topline is off so that channel 1 carries nothing but the chords, which the count below
    // relies on.
    const auto result = runCli ({ "render", "pop-001", "--bass-channel", "2", "--topline", "off", "-o", path ("bass.mid") });
    ASSERT_EQ (result.status, 0) << result.output;
    EXPECT_NE (result.output.find ("the bass on channel 2 on a track of its own"), std::string::npos) << result.output;

    // The plug-in's drag-out of the same writes the same bytes.
    cb::ParamValues values;
    values.scale = static_cast<int32_t> (entry ("pop-001").scale);
    values.topline = false;
    values.bassChannel = 2;
    const auto strip = cb::toStrip (entry ("pop-001"));
    EXPECT_EQ (contents (folder.getChildFile ("bass.mid")), pluginExport (strip, values, 0.0));

    const auto script = folder.getChildFile ("tracks.py");
    const auto listing = folder.getChildFile ("tracks.txt");
    // Writes one item per track, its channels and its number of strikes, such as "1:12". mido
    // counts channels from 0, hence the + 1.
    ASSERT_TRUE (script.replaceWithText (
        "import sys, mido\n"
        "f = mido.MidiFile(sys.argv[1])\n"
        "rows = []\n"
        "for t in f.tracks:\n"
        "    chans = sorted(set(m.channel + 1 for m in t if m.type in ('note_on', 'note_off')))\n"
        "    ons = sum(1 for m in t if m.type == 'note_on' and m.velocity > 0)\n"
        "    rows.append('%s:%d' % (','.join(map(str, chans)), ons))\n"
        "open(sys.argv[2], 'w').write(' '.join(rows))\n"));
    ASSERT_TRUE (succeeds (python + " '" + script.getFullPathName().toStdString() + "' '" + path ("bass.mid") + "' '"
                           + listing.getFullPathName().toStdString() + "'"));

    // Held chords: one bass note per card on channel 2, the rest on channel 1.
    const auto voiced = cb::voiceStrip (strip, values.root, static_cast<cb::Scale> (values.scale), values.complexity,
                                        cb::voicingFor (values));
    size_t chordNotes = 0;
    // One note of each card is its bass and goes to channel 2: a card of four notes leaves three
    // here. The subtraction needs every card to have at least one note, as the size is unsigned.
    for (const auto& slot : voiced)
        chordNotes += slot.notes.size() - 1;
    // The whole text is compared, so there are exactly two tracks. A track without notes, such as
    // one for the tempo alone, would show up as an extra ":0".
    EXPECT_EQ (listing.loadFileAsString().toStdString(),
               "1:" + std::to_string (chordNotes) + " 2:" + std::to_string (voiced.size()));
}

} // namespace

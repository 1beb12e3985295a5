// vantor-chords with the user's own progressions: list marks them, render
// writes the same file as the editor's EXPORT after loading them, and a
// damaged file, or entries it cannot read, are reported in one line. The
// tool runs with the test binary's own XDG_CONFIG_HOME (set for every
// test), never the user's.
#include "engine/Naming.h"
#include "library/SuggestNext.h"
#include "library/UserLibrary.h"
#include "plugin/UserLibraryFile.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/library/LibraryDrawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
#ifdef VANTOR_CLI_PATH
// A path given by the build wins. Otherwise the fallback below is put together by literal
// concatenation, so VANTOR_BINARY_DIR has to expand to a quoted string.
const char* const cliPath = VANTOR_CLI_PATH;
#else
const char* const cliPath = VANTOR_BINARY_DIR "/tools/vantor-chords/vantor-chords";
#endif

struct Run
{
    // Stays -1 when the process cannot be started, so a test that expects 0 or 2 fails instead of
    // passing on a run that never happened.
    int status = -1;
    juce::StringArray lines;
};

// Runs the real executable and captures one stream only, standard output or, with readErrors,
// standard error. A test that needs both has to run the command twice, and the second run sees
// whatever the first did to the file.
Run runCli (const juce::StringArray& args, bool readErrors = false)
{
    juce::StringArray command { cliPath };
    command.addArray (args);
    juce::ChildProcess process;
    Run run;
    if (! process.start (command, readErrors ? juce::ChildProcess::wantStdErr : juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "cannot start " << cliPath;
        return run;
    }
    // The output is read to its end before the wait, because a child that fills the pipe would
    // block until someone reads it.
    run.lines.addLines (process.readAllProcessOutput());
    // Drops the blank entries, so the line counts in the tests are counts of lines with text.
    run.lines.removeEmptyStrings();
    process.waitForProcessToFinish (20000);
    run.status = (int) process.getExitCode();
    return run;
}

juce::StringArray columns (const juce::String& line)
{
    // The empty quote set makes quotation marks ordinary characters, so a quoted name cannot
    // swallow a tab and merge two columns.
    return juce::StringArray::fromTokens (line, "\t", "");
}

// Two slots that differ in every optional part: the first has an inversion and a melody note, the
// second a separate bass, half a bar and no numeral. The same slot object is reused, so whatever
// the second must not inherit is reset by hand.
cb::Strip userStrip()
{
    cb::Strip strip;
    cb::StripSlot slot;
    // The first number is semitones above the key's root and the third is the bass, with -1 for
    // none. In G (7), 9 gives 16, which wraps to 4, an E: Em9. Below, 2 gives 9, an A, and bass 6
    // gives 13, which wraps to 1, a C#: A7/C#.
    slot.chord = { 9, cb::Quality::Minor9, -1, "vi" };
    slot.inversionOverride = 3;
    slot.melody = { { 12, 0.5, 1.5, 110 } };
    strip.add (slot);
    slot.chord = { 2, cb::Quality::Dominant7, 6, "" }; // a pad chord: no numeral
    slot.inversionOverride.reset();
    slot.melody.clear();
    slot.lengthBars = 0.5;
    strip.add (slot);
    return strip;
}

class VantorChordsCliUserLibrary : public ::testing::Test
{
protected:
    // Tests and tool meet only through this path: a test writes the file here and the child
    // process looks it up itself.
    juce::File file = cb::UserLibraryFile::defaultFile();
    juce::TemporaryFile output { ".mid" };
    juce::TemporaryFile exported { ".mid" };

    void SetUp() override
    {
        ASSERT_TRUE (juce::File (cliPath).existsAsFile()) << "build the vantor-chords target first: " << cliPath;
        // Removes the whole folder, not just the file, since copies of damaged files are kept
        // beside it and would upset the tests that count files. This is destructive, so the path
        // must lie in the test's own configuration folder.
        file.getParentDirectory().deleteRecursively();
    }

    void TearDown() override { file.getParentDirectory().deleteRecursively(); }
};
} // namespace

TEST_F (VantorChordsCliUserLibrary, ListShowsTheUsersOwnAfterTheLibraryMarkedAsMine)
{
    cb::UserLibraryFile mine (file);
    // The name holds a tab, which is also the column separator. The listing has to print it as a
    // space, or this row would split into six columns. The multi-byte character checks that UTF-8
    // survives the file and the pipe.
    ASSERT_TRUE (mine.add (userStrip(), juce::String (juce::CharPointer_UTF8 ("Tab\there \xe2\x98\x95")), 7, cb::Scale::Minor).ok);
    const auto id = juce::String (mine.entries()[0].id);

    const auto all = runCli ({ "list" });
    ASSERT_EQ (all.status, 0);
    // 220 library entries plus the one just saved. The damaged-file test expects the bare 220, so
    // both numbers change when the library grows.
    ASSERT_EQ (all.lines.size(), 221);
    EXPECT_EQ (columns (all.lines[0]).size(), 4); // the built-in rows keep their columns
    EXPECT_TRUE (all.lines[0].startsWith ("vantor-001\t"));

    const auto line = columns (all.lines[220]);
    ASSERT_EQ (line.size(), 5);
    EXPECT_EQ (line[0], id);
    EXPECT_EQ (line[1], juce::String (juce::CharPointer_UTF8 ("Tab here \xe2\x98\x95")));
    EXPECT_EQ (line[2], juce::String (juce::CharPointer_UTF8 ("Em9 - A7/C#"))); // in G minor, where it was saved
    // The pad chord has an empty numeral, which is printed as a question mark so the progression
    // still shows two chords.
    EXPECT_EQ (line[3], "vi - ?");
    EXPECT_EQ (line[4], "(mine)");

    // Lower case on purpose: the genre filter ignores case, and the partly readable test passes
    // the same genre with a capital.
    const auto onlyMine = runCli ({ "list", "--genre", "my progressions" });
    ASSERT_EQ (onlyMine.status, 0);
    ASSERT_EQ (onlyMine.lines.size(), 1);
    EXPECT_TRUE (onlyMine.lines[0].startsWith (id + "\t"));
}

TEST_F (VantorChordsCliUserLibrary, RenderByIdEqualsTheEditorsExportAfterLoadingIt)
{
    cb::UserLibraryFile mine (file);
    ASSERT_TRUE (mine.add (userStrip(), "Render me", 4, cb::Scale::Lydian).ok);
    const auto& entry = mine.entries()[0];

    // The editor: a new instance loads the progression and exports the strip.
    VantorChordsProcessor processor;
    LibraryDrawer drawer (processor);
    drawer.userActions().useFile (file);
    drawer.load (*drawer.userActions().entries().data());
    // Checks the load first: if the strip or root came back changed, comparing the two exports
    // would say nothing about the tool.
    EXPECT_EQ (processor.strip, userStrip());
    EXPECT_EQ (processor.paramValues().root, 4);
    // Stands in for the file dialog and answers at once with the temporary file, so the export
    // needs no user.
    drawer.userActions().chooseExportFile = [&] (const juce::File&, std::function<void (const juce::File&)> chosen) { chosen (exported.getFile()); };
    drawer.userActions().exportStrip();

    const auto run = runCli ({ "render", juce::String (entry.id), "-o", output.getFile().getFullPathName() });
    ASSERT_EQ (run.status, 0);
    juce::MemoryBlock fromTool, fromEditor;
    ASSERT_TRUE (output.getFile().loadFileAsData (fromTool));
    ASSERT_TRUE (exported.getFile().loadFileAsData (fromEditor));
    // Two empty files would also compare equal.
    EXPECT_GT (fromTool.getSize(), 0u);
    EXPECT_EQ (fromTool, fromEditor);

    EXPECT_EQ (runCli ({ "render", "my-missing", "-o", output.getFile().getFullPathName() }).status, 2);
}

TEST_F (VantorChordsCliUserLibrary, ADamagedFileIsReportedInOneLineAndTheLibraryStillLists)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("not json"));

    // The report goes to standard error and the exit code stays 0, because the built-in library
    // can still be listed. This must be the first run, since it moves the damaged file away.
    const auto errors = runCli ({ "list" }, true);
    EXPECT_EQ (errors.status, 0);
    ASSERT_EQ (errors.lines.size(), 1);
    EXPECT_TRUE (errors.lines[0].contains ("could not be read")) << errors.lines[0];

    // Kept aside: the next run lists the library without a word.
    const auto listing = runCli ({ "list" });
    EXPECT_EQ (listing.lines.size(), 220);
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.damaged-*.json").size(), 1);
}

TEST_F (VantorChordsCliUserLibrary, APartlyReadableFileListsWhatItCanReportsTheRestAndStaysAsItWas)
{
    // One entry as this version writes it, one from a newer version.
    const auto readable = cb::UserLibrary::entryFromStrip (userStrip(), "my-1", "Readable", 7, cb::Scale::Minor);
    auto document = cb::UserLibrary::toJson ({ readable });
    // Valid JSON with a chord quality this version does not know, so the entry fails on its own
    // while the document still parses.
    const juce::String newer (R"({"id": "my-2", "name": "From a newer version", "genre": "My progressions", "scale": "Major", "chords": [{"r": "I", "q": "maj7#11add13"}]})");
    // Splices the entry in before the closing bracket. This relies on toJson ending the array with
    // a newline and a bracket; with another layout nothing would be replaced and the test would
    // see one good entry only.
    document = document.replace ("\n]", ",\n  " + newer + "\n]");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (document));
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));

    const auto listing = runCli ({ "list", "--genre", "My progressions" });
    EXPECT_EQ (listing.status, 0);
    // Both entries carry this genre, so the filter is not what hides the second one.
    ASSERT_EQ (listing.lines.size(), 1);
    EXPECT_TRUE (listing.lines[0].startsWith ("my-1\tReadable\t")) << listing.lines[0];

    const auto errors = runCli ({ "list" }, true);
    EXPECT_EQ (errors.status, 0);
    ASSERT_EQ (errors.lines.size(), 1);
    EXPECT_TRUE (errors.lines[0].contains ("\"From a newer version\"") && errors.lines[0].contains ("maj7#11add13")) << errors.lines[0];

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    // Unlike a damaged file, this one is not set aside: no second JSON file appears, and the bytes
    // above are unchanged.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.json").size(), 1);
}

TEST_F (VantorChordsCliUserLibrary, SuggestFollowsTheUsersOwnInTheKeyTheyWereSavedIn)
{
    cb::UserLibraryFile mine (file);
    ASSERT_TRUE (mine.add (userStrip(), "Where next", 7, cb::Scale::Minor).ok);
    const auto& entry = mine.entries()[0];

    // No --root or --scale is given, so the G minor expected below can only come from the saved
    // entry.
    const auto run = runCli ({ "suggest", juce::String (entry.id), "--count", "5" });
    ASSERT_EQ (run.status, 0);
    const auto expected = cb::suggestNext (entry.chords, cb::Scale::Minor, VantorChordsProcessor::nextChordCorpus(), 5);
    ASSERT_EQ (run.lines.size(), 5);
    for (int i = 0; i < 5; ++i)
    {
        const auto& s = expected[(size_t) i];
        EXPECT_EQ (run.lines[i], juce::String (i + 1) + "\t" + juce::String::fromUTF8 (cb::chordNameInKey (s.chord, 7, cb::Scale::Minor).c_str())
                                     + "\t" + juce::String::fromUTF8 (s.chord.roman.c_str()) + "\t" + juce::String::fromUTF8 (s.reason.c_str()));
    }

    EXPECT_EQ (runCli ({ "suggest", "my-missing" }).status, 2);
}

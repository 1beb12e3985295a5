// The user's own progressions in the library drawer: SAVE and its prompt,
// the "My progressions" rows (filter, search, load, RENAME, DELETE), the
// notice for a damaged file or entries it cannot read, a failed save, and
// EXPORT.
#include "tests/ui/library/LibraryDrawerTestSupport.h"

#include "library/Library.h"
#include "library/UserLibrary.h"
#include "plugin/MidiExport.h"
#include "plugin/UserLibraryFile.h"
#include "support/ScopedEnvironment.h"
#include "ui/editor/VantorChordsEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace library_drawer_test;

namespace
{
// Seconds per step of the test clock, at sixty frames a second.
constexpr double frame = 1.0 / 60.0;
// The separator in the drawer's count line. It is not ASCII, so it goes through CharPointer_UTF8;
// juce::String expects a plain char literal to be ASCII.
const juce::String dot { juce::CharPointer_UTF8 (" \xc2\xb7 ") };

/** A strip a person might build: a slash chord, mixed lengths, an
    inversion override and a top line. */
cb::Strip builtStrip()
{
    // One slot object is changed and added three times, so whatever is not set again carries over:
    // the third slot has no override and no top line because the second cleared them.
    cb::Strip strip;
    cb::StripSlot slot;
    slot.chord = { 0, cb::Quality::Minor7, -1, "i" };
    slot.inversionOverride = 2;
    slot.melody = { { 3, 0.0, 2.0, 96 }, { 7, 2.0, 2.0, 80 } };
    strip.add (slot);
    // The third value is the bass, counted from the key like the root, not from the chord. In D
    // (2) the root is 2 + 5 = 7, G, and the bass 2 + 9 = 11, B, which gives G9/B. The -1 in the
    // other slots means no separate bass.
    slot.chord = { 5, cb::Quality::Dominant9, 9, "IV" };
    slot.lengthBars = 2.0;
    slot.inversionOverride.reset();
    slot.melody.clear();
    strip.add (slot);
    slot.chord = { 10, cb::Quality::Sus4, -1, "bVII" };
    slot.lengthBars = 0.5;
    strip.add (slot);
    return strip;
}

// Lists the copies set aside from a damaged file. Subfolders are not searched, so callers pass the
// folder that holds the progressions file itself.
juce::Array<juce::File> damagedFilesIn (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, "*.damaged-*.json");
}

// Hands the key straight to the component, so no window focus is needed, then runs the waiting
// messages so that whatever the key posted has happened before the caller checks.
void press (juce::Component& target, int keyCode)
{
    target.keyPressed (juce::KeyPress (keyCode));
    deliverMessages();
}

/** The drawer in a real editor, keeping the user's progressions in a folder of the test's own. */
class LibraryDrawerUserLibraryTest : public ::testing::Test
{
protected:
    // Supplies a unique path, used here as a folder. Nothing exists there until a test or a save
    // creates it, which is what lets a test check that a refused save wrote no file.
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    juce::File file = folder.getChildFile ("Vantor Chords").getChildFile ("my-progressions.json");
    VantorChordsProcessor processor;
    // Declared after the processor it refers to, so it is destroyed before it. The drawer
    // reference below points into the editor and is invalid once the editor is reset.
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (processor);
    LibraryDrawer& drawer = editor->library;
    // The time in seconds passed to frameCallback. Only run() moves it on, so animations do not
    // depend on how fast the test executes.
    double now = 100.0;

    LibraryDrawerUserLibraryTest()
    {
        // Done before a test can open or save, so that saves land in the test's folder. The file
        // does not exist yet; a test that writes one itself calls useFile again to have it read.
        drawer.userActions().useFile (file);
    }

    ~LibraryDrawerUserLibraryTest() override
    {
        // The editor goes first, so nothing in it can still use the file while the folder is
        // removed. The folder is deleted recursively because TemporaryFile does not remove a
        // folder that has contents.
        editor.reset();
        folder.deleteRecursively();
    }

    void run (double seconds)
    {
        // Adding 1/60 repeatedly gathers rounding error, so the loop stops within a nanosecond of
        // the end instead of running one frame too many: run (1.0) gives 60 frames, run (0.5)
        // gives 30.
        for (auto end = now + seconds; now < end - 1.0e-9;)
            editor->frameCallback (now += frame);
    }

    void open()
    {
        // The synchronous notification runs the button's handlers before this call returns, so the
        // frames that follow already belong to the opened drawer.
        editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
        run (1.0);
    }

    /** The strip in D Dorian, as the user built it. */
    void buildStrip()
    {
        // Root 2 is D, counted in semitones from C.
        setParameter (processor, "root", 2.0f);
        setParameter (processor, "scale", 2.0f); // Dorian
        processor.history.editStrip (builtStrip());
        // Delivers the change message now. Without it the drawer would not yet know of the strip,
        // and SAVE and EXPORT would still be disabled when the test looks.
        processor.changeBroadcaster.dispatchPendingMessages();
    }

    /** SAVE, a name typed over the suggestion, Return. */
    void saveAs (const juce::String& name)
    {
        drawer.saveButton.onClick();
        drawer.prompt.nameField.setText (name, true);
        press (drawer.prompt.nameField, juce::KeyPress::returnKey);
    }

    // A click on the genre already chosen clears it, so calling this twice in a row with one name
    // ends with no genre filter.
    void selectGenre (const juce::String& genre)
    {
        clickItem (drawer.genreList, genre);
        run (0.5);
    }
};
} // namespace

// With no file in the folder, the 220 rows are the built-in library alone. Later tests count from
// that number, for example 221 after one save.
TEST_F (LibraryDrawerUserLibraryTest, TheUsersGenreComesFirstAndStartsEmpty)
{
    open();
    EXPECT_EQ (drawer.genreList.items[0], "My progressions");
    EXPECT_EQ (drawer.filtered.size(), 220u);

    selectGenre ("My progressions");
    EXPECT_TRUE (drawer.filtered.empty());
    EXPECT_EQ (drawer.countText(), "My progressions" + dot + "0");
    // The target is checked, not the animated value, so the result does not depend on how far the
    // fade has come.
    EXPECT_EQ (drawer.emptyAmount.target, 1.0f);
}

TEST_F (LibraryDrawerUserLibraryTest, SaveOffersTheChordNamesAndStoresTheStripFirstInTheList)
{
    buildStrip();
    open();

    drawer.saveButton.onClick();
    ASSERT_TRUE (drawer.prompt.isVisible());
    // The expected suggestion is built from the slots' names in the current key, joined by the
    // drawer's own dash, so it follows the naming code instead of repeating its output.
    juce::StringArray names;
    for (const auto& slot : processor.strip.slots)
        names.add (cb::slotName (slot, processor.paramValues(), false));
    EXPECT_EQ (drawer.prompt.nameField.getText(), names.joinIntoString (LibraryDrawer::dash));

    // The outer spaces must be trimmed, while the quotes and the slash must survive both the row
    // and the JSON file.
    drawer.prompt.nameField.setText ("  Rainy \"commute\" / 2am  ", true);
    press (drawer.prompt.nameField, juce::KeyPress::returnKey);

    EXPECT_FALSE (drawer.prompt.isVisible());
    // An assertion, because calling front() on an empty list would be undefined.
    ASSERT_FALSE (drawer.filtered.empty());
    const auto& saved = *drawer.filtered.front();
    EXPECT_EQ (saved.name, "Rainy \"commute\" / 2am");
    EXPECT_TRUE (saved.isUsers());
    EXPECT_EQ (drawer.loadedEntry, &saved); // the strip is what was saved
    EXPECT_EQ (drawer.countText(), "All progressions" + dot + "221");

    // Another instance reads the same progression back.
    const cb::UserLibraryFile other (file);
    ASSERT_EQ (other.entries().size(), 1u);
    EXPECT_EQ (cb::toStrip (other.entries()[0]), builtStrip());
    EXPECT_EQ (other.entries()[0].key, 2);
    EXPECT_EQ (other.entries()[0].scale, cb::Scale::Dorian);
}

// A blank name leaves the prompt open with an error, and nothing reaches the disk. The name holds
// a tab as well as spaces, so trimming spaces alone would not be enough.
TEST_F (LibraryDrawerUserLibraryTest, ThePromptRefusesBlankNamesAndEscapeCancels)
{
    buildStrip();
    open();

    saveAs (" \t ");
    EXPECT_TRUE (drawer.prompt.isVisible());
    EXPECT_TRUE (drawer.prompt.error.isNotEmpty());
    EXPECT_FALSE (file.exists());

    press (drawer.prompt.nameField, juce::KeyPress::escapeKey);
    EXPECT_FALSE (drawer.prompt.isVisible());
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (drawer.filtered.size(), 220u);
}

// The buttons follow the strip while the drawer is already open: the change message sent by
// buildStrip() enables them without reopening.
TEST_F (LibraryDrawerUserLibraryTest, SaveAndExportWaitForChords)
{
    open();
    EXPECT_FALSE (drawer.saveButton.isEnabled());
    EXPECT_FALSE (drawer.exportButton.isEnabled());

    buildStrip();
    EXPECT_TRUE (drawer.saveButton.isEnabled());
    EXPECT_TRUE (drawer.exportButton.isEnabled());
}

TEST_F (LibraryDrawerUserLibraryTest, LoadingAUserRowRestoresTheStripKeyAndScaleAsOneUndoStep)
{
    buildStrip();
    open();
    saveAs ("Mine");

    // Elsewhere: another key, scale and strip.
    setParameter (processor, "root", 7.0f);
    setParameter (processor, "scale", 0.0f);
    processor.history.editStrip (cb::toStrip (entryWithId ("pop-001")));
    processor.changeBroadcaster.dispatchPendingMessages();
    // Counted after the move elsewhere, so the difference checked below comes from the load alone.
    const auto stepsBefore = processor.history.undoableSteps();

    // One progression was saved, so the first entry is "Mine".
    auto& row = showOnly (drawer, *drawer.userActions().entries().data());
    MouseEvents (row).click (loadArea);
    processor.changeBroadcaster.dispatchPendingMessages();

    EXPECT_EQ (processor.strip, builtStrip());
    EXPECT_EQ (processor.paramValues().root, 2);
    EXPECT_EQ (processor.paramValues().scale, 2);
    EXPECT_EQ (processor.history.undoableSteps(), stepsBefore + 1);

    // One undo must bring back strip, root and scale together. If the load made separate steps, a
    // single undo would leave a mix of the two states.
    processor.history.undo();
    EXPECT_EQ (processor.strip, cb::toStrip (entryWithId ("pop-001")));
    EXPECT_EQ (processor.paramValues().root, 7);
    EXPECT_EQ (processor.paramValues().scale, 0);
}

TEST_F (LibraryDrawerUserLibraryTest, FilterSearchAndCountIncludeTheUsersProgressions)
{
    buildStrip();
    open();
    saveAs ("First idea");
    saveAs ("Second idea");

    selectGenre ("My progressions");
    ASSERT_EQ (drawer.filtered.size(), 2u);
    EXPECT_EQ (drawer.filtered[0]->name, "Second idea"); // newest first
    EXPECT_EQ (drawer.filtered[1]->name, "First idea");
    EXPECT_EQ (drawer.countText(), "My progressions" + dot + "2");

    // The genre is still chosen here, so the search narrows the user's two rows to one, and the
    // count line names both the genre and the quoted search text.
    search (drawer, "first");
    ASSERT_EQ (drawer.filtered.size(), 1u);
    EXPECT_EQ (drawer.countText(), "My progressions" + dot + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c")) + "first"
                                   + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d")) + dot + "1");

    // Chord names as the row shows them, in the key the progression loads in (D).
    selectGenre ("My progressions"); // clears the genre
    // The current key becomes C while the saved entries stay in D. Their first chord has offset 0,
    // so it is Dm7 in the saved key but would be Cm7 in the current one; finding "Dm7" shows which
    // key the search uses.
    setParameter (processor, "root", 0.0f);
    // The timer callback is called by hand and its change message delivered, so the drawer has
    // seen the new root before the search.
    processor.timerCallback();
    processor.changeBroadcaster.dispatchPendingMessages();
    search (drawer, "Dm7");
    // The size is tested first, so the two index accesses are not reached on a shorter list.
    EXPECT_EQ (drawer.filtered.size() >= 2u && drawer.filtered[0]->isUsers() && drawer.filtered[1]->isUsers(), true);

    // A mood leaves them out: they have none.
    search (drawer, "");
    clickItem (drawer.moodList, "Happy");
    EXPECT_FALSE (drawer.filtered.empty());
    EXPECT_FALSE (drawer.filtered.front()->isUsers());
}

// Both actions are checked twice: in the drawer's list, and by reading the file back through a
// separate UserLibraryFile.
TEST_F (LibraryDrawerUserLibraryTest, RenameAndDeleteFromTheRow)
{
    buildStrip();
    open();
    saveAs ("Old name");
    selectGenre ("My progressions");

    auto* row = rowAt (drawer, 0);
    ASSERT_NE (row, nullptr);
    MouseEvents (*row).click (row->renameArea().getCentre());
    ASSERT_TRUE (drawer.prompt.isVisible());
    EXPECT_EQ (drawer.prompt.nameField.getText(), "Old name");
    // The name holds a four-byte UTF-8 character, which must come through the text field, the row
    // and the file unchanged.
    drawer.prompt.nameField.setText (juce::String (juce::CharPointer_UTF8 ("New \xf0\x9f\x8e\xb9 name")), true);
    press (drawer.prompt.nameField, juce::KeyPress::returnKey);
    ASSERT_EQ (drawer.filtered.size(), 1u);
    EXPECT_EQ (drawer.filtered[0]->name, "New \xf0\x9f\x8e\xb9 name");
    EXPECT_EQ (cb::UserLibraryFile (file).entries()[0].name, "New \xf0\x9f\x8e\xb9 name");

    // DELETE asks once: the first click arms it, a click after the mouse left starts over.
    row = rowAt (drawer, 0);
    MouseEvents (*row).click (row->deleteArea().getCentre());
    EXPECT_EQ (drawer.filtered.size(), 1u);
    // Leaving the row disarms DELETE. The next click therefore only arms it again, and the one
    // after that deletes.
    MouseEvents (*row).exit ({ -5.0f, -5.0f });
    MouseEvents (*row).click (row->deleteArea().getCentre());
    EXPECT_EQ (drawer.filtered.size(), 1u);
    MouseEvents (*row).click (row->deleteArea().getCentre());
    EXPECT_TRUE (drawer.filtered.empty());
    EXPECT_TRUE (cb::UserLibraryFile (file).entries().empty());
}

TEST_F (LibraryDrawerUserLibraryTest, BuiltInRowsHaveNoRenameOrDelete)
{
    open();
    auto& row = showOnly (drawer, entryWithId ("pop-001"));
    const auto stepsBefore = processor.history.undoableSteps();
    // The row can still work out where DELETE would be. On a built-in entry that spot has no
    // action of its own.
    MouseEvents (row).click (row.deleteArea().getCentre());
    // The click loads it, as anywhere else on a built-in row.
    EXPECT_EQ (processor.history.undoableSteps(), stepsBefore + 1);
    EXPECT_FALSE (drawer.prompt.isVisible());
}

TEST_F (LibraryDrawerUserLibraryTest, ADamagedFileIsReportedAndTheBuiltInLibraryStillLoads)
{
    file.getParentDirectory().createDirectory();
    // JSON cut off in the middle of the first entry, so the file as a whole cannot be parsed.
    ASSERT_TRUE (file.replaceWithText ("[{\"id\": \"my-1\""));
    // The fixture looked at this path before the file existed; calling useFile again makes the
    // drawer read the damaged text.
    drawer.userActions().useFile (file);
    open();

    EXPECT_TRUE (drawer.statusLine.text().contains ("could not be read")) << drawer.statusLine.text();
    EXPECT_EQ (drawer.filtered.size(), 220u);
    EXPECT_LT (drawer.listBox.getBottom(), drawer.panel.getHeight() - 16); // room for the line
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.damaged-*.json").size(), 1);
}

TEST_F (LibraryDrawerUserLibraryTest, ASaveThatCannotBeWrittenIsReportedAndKeepsThePromptOpen)
{
    // A file where the folder should be: nothing can be written.
    folder.createDirectory();
    // The path that should be the progressions folder becomes a plain file, so no file can be
    // created beneath it.
    ASSERT_TRUE (file.getParentDirectory().replaceWithText ("in the way"));
    buildStrip();
    open();
    saveAs ("Will it stay?");

    // The prompt keeps the typed name, so the user can try again without retyping, and the strip
    // itself is untouched.
    EXPECT_TRUE (drawer.prompt.isVisible());
    EXPECT_TRUE (drawer.prompt.error.isNotEmpty());
    EXPECT_EQ (drawer.prompt.nameField.getText(), "Will it stay?");
    EXPECT_TRUE (drawer.statusLine.text().isNotEmpty());
    EXPECT_EQ (processor.strip, builtStrip());
}

TEST_F (LibraryDrawerUserLibraryTest, ExportWritesTheDragFileWhereTheUserChooses)
{
    buildStrip();
    // Must match the 96.0 passed to exportMidi below, or the two files would differ in tempo.
    processor.hostBpm = 96.0;
    open();

    juce::File suggested;
    const auto target = folder.getChildFile ("chosen").getChildFile ("mine.mid");
    target.getParentDirectory().createDirectory();
    // Stands in for the file dialog: it notes the offered file and answers at once. Capturing
    // locals by reference works because the callback runs inside onClick(), while they still
    // exist.
    drawer.userActions().chooseExportFile = [&] (const juce::File& offered, std::function<void (const juce::File&)> chosen)
    {
        suggested = offered;
        chosen (target);
    };
    drawer.exportButton.onClick();

    EXPECT_EQ (suggested.getFileName(), drawer.userActions().exportFileName());
    // In D the offsets 0, 5 and 10 give D, G and C. The slash of G9/B becomes an underscore, since
    // a file name cannot hold a slash.
    EXPECT_EQ (suggested.getFileName(), "Dm7-G9_B-Csus4.mid");
    // The expected bytes come from exporting the same strip directly into another folder, so
    // EXPORT is held to the same output as the drag.
    const auto dragFile = cb::exportMidi (processor.strip, processor.paramValues(), processor.seed, cb::ExportTarget::strip(),
                                          96.0, folder.getChildFile ("drag"));
    ASSERT_TRUE (dragFile.has_value());
    EXPECT_EQ (drawer.statusLine.text(), "Exported to " + target.getFullPathName());
    juce::MemoryBlock exported, dragged;
    ASSERT_TRUE (target.loadFileAsData (exported));
    ASSERT_TRUE (dragFile->loadFileAsData (dragged));
    // Two empty files would also compare equal, so the size is checked first.
    EXPECT_GT (exported.getSize(), 0u);
    EXPECT_EQ (exported, dragged);
}

// EXPORT's name is plain ASCII, as every host and file system takes it, and
// the status line says where the file went.
TEST_F (LibraryDrawerUserLibraryTest, ExportOffersAPlainNameAndSaysWhereTheFileWent)
{
    // In A major: Bm9, E7b9, F#7b9, G#dim, Bm7b5 and G/B, at COMPLEXITY 0.
    setParameter (processor, "root", 9.0f);
    setParameter (processor, "scale", 0.0f);
    setParameter (processor, "complexity", 0.0f);
    cb::Strip strip;
    // Offsets count from A (9): 2 gives B, 7 gives E, 9 gives F#, 11 gives G#. The last chord has
    // root 9 + 10 = 19, which is G, over bass 9 + 2 = 11, B.
    for (const auto& chord : { cb::RelChord { 2, cb::Quality::Minor9, -1, "ii" }, cb::RelChord { 7, cb::Quality::SevenFlat9, -1, "V" },
                               cb::RelChord { 9, cb::Quality::SevenFlat9, -1, "VI" }, cb::RelChord { 11, cb::Quality::Diminished, -1, "vii\xc2\xb0" },
                               cb::RelChord { 2, cb::Quality::HalfDiminished7, -1, "ii" }, cb::RelChord { 10, cb::Quality::Major, 2, "bVII" } })
    {
        cb::StripSlot slot;
        slot.chord = chord;
        strip.add (slot);
    }
    processor.history.editStrip (strip);
    processor.changeBroadcaster.dispatchPendingMessages();
    open();

    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.getChildFile ("Music").createDirectory().wasOk());
    // HOME points into the test's folder, so the status line's shortening to "~" can be checked
    // without the real home directory.
    const testing_support::ScopedEnvironment homeVariable ("HOME", home.getFullPathName().toStdString());
    // One target lies outside HOME and is shown with its full path; the other lies inside and is
    // shown from "~".
    const std::pair<juce::File, juce::String> targets[] {
        { folder.getChildFile ("out.mid"), folder.getChildFile ("out.mid").getFullPathName() },
        { home.getChildFile ("Music").getChildFile ("F#7b9 take.mid"), "~/Music/F#7b9 take.mid" },
    };
    for (const auto& [chosenFile, shown] : targets)
    {
        const auto target = chosenFile; // a lambda may not capture a structured binding
        juce::File suggested;
        drawer.userActions().chooseExportFile = [&] (const juce::File& offered, std::function<void (const juce::File&)> chosen)
        {
            suggested = offered;
            chosen (target);
        };
        drawer.exportButton.onClick();

        EXPECT_EQ (suggested.getFileName(), "Bm9-E7b9-F#7b9-G#dim-Bm7b5-G_B.mid");
        EXPECT_TRUE (target.existsAsFile());
        EXPECT_EQ (drawer.statusLine.text(), "Exported to " + shown);
    }
}

// After SAVE the saved row is in view, highlighted, and the status line says
// so; a search or filter that would hide it is cleared.
TEST_F (LibraryDrawerUserLibraryTest, SaveShowsTheSavedRowEvenWithASearchActive)
{
    buildStrip();
    open();

    struct Case
    {
        const char* what;
        std::function<void()> before;
        const char* name;
        bool cleared;
    };
    // The cases share one drawer and run in order, so each starts from the filters the previous
    // one left. The third can click Jazz and Dark to select them because nothing is selected by
    // then.
    const std::vector<Case> cases {
        { "no filter", [] {}, "Plain", false },
        { "a search that hides it", [&] { search (drawer, "Starlight"); }, "Evening", true },
        { "a genre and a mood that hide it", [&] { selectGenre ("Jazz"); clickItem (drawer.moodList, "Dark"); }, "Night", true },
        { "the user's own genre, which shows it", [&] { selectGenre ("My progressions"); }, "Mine", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.before();
        // Read after the case has set its filters and before the save, to show that a save which
        // clears nothing leaves the genre as it was.
        const auto genre = drawer.genreList.selectedText();
        saveAs (c.name);

        ASSERT_FALSE (drawer.prompt.isVisible());
        const auto row = drawer.listBox.getSelectedRow();
        // With no selection the row is -1, which would turn into a huge index in the size_t casts
        // below.
        ASSERT_GE (row, 0);
        ASSERT_LT (row, (int) drawer.filtered.size());
        EXPECT_EQ (drawer.filtered[(size_t) row]->name, c.name);
        EXPECT_TRUE (drawer.filtered[(size_t) row]->isUsers());
        EXPECT_EQ (drawer.statusLine.text(), juce::String ("Saved \"") + c.name + "\" to My progressions"
                                      + (c.cleared ? ", filters cleared to show it." : "."));
        if (c.cleared)
        {
            EXPECT_TRUE (drawer.searchBox.isEmpty());
            EXPECT_EQ (drawer.genreList.selected, -1);
            EXPECT_EQ (drawer.moodList.selected, -1);
        }
        else
        {
            EXPECT_EQ (drawer.genreList.selectedText(), genre);
        }
    }
}

// One unreadable entry must not cost the user the others, nor be lost itself when the file is next
// written.
TEST_F (LibraryDrawerUserLibraryTest, EntriesThisVersionCannotReadAreNamedAndKeptWhileTheRestShowUnderMyProgressions)
{
    const auto readable = cb::UserLibrary::entryFromStrip (builtStrip(), "my-1", "Readable", 2, cb::Scale::Dorian);
    const juce::String newer (R"({"id": "my-2", "name": "From a newer version", "genre": "My progressions", "scale": "Ryukyu", "chords": [{"r": "I", "q": "maj"}]})");
    // Its genre says Pop, but it comes from the user's file, so it belongs under "My
    // progressions".
    const juce::String handEdited (R"({"id": "my-3", "name": "Hand edited", "genre": "Pop", "scale": "Major", "chords": [{"r": "I", "q": "maj"}, {"r": "V", "q": "7"}]})");
    file.getParentDirectory().createDirectory();
    // The two raw entries are spliced in before the closing bracket of the list that toJson
    // writes.
    ASSERT_TRUE (file.replaceWithText (cb::UserLibrary::toJson ({ readable }).replace ("\n]", ",\n  " + newer + ",\n  " + handEdited + "\n]")));
    drawer.userActions().useFile (file);
    open();

    // The name first: the line under the list may be cut short.
    EXPECT_TRUE (drawer.statusLine.text().startsWith ("\"From a newer version\" (unknown scale \"Ryukyu\") could not be read")) << drawer.statusLine.text();
    // The file is valid JSON with one entry it cannot use, so it is not set aside as damaged.
    EXPECT_TRUE (damagedFilesIn (file.getParentDirectory()).isEmpty());

    selectGenre ("My progressions");
    ASSERT_EQ (drawer.filtered.size(), 2u);
    EXPECT_EQ (drawer.filtered[0]->name, "Readable");
    EXPECT_EQ (drawer.filtered[1]->name, "Hand edited");
    // The user's rows come before the built-in ones, so if "Hand edited" were listed under Pop it
    // would be at the front.
    selectGenre ("Pop");
    EXPECT_FALSE (drawer.filtered.front()->isUsers());

    // Deleting from the rows keeps the entry it could not read, as it stands.
    selectGenre ("My progressions");
    // The first click arms DELETE and the second deletes "Readable".
    for (int click = 0; click < 2; ++click)
    {
        auto* row = rowAt (drawer, 0);
        ASSERT_NE (row, nullptr);
        MouseEvents (*row).click (row->deleteArea().getCentre());
    }
    ASSERT_EQ (drawer.filtered.size(), 1u);
    EXPECT_EQ (drawer.filtered[0]->name, "Hand edited");
    // The text is compared exactly as it was written, so rewriting the file may not reformat or
    // drop the unread entry.
    EXPECT_TRUE (file.loadFileAsString().contains (newer));
    EXPECT_TRUE (drawer.statusLine.text().contains ("From a newer version")) << drawer.statusLine.text();
}

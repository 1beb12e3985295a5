/*
 * Drives the library drawer through a real editor and checks filtering, row texts, click handling,
 * and opening and closing. Most tests change an input (a filter click, search text, a processor
 * parameter or the LIBRARY button), let any posted messages arrive, and then read the drawer's
 * state directly. Time moves on when a test calls run, so an animated value read before that call
 * is still at its starting point. Processor, editor, drawer and clock belong to the fixture, which
 * googletest builds anew for each test.
 */
#include "tests/ui/library/LibraryDrawerTestSupport.h"

#include "library/Strip.h"
#include "support/LibrarySearchCases.h"
#include "support/WholeChords.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/library/LibraryDrawerOpening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace library_drawer_test;

namespace
{
// The bytes c2 b7 are UTF-8 for a middle dot. They go through CharPointer_UTF8 because
// juce::String's plain const char* constructor expects ASCII.
const juce::String dot { juce::CharPointer_UTF8 (" \xc2\xb7 ") };

// Any literal here with bytes above 127 (dashes, curly quotes, sharps and flats) has to pass
// through this; plain ASCII text can go to juce::String directly.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

/** The drawer inside a real editor, opened and closed through the editor's
    LIBRARY button, as a user does. */
class LibraryDrawerTest : public DrawerInEditor
{
protected:
    // The synchronous notification runs the button's handlers before this returns, so a test can
    // look at the drawer on the next line without delivering messages or running a frame.
    void clickLibrary (bool on) { editor->header.libraryButton.setToggleState (on, juce::sendNotificationSync); }

    // Runs a full second of frames so that the opening animation has settled. Tests about the
    // opening itself call clickLibrary and step the clock on their own.
    void open()
    {
        clickLibrary (true);
        run (1.0);
    }

    // Keeps the order of drawer.filtered, so comparing the result with an expected list checks the
    // order as well as the content.
    std::vector<std::string> filteredIds() const
    {
        std::vector<std::string> ids;
        for (const auto* entry : drawer.filtered)
            ids.push_back (entry->id);
        return ids;
    }

    // Looks in the filter result, not at the rows on screen, so an entry counts even when it is
    // scrolled out of view or the drawer is closed.
    bool lists (const std::string& id) const
    {
        const auto ids = filteredIds();
        return std::find (ids.begin(), ids.end(), id) != ids.end();
    }

    /** Whether a click at the editor point lands in the drawer. */
    bool drawerTakesClickAt (juce::Point<int> p) const
    {
        // getComponentAt returns the deepest component under the point, often a child of the
        // drawer such as a list or a button. isParentOf covers descendants at any depth and is
        // false for null.
        const auto* hit = editor->getComponentAt (p);
        return hit == &drawer || drawer.isParentOf (hit);
    }
};
} // namespace

// ---- filtering and the count line ------------------------------------------------------------

TEST_F (LibraryDrawerTest, StartsWithTheWholeLibrary)
{
    // A fatal assertion, because front() and back() below are undefined on an empty vector.
    ASSERT_EQ (drawer.filtered.size(), 220u);
    EXPECT_EQ (drawer.getNumRows(), 220);
    EXPECT_EQ (drawer.filtered.front()->id, "vantor-001");
    EXPECT_EQ (drawer.filtered.back()->id, "rock-025");
    EXPECT_EQ (drawer.countText(), "All progressions" + dot + "220");
    // `to` is the text the line ends up showing; it has to agree with a freshly built count text
    // from the start, before any filter has been touched.
    EXPECT_EQ (drawer.countLine.to, drawer.countText());
    EXPECT_EQ (drawer.emptyAmount.target, 0.0f);

    // Joining the items checks their order along with their names. The order matters to clicks,
    // since itemCentre turns an item's index into a y position.
    EXPECT_EQ (drawer.genreList.items.joinIntoString (","),
               "My progressions,Vantor Pack,Pop,Hip-Hop/Trap,Lo-Fi,R&B/Neo-Soul,House/EDM,Cinematic,Jazz,Rock/Indie");
    EXPECT_EQ (drawer.moodList.items.joinIntoString (","), "Happy,Melancholic,Dark,Dreamy,Epic,Romantic,Tense,Chill");
}

// Sets the selections and the text directly and calls refilter itself, so this covers the
// combining of filters alone. Clicks and typing have tests of their own below.
TEST_F (LibraryDrawerTest, FiltersAndSearchCombine)
{
    struct Case
    {
        const char* genre;
        const char* mood;
        const char* query;
        size_t count;
        // The query is quoted trimmed but with its case kept, while matching ignores case: "
        // GoLdEn\t " reads as “GoLdEn” and finds the same four entries as "golden".
        const char* countLine;
        std::vector<std::string> someIds; // listed
    };
    // Counts from the library's documented content: 25 per genre, 55 Happy
    // entries, 13 of them Pop; four names contain "Golden".
    const Case cases[] {
        { "", "", "", 220, "All progressions \xc2\xb7 220", { "vantor-001", "rock-025" } },
        { "Pop", "", "", 25, "Pop \xc2\xb7 25", { "pop-001", "pop-025" } },
        { "", "Happy", "", 55, "Happy \xc2\xb7 55", { "pop-001" } },
        { "Pop", "Happy", "", 13, "Pop \xc2\xb7 Happy \xc2\xb7 13", { "pop-001" } },
        { "", "", "golden", 4, "\xe2\x80\x9cgolden\xe2\x80\x9d \xc2\xb7 4", { "pop-001", "hiphop-009", "rnb-008", "house-024" } },
        { "", "", "  GoLdEn\t ", 4, "\xe2\x80\x9cGoLdEn\xe2\x80\x9d \xc2\xb7 4", { "pop-001", "hiphop-009", "rnb-008", "house-024" } },
        { "Pop", "", "golden", 1, "Pop \xc2\xb7 \xe2\x80\x9cgolden\xe2\x80\x9d \xc2\xb7 1", { "pop-001" } },
        { "Pop", "Happy", "Golden", 1, "Pop \xc2\xb7 Happy \xc2\xb7 \xe2\x80\x9cGolden\xe2\x80\x9d \xc2\xb7 1", { "pop-001" } },
        { "", "Dark", "golden", 0, "Dark \xc2\xb7 \xe2\x80\x9cgolden\xe2\x80\x9d \xc2\xb7 0", {} },
        { "", "", "zzzz", 0, "\xe2\x80\x9czzzz\xe2\x80\x9d \xc2\xb7 0", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.genre) + "/" + c.mood + "/" + c.query);
        // indexOf gives -1 for a name that is not in the list, which is also the value for
        // "nothing selected". A case without a genre or mood therefore clears the choice of the
        // case before it.
        drawer.genreList.selected = drawer.genreList.items.indexOf (c.genre);
        drawer.moodList.selected = drawer.moodList.items.indexOf (c.mood);
        // With false, setText sends no text-change message, so the explicit refilter has to
        // follow; without it the checks would see the previous case's result.
        drawer.searchBox.setText (utf8 (c.query), false);
        drawer.refilter (true);

        EXPECT_EQ (drawer.filtered.size(), c.count);
        EXPECT_EQ (drawer.getNumRows(), (int) c.count);
        EXPECT_EQ (drawer.countText(), utf8 (c.countLine));
        EXPECT_EQ (drawer.countLine.to, utf8 (c.countLine));
        // The target changes with the refilter, while the value moves towards it frame by frame.
        // No frame runs in this loop, so the target is what can be checked.
        EXPECT_EQ (drawer.emptyAmount.target, c.count == 0 ? 1.0f : 0.0f);
        for (const auto& id : c.someIds)
            EXPECT_TRUE (lists (id)) << id;
        for (const auto* entry : drawer.filtered)
        {
            // A first character of 0 means the case leaves this filter out, and then entries of
            // every genre are allowed.
            if (*c.genre != 0)
            {
                EXPECT_EQ (entry->genre, c.genre);
            }
            if (*c.mood != 0)
            {
                EXPECT_NE (std::find (entry->moods.begin(), entry->moods.end(), c.mood), entry->moods.end()) << entry->id;
            }
        }
        // The elements are pointers, so this compares addresses. Rising addresses mean library
        // order as long as the entries lie in one contiguous array.
        EXPECT_TRUE (std::is_sorted (drawer.filtered.begin(), drawer.filtered.end())) << "library order";
    }
}

TEST_F (LibraryDrawerTest, FilterClicksSelectAndASecondClickClears)
{
    clickItem (drawer.genreList, "Pop");
    clickItem (drawer.moodList, "Happy");
    EXPECT_EQ (drawer.filtered.size(), 13u);
    EXPECT_EQ (drawer.countLine.to, "Pop" + dot + "Happy" + dot + "13");

    clickItem (drawer.genreList, "Pop");
    EXPECT_EQ (drawer.genreList.selected, -1);
    // Clearing Pop must leave the mood filter alone: the 13 entries that are both Pop and Happy
    // grow to all 55 Happy ones.
    EXPECT_EQ (drawer.filtered.size(), 55u);
    EXPECT_EQ (drawer.countLine.to, "Happy" + dot + "55");

    // Another genre replaces the selection; the title and a drag select nothing.
    clickItem (drawer.genreList, "Jazz");
    clickItem (drawer.genreList, "Lo-Fi");
    EXPECT_EQ (drawer.genreList.selectedText(), "Lo-Fi");
    // Lo-Fi stays selected during both gestures, so a stray pick or a toggle would show. The drag
    // goes from y 33 to y 60, 27 px, well beyond the 4 px at which JUCE calls a movement a drag.
    MouseEvents m (drawer.genreList);
    m.click ({ 40.0f, 10.0f });
    m.dragTo ({ 40.0f, 33.0f }, { 40.0f, 60.0f });
    EXPECT_EQ (drawer.genreList.selectedText(), "Lo-Fi");
}

TEST_F (LibraryDrawerTest, TypingInTheSearchBoxRefilters)
{
    // The third argument is the text character; the text editor inserts that one, so a key press
    // with the key code alone would type nothing.
    for (const auto c : juce::String ("DUSTY"))
        drawer.searchBox.keyPressed (juce::KeyPress (c, {}, c));
    // The text editor posts its change callback instead of calling it at once. Until the message
    // is delivered, the drawer still lists the whole library.
    deliverMessages();
    ASSERT_EQ (drawer.filtered.size(), 1u);
    EXPECT_EQ (drawer.filtered.front()->id, "lofi-003");
    // The literal is split around DUSTY because a hex escape takes every hex digit that follows:
    // in "\x9cDUSTY" the D would become part of the escape. The flats written before a 7 further
    // down are split for the same reason.
    EXPECT_EQ (drawer.countLine.to, utf8 ("\xe2\x80\x9c" "DUSTY" "\xe2\x80\x9d") + dot + "1");
}

// `vantor-chords list --search` runs the same table: what the CLI finds,
// the drawer finds, numerals with their case and all.
TEST_F (LibraryDrawerTest, SearchFindsWhatTheCommandLineFinds)
{
    open();
    // Chord names depend on the key, so results for chord queries can be compared only at a known
    // root. Roots count semitones up from C, which makes 9 the key of A.
    ASSERT_EQ (processor.paramValues().root, 9);
    for (const auto& c : testing_support::librarySearchCases())
    {
        SCOPED_TRACE (c.query);
        search (drawer, utf8 (c.query));
        EXPECT_EQ (drawer.filtered.size(), c.count);
        // Some cases fix just the number of matches; where ids are given, they must match in
        // library order too.
        if (c.ids.has_value())
        {
            EXPECT_EQ (filteredIds(), *c.ids);
        }
    }
}

// The drawer stays closed throughout: its result has to follow the key even while it is hidden.
TEST_F (LibraryDrawerTest, ChordSearchFollowsTheKey)
{
    // Nebula Drift is I maj9, bVI maj7, IV maj9, iv m6 in a major key:
    // Amaj9 Fmaj7 Dmaj9 Dm6 in A, Cmaj9 Abmaj7 Fmaj9 Fm6 in C.
    changeParameter (processor, "root", 9.0f);
    // The iv chord lies 5 semitones above the root. In A that is 9 + 5 = 14, or 2 after wrapping
    // at 12, so the entry has Dm6; Fm6 appears once the root is 0.
    search (drawer, "fm6");
    EXPECT_FALSE (lists ("vantor-001"));

    // The drawer refilters on the processor's change message: the same text
    // starts matching in C and stops matching back in A.
    changeParameter (processor, "root", 0.0f);
    EXPECT_TRUE (lists ("vantor-001"));
    changeParameter (processor, "root", 9.0f);
    EXPECT_FALSE (lists ("vantor-001"));

    search (drawer, "DM6");
    EXPECT_TRUE (lists ("vantor-001"));
    // A plain b in the query stands for the flat sign that the rows display. The bVI chord lies 8
    // semitones up: 9 + 8 wraps to 5, F, in the key of A, and 0 + 8 is A flat in C.
    search (drawer, "Abmaj7");
    EXPECT_FALSE (lists ("vantor-001"));
    changeParameter (processor, "root", 0.0f);
    EXPECT_TRUE (lists ("vantor-001"));
}

TEST_F (LibraryDrawerTest, NothingMatchingFadesInTheEmptyText)
{
    open();
    search (drawer, "no such progression");
    EXPECT_EQ (drawer.getNumRows(), 0);
    // The list box has no component for a row past its end, so rowAt returns null here. Callers
    // that expect a row have to check for that.
    EXPECT_EQ (rowAt (drawer, 0), nullptr);
    // The search has been delivered but no frame has run since, so the fade has its target and has
    // not yet moved.
    EXPECT_EQ (drawer.emptyAmount.value, 0.0f);
    run (1.0);
    EXPECT_EQ (drawer.emptyAmount.value, 1.0f);

    search (drawer, "");
    EXPECT_EQ (drawer.getNumRows(), 220);
    run (1.0);
    EXPECT_EQ (drawer.emptyAmount.value, 0.0f);
}

TEST_F (LibraryDrawerTest, LaysOutFiltersSearchAndListInsideThePanel)
{
    // The drawer covers the editor's 900 x 416, which leaves margins of 20 px at the sides and 14
    // px above and below. The bounds after this one are relative to the panel.
    EXPECT_EQ (drawer.panel.getBounds(), juce::Rectangle<int> (20, 14, 860, 388));
    EXPECT_EQ (drawer.genreList.getBounds(), juce::Rectangle<int> (16, 16, 148, 24 + 17 * 10));
    // All eight moods show: the list reaches into the panel's bottom margin.
    EXPECT_EQ (drawer.moodList.getBounds(), juce::Rectangle<int> (16, 220, 148, 24 + 17 * 8));
    // The 32 px box and the 28 px buttons share a centre line: 16 + 16 and 18 + 14 are both 32.
    // The box ends at 197 + 260 = 457, and 8 px later the first button starts at 465.
    EXPECT_EQ (drawer.searchBox.getBounds(), juce::Rectangle<int> (197, 16, 260, 32));
    // SAVE, EXPORT and IMPORT after it, 8 px apart; the count line after them.
    EXPECT_EQ (drawer.saveButton.getBounds(), juce::Rectangle<int> (465, 18, 72, 28));
    EXPECT_EQ (drawer.exportButton.getBounds(), juce::Rectangle<int> (545, 18, 72, 28));
    EXPECT_EQ (drawer.importFlow.button.getBounds(), juce::Rectangle<int> (625, 18, 72, 28));
    EXPECT_EQ (drawer.listBox.getBounds(), juce::Rectangle<int> (197, 58, 647, 314));
    EXPECT_EQ (drawer.listBox.getRowHeight(), LibraryDrawer::rowHeight);

    // A small drawer: nothing is laid out outside the panel.
    drawer.setSize (300, 200);
    // The bottom margins are those of the full size, where the mood list ends at 220 + 160 = 380 =
    // 388 - 8 and the list box at 58 + 314 = 372 = 388 - 16.
    EXPECT_EQ (drawer.moodList.getBottom(), drawer.panel.getHeight() - 8);
    EXPECT_EQ (drawer.listBox.getBottom(), drawer.panel.getHeight() - 16);
    // Smaller than the panel's own margins: 10 - 2 * 20 would be a negative width. The panel has
    // to come out empty and the list heights must not drop below zero.
    drawer.setSize (10, 10);
    EXPECT_TRUE (drawer.panel.getBounds().isEmpty());
    EXPECT_GE (drawer.moodList.getHeight(), 0);
    EXPECT_GE (drawer.listBox.getHeight(), 0);
}

// ---- rows --------------------------------------------------------------------------------

TEST_F (LibraryDrawerTest, RowTextsReadAsTheStripWillAfterLoading)
{
    struct Case
    {
        const char* id;
        // Semitones above C: 0 is C, 3 is E flat, 4 is E and 9 is A.
        float root;
        // 0 gives triads, 1 sevenths, 2 ninths and 3 elevenths or thirteenths. An entry written
        // with richer chords keeps them at the lower levels.
        float complexity;
        const char* chords;
        const char* title;
    };
    // Numerals describe a chord's place in the key, so a title stays the same for every root and
    // complexity, and one constant serves all cases of an entry. Slash basses do not appear in it.
    const char* const stairway = "Stairway Down \xc2\xb7 I\xe2\x80\x93V\xe2\x80\x93vi\xe2\x80\x93I\xe2\x80\x93IV\xe2\x80\x93I\xe2\x80\x93ii\xe2\x80\x93V";
    const char* const nebula = "Nebula Drift \xc2\xb7 I\xe2\x80\x93\xe2\x99\xadVI\xe2\x80\x93IV\xe2\x80\x93iv";
    const char* const soulFlip = "Soul Flip \xc2\xb7 \xe2\x99\xadVI\xe2\x80\x93\xe2\x99\xadVII\xe2\x80\x93i";
    const char* const confession = "Quiet Confession \xc2\xb7 vi\xe2\x80\x93IV\xe2\x80\x93I\xe2\x80\x93V";
    const Case cases[] {
        // Triads as written: slash chords.
        { "pop-008", 0.0f, 0.0f, "C \xe2\x80\x93 G/B \xe2\x80\x93 Am \xe2\x80\x93 C/G \xe2\x80\x93 F \xe2\x80\x93 C/E \xe2\x80\x93 Dm \xe2\x80\x93 G", stairway },
        { "pop-008", 9.0f, 0.0f,
          "A \xe2\x80\x93 E/G\xe2\x99\xaf \xe2\x80\x93 F\xe2\x99\xafm \xe2\x80\x93 A/E \xe2\x80\x93 D \xe2\x80\x93 A/C\xe2\x99\xaf \xe2\x80\x93 Bm \xe2\x80\x93 E", stairway },
        // Sevenths keep the slash basses.
        { "pop-008", 0.0f, 1.0f,
          "Cmaj7 \xe2\x80\x93 G7/B \xe2\x80\x93 Am7 \xe2\x80\x93 Cmaj7/G \xe2\x80\x93 Fmaj7 \xe2\x80\x93 Cmaj7/E \xe2\x80\x93 Dm7 \xe2\x80\x93 G7", stairway },
        // Borrowed chords (bVI and iv in a major key), written with extensions
        // that the lower levels keep.
        { "vantor-001", 0.0f, 0.0f, "Cmaj9 \xe2\x80\x93 A\xe2\x99\xadmaj7 \xe2\x80\x93 Fmaj9 \xe2\x80\x93 Fm6", nebula },
        { "vantor-001", 9.0f, 0.0f, "Amaj9 \xe2\x80\x93 Fmaj7 \xe2\x80\x93 Dmaj9 \xe2\x80\x93 Dm6", nebula },
        { "vantor-001", 9.0f, 1.0f, "Amaj9 \xe2\x80\x93 Fmaj7 \xe2\x80\x93 Dmaj9 \xe2\x80\x93 Dm6", nebula },
        // A minor-key entry.
        { "hiphop-023", 0.0f, 0.0f, "A\xe2\x99\xadmaj7 \xe2\x80\x93 B\xe2\x99\xad" "7 \xe2\x80\x93 Cm7", soulFlip },
        { "hiphop-023", 9.0f, 0.0f, "Fmaj7 \xe2\x80\x93 G7 \xe2\x80\x93 Am7", soulFlip },
        { "hiphop-023", 9.0f, 2.0f, "Fmaj9 \xe2\x80\x93 G9 \xe2\x80\x93 Am9", soulFlip },
        // Every level on one entry.
        { "pop-020", 4.0f, 0.0f, "C\xe2\x99\xafm \xe2\x80\x93 A \xe2\x80\x93 E \xe2\x80\x93 B", confession },
        { "pop-020", 4.0f, 1.0f, "C\xe2\x99\xafm7 \xe2\x80\x93 Amaj7 \xe2\x80\x93 Emaj7 \xe2\x80\x93 B7", confession },
        { "pop-020", 4.0f, 2.0f, "C\xe2\x99\xafm9 \xe2\x80\x93 Amaj9 \xe2\x80\x93 Emaj9 \xe2\x80\x93 B9", confession },
        { "pop-020", 4.0f, 3.0f, "C\xe2\x99\xafm11 \xe2\x80\x93 Amaj13 \xe2\x80\x93 Emaj13 \xe2\x80\x93 B13", confession },
        { "pop-020", 3.0f, 1.0f, "Cm7 \xe2\x80\x93 A\xe2\x99\xadmaj7 \xe2\x80\x93 E\xe2\x99\xadmaj7 \xe2\x80\x93 B\xe2\x99\xad" "7", confession },
    };

    open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " in " + juce::String (c.root) + " at complexity " + juce::String (c.complexity));
        changeParameter (processor, "root", c.root);
        changeParameter (processor, "complexity", c.complexity);
        // The parameters are set first so that the row is read with this case's names. showOnly
        // searches by the entry's name, which finds it in any key, where a chord query would not.
        auto& row = showOnly (drawer, entryWithId (c.id));
        EXPECT_EQ (row.chordsLine.to, utf8 (c.chords));
        EXPECT_EQ (row.titleLine.to, utf8 (c.title));

        // What the row reads is what the strip shows once it is loaded.
        MouseEvents (row).click (loadArea);
        // Delivers the change message that loading sends, so that the strip's label is up to date.
        // The row is read again afterwards because the same message must not alter its text.
        processor.changeBroadcaster.dispatchPendingMessages();
        EXPECT_EQ (editor->strip.stripLabel(), utf8 (c.chords));
        EXPECT_EQ (row.chordsLine.to, utf8 (c.chords));
    }
}

TEST_F (LibraryDrawerTest, ChordSearchFindsTheNamesTheComplexityGives)
{
    // Quiet Confession, vi IV I V in E major, by level:
    // C#m A E B, C#m7 Amaj7 Emaj7 B7, C#m9 Amaj9 Emaj9 B9, C#m11 Amaj13 Emaj13 B13.
    struct Case
    {
        const char* query;
        float complexity;
        bool found;
    };
    // Part of a chord name is enough for a match: C#m still finds C♯m11 at level 3. The rest must
    // agree, so c#m7 misses C♯m9 at level 2. A word from the title matches whatever the level.
    const Case cases[] {
        { "c#m", 0.0f, true },   { "C#m", 3.0f, true },    { "Emaj7", 0.0f, false },
        { "Emaj7", 1.0f, true }, { "emaj7", 2.0f, false }, { "C#M7", 1.0f, true },
        { "c#m7", 2.0f, false }, { "Emaj9", 2.0f, true },  { "B9", 1.0f, false },
        { "B13", 2.0f, false },  { "B13", 3.0f, true },    { "amaj13", 3.0f, true },
        { "quiet", 3.0f, true },
    };

    // Root 4 is E. The vi chord is 9 semitones up, 4 + 9 = 13, which wraps to 1: C sharp.
    changeParameter (processor, "root", 4.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.query) + " at complexity " + juce::String (c.complexity));
        // Emaj7 comes twice in a row, first at level 0 and then at level 1. The text in the box
        // does not change between them, so the second match depends on the refilter that the new
        // complexity triggers.
        changeParameter (processor, "complexity", c.complexity);
        search (drawer, c.query);
        EXPECT_EQ (lists ("pop-020"), c.found);
    }
}

TEST_F (LibraryDrawerTest, AComplexityChangeRenamesTheOpenRowsAndRefilters)
{
    changeParameter (processor, "root", 4.0f);
    changeParameter (processor, "complexity", 1.0f);
    open();
    search (drawer, "Emaj7");
    ASSERT_TRUE (lists ("pop-020"));

    // Ninths: the search no longer matches.
    changeParameter (processor, "complexity", 2.0f);
    EXPECT_FALSE (lists ("pop-020"));

    // Under a search that keeps the entry, its row cross-fades to the new names.
    search (drawer, "Quiet Confession");
    // The pointer is kept to check below that the same component goes on showing the entry; a new
    // one would have no old text to fade from.
    auto* row = rowAt (drawer, 0);
    ASSERT_NE (row, nullptr);
    ASSERT_EQ (row->entry, &entryWithId ("pop-020"));
    EXPECT_EQ (row->chordsLine.to, utf8 ("C\xe2\x99\xafm9 \xe2\x80\x93 Amaj9 \xe2\x80\x93 Emaj9 \xe2\x80\x93 B9"));
    run (1.0);
    changeParameter (processor, "complexity", 0.0f);
    EXPECT_EQ (rowAt (drawer, 0), row);
    EXPECT_EQ (row->chordsLine.from, utf8 ("C\xe2\x99\xafm9 \xe2\x80\x93 Amaj9 \xe2\x80\x93 Emaj9 \xe2\x80\x93 B9"));
    EXPECT_EQ (row->chordsLine.to, utf8 ("C\xe2\x99\xafm \xe2\x80\x93 A \xe2\x80\x93 E \xe2\x80\x93 B"));
    // A mix of 0 shows `from` alone and 1 shows `to` alone. No frame has run since the change, so
    // the old names are still fully visible.
    EXPECT_EQ (row->chordsLine.mix.value, 0.0f);

    // Back to sevenths: the chord search finds it again.
    changeParameter (processor, "complexity", 1.0f);
    search (drawer, "Emaj7");
    EXPECT_TRUE (lists ("pop-020"));
    changeParameter (processor, "complexity", 3.0f);
    EXPECT_FALSE (lists ("pop-020"));
}

TEST_F (LibraryDrawerTest, ANewResultFadesRowsInTheSameResultCrossFadesTexts)
{
    open();
    clickItem (drawer.genreList, "Pop");
    auto* first = rowAt (drawer, 0);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->entry->id, "pop-001");
    // The click has already produced the new result, but the row waits for frames to fade in, so
    // both its progress and its alpha are 0.
    EXPECT_EQ (first->appear.value, 0.0f);
    EXPECT_EQ (first->getAlpha(), 0.0f);
    EXPECT_EQ (first->chordsLine.mix.value, 1.0f) << "a new entry shows its text at once";
    run (1.0);
    EXPECT_EQ (first->appear.value, 1.0f);
    EXPECT_EQ (first->getAlpha(), 1.0f);

    // A key change keeps the result: no fade-in, the texts cross-fade.
    const auto generation = drawer.filterGeneration;
    const auto before = first->chordsLine.to;
    // Root 2 is D, so the entry's I, V, vi and IV become D, A, Bm and G.
    changeParameter (processor, "root", 2.0f);
    EXPECT_EQ (drawer.filterGeneration, generation);
    EXPECT_EQ (rowAt (drawer, 0), first);
    EXPECT_EQ (first->appear.value, 1.0f);
    EXPECT_EQ (first->chordsLine.from, before);
    EXPECT_EQ (first->chordsLine.to, utf8 ("Dmaj7 \xe2\x80\x93 A7 \xe2\x80\x93 Bm7 \xe2\x80\x93 Gmaj7")) << "at the default complexity";
    EXPECT_EQ (first->chordsLine.mix.value, 0.0f);
    run (1.0);
    EXPECT_EQ (first->chordsLine.mix.value, 1.0f);

    // Scrolling shows other entries of the same result without a fade.
    drawer.listBox.scrollToEnsureRowIsOnscreen (20);
    auto* scrolled = rowAt (drawer, 20);
    ASSERT_NE (scrolled, nullptr);
    // Rows count from 0 and ids from 1, so row 20 of the unfiltered Pop list holds pop-021.
    EXPECT_EQ (scrolled->entry->id, "pop-021");
    EXPECT_EQ (scrolled->appear.value, 1.0f);

    // A filter that changes the result fades in again.
    clickItem (drawer.moodList, "Happy");
    // Row 0 is pop-001 again, since that entry is both Pop and Happy. It fades in all the same:
    // what counts is that the result went from 25 entries to 13, not whether this row's entry
    // changed.
    EXPECT_EQ (rowAt (drawer, 0)->appear.value, 0.0f);
}

TEST_F (LibraryDrawerTest, LoadedRowIsMarkedUntilTheStripIsEdited)
{
    open();
    const auto& entry = entryWithId ("pop-008");
    auto& row = showOnly (drawer, entry);
    MouseEvents (row).click (loadArea);
    // The mark is a pointer into the library and is set during the click itself, before any
    // message is delivered.
    EXPECT_EQ (drawer.loadedEntry, &entry);
    processor.changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (drawer.loadedEntry, &entry) << "the load's own change message keeps the mark";
    run (1.0);
    EXPECT_EQ (row.loaded.value, 1.0f);

    // Edits the strip behind the interface and announces it with stripChanged. pop_back needs a
    // strip that is not empty, which the load above provides. The mark goes once the change
    // message reaches the drawer.
    processor.strip.slots.pop_back();
    processor.stripChanged();
    processor.changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (drawer.loadedEntry, nullptr);
    run (1.0);
    EXPECT_EQ (row.loaded.value, 0.0f);
}

// ---- clicks ------------------------------------------------------------------------------

TEST_F (LibraryDrawerTest, AReleaseWhereThePressWasActsHoweverLongItWasHeld)
{
    struct Gesture
    {
        const char* name;
        double heldSeconds;
        std::vector<juce::Point<float>> moves; // relative to the press; released at the last
        bool acts;
    };
    // JUCE flags a press as dragged after 300 ms even if the mouse stayed put, so at 0.6 s that
    // flag cannot tell a slow click from a drag. Distance has to: the tremor stays within 3 px and
    // acts, while reaching 4 px cancels. Coming back to the start does not undo that, as the last
    // gesture shows.
    const Gesture gestures[] {
        { "quick click", 0.05, {}, true },
        { "slow click", 0.6, {}, true },
        { "slow click with a tremor", 0.6, { { 2.0f, 1.0f }, { 3.0f, 0.0f } }, true },
        { "slow press moved away", 0.6, { { 4.0f, 0.0f }, { 8.0f, 0.0f } }, false },
        { "quick press moved away", 0.05, { { 8.0f, 0.0f } }, false },
        { "slow press moved away and back", 0.6, { { 8.0f, 0.0f }, { 0.0f, 0.0f } }, false },
    };

    enum class Target
    {
        rowBody,
        previewButton,
        genreItem,
        moodItem
    };
    const std::pair<Target, const char*> targets[] {
        { Target::rowBody, "row" }, { Target::previewButton, "preview button" },
        { Target::genreItem, "genre item" }, { Target::moodItem, "mood item" }
    };

    open();
    // Being both Pop and Happy, the entry stays in the result whichever filter item a gesture
    // selects.
    const auto& entry = entryWithId ("pop-001"); // Pop, Happy
    for (const auto& gesture : gestures)
    {
        for (const auto& [target, targetName] : targets)
        {
            SCOPED_TRACE (juce::String (gesture.name) + " on the " + targetName);
            // All 24 combinations share one drawer, so the traces of the previous one are removed
            // first. A genre left selected, for example, would be cleared by the next click
            // instead of chosen.
            if (drawer.previewEntry != nullptr)
                drawer.endPreview();
            drawer.loadedEntry = nullptr;
            drawer.genreList.selected = -1;
            drawer.moodList.selected = -1;
            auto& row = showOnly (drawer, entry);

            switch (target)
            {
                case Target::rowBody:
                    pressAndRelease (row, loadArea, gesture.heldSeconds, gesture.moves);
                    EXPECT_EQ (drawer.loadedEntry == &entry, gesture.acts);
                    // Row body and preview button are areas of one component, so each case also
                    // checks that the other area's action did not happen.
                    EXPECT_EQ (drawer.previewEntry, nullptr);
                    break;
                case Target::previewButton:
                    pressAndRelease (row, previewButton, gesture.heldSeconds, gesture.moves);
                    EXPECT_EQ (drawer.previewEntry == &entry, gesture.acts);
                    EXPECT_EQ (drawer.loadedEntry, nullptr);
                    break;
                case Target::genreItem:
                    pressAndRelease (drawer.genreList, itemCentre (drawer.genreList, "Pop"), gesture.heldSeconds, gesture.moves);
                    EXPECT_EQ (drawer.genreList.selectedText(), juce::String (gesture.acts ? "Pop" : ""));
                    break;
                case Target::moodItem:
                    pressAndRelease (drawer.moodList, itemCentre (drawer.moodList, "Happy"), gesture.heldSeconds, gesture.moves);
                    EXPECT_EQ (drawer.moodList.selectedText(), juce::String (gesture.acts ? "Happy" : ""));
                    break;
            }
        }
    }
}

// ---- opening and closing ------------------------------------------------------------------

TEST_F (LibraryDrawerTest, OpensWithABlurredQuarterSizeBackdropAndRisesIntoPlace)
{
    EXPECT_FALSE (drawer.isVisible());
    clickLibrary (true);
    EXPECT_TRUE (drawer.isOpen());
    EXPECT_TRUE (drawer.isVisible());
    ASSERT_TRUE (drawer.opening().backdrop().isValid());
    EXPECT_EQ (drawer.opening().backdrop().getWidth(), 900 / 4);
    EXPECT_EQ (drawer.opening().backdrop().getHeight(), 416 / 4);
    EXPECT_EQ (drawer.opening().backdrop().getFormat(), juce::Image::ARGB);

    // A single frame, to catch the opening partway.
    run (frame);
    // Alpha and offset are both derived from this amount: at 0.5 the panel would have alpha 0.25
    // and sit 12 px low. JUCE keeps a component's alpha in 8 bits, hence the tolerance of 1/255
    // below.
    const auto a = drawer.opening().amount().value;
    EXPECT_GT (a, 0.0f);
    EXPECT_LT (a, 1.0f);
    // The panel fades in on a layer of its own; the drawer draws its backdrop without one.
    EXPECT_NEAR (drawer.panel.getAlpha(), a * a, 1.0f / 255.0f);
    EXPECT_EQ (drawer.getAlpha(), 1.0f);
    // Risen by whole pixels: the buffered panel is copied, not resampled.
    EXPECT_FLOAT_EQ (drawer.panel.getTransform().getTranslationY(), std::round (24.0f * (1.0f - a)));

    run (1.0);
    EXPECT_EQ (drawer.opening().amount().value, 1.0f);
    EXPECT_EQ (drawer.panel.getAlpha(), 1.0f);
    EXPECT_TRUE (drawer.panel.getTransform().isIdentity());
    EXPECT_EQ (drawer.panel.getBounds(), juce::Rectangle<int> (20, 14, 860, 388));
}

TEST_F (LibraryDrawerTest, ClicksPassThroughTheDrawerUnlessItIsOpen)
{
    // getComponentAt finds nothing in a component that is not visible, so the editor has to be
    // shown first.
    editor->setVisible (true);
    const juce::Point<int> overThePads { 450, 150 };
    // Something must lie under the point. Otherwise the check after this one would pass simply
    // because nothing was hit.
    ASSERT_NE (editor->getComponentAt (overThePads), nullptr);
    EXPECT_FALSE (drawerTakesClickAt (overThePads));

    open();
    EXPECT_TRUE (drawerTakesClickAt (overThePads));

    // While it fades out, clicks already reach the editor again.
    clickLibrary (false);
    // No frame has run since the close, so the drawer is still on screen while it already lets
    // clicks through. Once the fade is over it is hidden and gives up its backdrop image.
    EXPECT_TRUE (drawer.isVisible());
    EXPECT_FALSE (drawerTakesClickAt (overThePads));
    run (1.0);
    EXPECT_FALSE (drawer.isVisible());
    EXPECT_FALSE (drawer.opening().backdrop().isValid());
}

// No frame runs between the two calls, so there is no visible opening to fade back from. The
// drawer still has to hide at the next frame instead of waiting for an animation.
TEST_F (LibraryDrawerTest, OpeningAndClosingWithinOneFrameLeavesItHidden)
{
    clickLibrary (true);
    clickLibrary (false);
    run (frame);
    EXPECT_FALSE (drawer.isVisible());
}

TEST_F (LibraryDrawerTest, EscapeOnTheDrawerClosesIt)
{
    open();
    // Returning false leaves the key to other components. Escape counts only without modifiers.
    EXPECT_FALSE (drawer.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (drawer.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FALSE (drawer.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_TRUE (drawer.isOpen());

    EXPECT_TRUE (drawer.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (drawer.isOpen());
    // The button's toggle state has to follow a close by keyboard, or the header would go on
    // showing the drawer as open.
    EXPECT_FALSE (editor->header.libraryButton.getToggleState());

    // Closed: Escape is someone else's.
    EXPECT_FALSE (drawer.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (LibraryDrawerTest, EscapeInTheSearchBoxClosesIt)
{
    open();
    // With the focus in the search box, the text editor receives Escape first and reports it
    // through a posted message, so the drawer closes once messages are delivered.
    drawer.searchBox.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    deliverMessages();
    EXPECT_FALSE (drawer.isOpen());
    EXPECT_FALSE (editor->header.libraryButton.getToggleState());
}

TEST_F (LibraryDrawerTest, ClosingEndsAPreview)
{
    open();
    const auto& entry = entryWithId ("pop-001");
    MouseEvents (showOnly (drawer, entry)).click (previewButton);
    ASSERT_EQ (drawer.previewEntry, &entry);
    ASSERT_TRUE (processor.engine.isPlaying());
    // The loop flag tells which sequence the engine holds: a preview plays once, the strip's own
    // sequence repeats. The check after closing relies on this difference.
    ASSERT_FALSE (processor.engine.current.load()->loop);

    clickLibrary (false);
    EXPECT_EQ (drawer.previewEntry, nullptr);
    EXPECT_FALSE (processor.engine.isPlaying());
    EXPECT_TRUE (processor.engine.current.load()->loop) << "the strip's sequence is back";
}

TEST_F (LibraryDrawerTest, TheEditorAsksTheDrawerAboutItsPreview)
{
    open();
    EXPECT_FALSE (editor->strip.isOtherPreviewActive());
    MouseEvents (showOnly (drawer, entryWithId ("pop-001"))).click (previewButton);
    EXPECT_TRUE (editor->strip.isOtherPreviewActive());

    // Calls the strip's hook directly, without starting playback. It has to end the drawer's
    // preview and put the strip's looping sequence back, leaving the engine stopped.
    editor->strip.onBeforePlay();
    EXPECT_FALSE (editor->strip.isOtherPreviewActive());
    EXPECT_FALSE (processor.engine.isPlaying());
    EXPECT_TRUE (processor.engine.current.load()->loop);
}

TEST_F (LibraryDrawerTest, NarrowRowsShowWholeChordsAndEndAfterOne)
{
    open();
    // E major at the highest level gives this entry eight chords with long names, which makes it
    // hard to fit.
    changeParameter (processor, "root", 4.0f);
    changeParameter (processor, "complexity", 3.0f);
    auto& row = showOnly (drawer, entryWithId ("pop-008"));
    const auto line = row.chordsLine.to;

    // Starts at the row's real width and narrows from there. At each width the text must end after
    // a whole chord, and the font may not go below the minimum height.
    for (const auto width : { row.getWidth(), 420, 340, 280, 250, 225 })
    {
        SCOPED_TRACE (width);
        // fittedChords is called directly after the resize, so neither painting nor a frame is
        // needed.
        row.setSize (width, row.getHeight());
        const auto fit = row.fittedChords (line);
        EXPECT_TRUE (testing_support::showsWholeChords (fit.text, line, LibraryDrawer::dash));
        EXPECT_TRUE (fit.fits);
        EXPECT_GE (fit.font.getHeight(), ChordNameFit::minimumHeight);
    }
}

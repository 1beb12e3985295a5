/*
 * Checks the chord strip by giving it pointer, key, drag-and-drop and timer input and comparing
 * the outcome in the processor's slots, the strip's cards and the selections it reports. A test
 * fills the strip, makes a gesture, often ticks the clock and then looks at the result. Animated
 * values have a current value and a target, so a test that needs a movement or fade to have ended
 * ticks first. Slots changed directly in the processor reach the cards through refresh(). The
 * playback and keyboard tests also run audio blocks, because notes go in and out there.
 */
#include "engine/EventAssembly.h"
#include "plugin/MidiExport.h"
#include "support/MouseEvents.h"
#include "support/ScopedEnvironment.h"
#include "support/WholeChords.h"
#include "plugin/PlaybackHarness.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/strip/ChordStrip.h"
#include "ui/strip/ChordStripTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

// The chord strip driven through its real mouse and drag-and-drop handlers,
// against the real processor and engine.
namespace
{
using testing_support::Written;
using Part = ChordStrip::SlotPart;

using chord_strip_testing::padPayload;
using chord_strip_testing::slot;

/** Slots of these lengths, each with its own numeral ("0", "1", ...) so
    that every card can be told apart. */
std::vector<cb::StripSlot> numberedSlots (const std::vector<double>& lengths)
{
    std::vector<cb::StripSlot> slots;
    for (size_t k = 0; k < lengths.size(); ++k)
    {
        // The cast binds before the %, so the root offsets run from 0 to 11 and start again: slot
        // 12 has offset 0 like slot 0. The numeral set below stays distinct, which is why tests
        // compare numerals.
        auto s = slot ((int) k % 12, cb::Quality::Major, "", lengths[k]);
        s.chord.roman = std::to_string (k);
        slots.push_back (s);
    }
    return slots;
}

/** The numerals of numberedSlots (lengths) without the one at index. */
std::vector<std::string> numbersWithout (size_t count, size_t index)
{
    // A count of 4 and an index of 1 give "0", "2", "3", which is what romans() must return once
    // card 1 of a numbered strip is gone.
    std::vector<std::string> out;
    for (size_t k = 0; k < count; ++k)
        if (k != index)
            out.push_back (std::to_string (k));
    return out;
}

// The text character stays 0, so the key is described by its code and modifiers alone.
juce::KeyPress key (int code, int modifiers = 0)
{
    return { code, juce::ModifierKeys (modifiers), 0 };
}

// Adds a log of reported selections, MIDI keys sent through the real processBlock, and the points
// of a card's × and of the free part of the well. The strip, the mouse, the host and helpers such
// as fill, tick and body come from the base class.
class ChordStripTest : public chord_strip_testing::ChordStripCardsTest
{
public:
    ChordStripTest()
    {
        // Keeps each reported index in order, so a test can tell one report from two and from
        // none.
        strip.onSelectionChanged = [this] (int index) { selections.push_back (index); };
    }

    /** A MIDI keyboard key goes down or up in the next audio block. */
    void playKey (int note, bool down)
    {
        // No audio channels, just a length of 512 samples: the MIDI is all that matters here.
        juce::AudioBuffer<float> buffer (0, 512);
        // processBlock takes this buffer in and may leave its output there, so old events are
        // cleared before the key goes in.
        host.midi.clear();
        host.midi.addEvent (down ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, note), 0);
        processor().processBlock (buffer, host.midi);
    }

    void setKeys (cb::KeysMode mode)
    {
        // setValueNotifyingHost takes a value from 0 to 1, so the mode's number is first converted
        // through the parameter's own range.
        auto* parameter = processor().apvts.getParameter ("keys");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) mode));
    }

    // Read from the current layout, so the point is right only until the cards next move.
    juce::Point<float> cross (int i) const { return strip.cardRects (i).remove.getCentre(); }
    // Four one-bar cards end at x = 562 and the well at 746, so this point is inside the well but
    // on no card.
    juce::Point<float> emptyWell() const { return { 700.0f, 44.0f }; }

    /** The pointer comes onto card i, up onto its ×, and clicks there. */
    void clickCross (int i)
    {
        // The order matters: a hidden × takes no clicks, so the card must be hovered before the
        // pointer goes up to it.
        mouse.move (body (i));
        mouse.move (cross (i));
        mouse.click (cross (i));
    }

    // Tests that check this clear it after their set-up, so that what remains was reported by the
    // gesture alone.
    std::vector<int> selections;
};
} // namespace

TEST_F (ChordStripTest, LaysOutOneBarCardsWithSixPixelGapsAndShrinksWhenFull)
{
    fill();
    ASSERT_EQ (strip.cards().size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        // The well begins at 82 and the first card 6 px further in, at 88. A one-bar card is 114
        // px wide and the next one starts 120 px on, which gives 88, 208, 328 and 448. Many
        // numbers in later tests rest on these places.
        EXPECT_FLOAT_EQ (strip.cards()[(size_t) i].x.value, 88.0f + 120.0f * (float) i);
        EXPECT_FLOAT_EQ (strip.cards()[(size_t) i].w.value, 114.0f);
    }
    EXPECT_EQ (strip.playButton.getBounds(), juce::Rectangle<int> (20, 9, 52, 52));
    EXPECT_EQ (strip.followButton.getBounds(), juce::Rectangle<int> (20, 57, 52, 18));
    EXPECT_EQ (strip.dragButton.getBounds(), juce::Rectangle<int> (756, 9, 124, 52));
    EXPECT_EQ (strip.captureButton.getBounds(), juce::Rectangle<int> (792, 59, 52, 18));

    // Sixteen bars: the last card ends 6 px before the end of the well.
    fill (std::vector<cb::StripSlot> (16, slot (0, cb::Quality::Major, "I")));
    // At full width sixteen cards would need 16 * 120 = 1920 px, so they are squeezed until the
    // last ends at 740. The tolerance allows for rounding in the sums.
    const auto& last = strip.cards().back();
    EXPECT_NEAR (last.x.value + last.w.value, 82.0f + 664.0f - 6.0f, 1.0e-3f);
}

TEST_F (ChordStripTest, InsertIndexIsTheNearestCardEdge)
{
    EXPECT_EQ (strip.insertIndexAt (500.0f), 0); // empty strip
    fill();
    // Card 0 runs from 88 to 202 with its middle at 145: 140 is nearer to its left edge and gives
    // 0, 150 nearer to its right edge and gives 1. 900 is beyond the well and is held to the last
    // index, 4.
    const std::vector<std::pair<float, int>> cases { { 0.0f, 0 },   { 140.0f, 0 }, { 150.0f, 1 },
                                                      { 330.0f, 2 }, { 562.0f, 4 }, { 900.0f, 4 } };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ (strip.insertIndexAt (x), expected) << "x = " << x;
}

TEST_F (ChordStripTest, HitTestingFindsCardsAndTheirParts)
{
    fill();
    EXPECT_EQ (strip.slotAt (body (2)), 2);
    EXPECT_EQ (strip.slotAt (emptyWell()), -1);
    EXPECT_EQ (strip.slotAt ({ body (0).x, 10.0f }), -1); // above the card band
    EXPECT_EQ (strip.partAt (1, body (1)), Part::body);
    EXPECT_EQ (strip.partAt (1, pill (1)), Part::length);
    // No pointer has moved yet, so no card is hovered. After the move onto the body below, the
    // same point belongs to the card.
    EXPECT_EQ (strip.slotAt (cross (1)), -1) << "a hidden × takes no clicks";
    mouse.move (body (1));
    EXPECT_EQ (strip.partAt (1, cross (1)), Part::remove);
    EXPECT_EQ (strip.slotAt (cross (1)), 1) << "the × rises above the band and belongs to its card";
    // The cards are 0 to 3, so an index past the end must give none rather than read a missing
    // card.
    EXPECT_EQ (strip.partAt (7, body (1)), Part::none);
}

TEST_F (ChordStripTest, ClicksSelectAndDeselect)
{
    // Each gesture gets the fixture as its argument, so one row holds the whole action with the
    // selection before and after it; -1 means that nothing is selected.
    struct Case
    {
        const char* what;
        int selectedBefore;
        std::function<void (ChordStripTest&)> gesture;
        int selectedAfter;
    };
    // A press and its release make a click only when both fall on the same part of the same card,
    // or both on empty space in the well. The last row clicks at x = 800, to the right of the
    // well's end at 746.
    const std::vector<Case> cases {
        { "click selects", -1, [] (ChordStripTest& t) { t.mouse.click (t.body (1)); }, 1 },
        { "click on the selected card deselects", 1, [] (ChordStripTest& t) { t.mouse.click (t.body (1)); }, -1 },
        { "click on another card moves the selection", 1, [] (ChordStripTest& t) { t.mouse.click (t.body (3)); }, 3 },
        { "press on one card, release on another: nothing", -1,
          [] (ChordStripTest& t)
          {
              t.mouse.down (t.body (0));
              t.mouse.up (t.body (1));
          },
          -1 },
        { "press on the body, release on the pill: nothing", -1,
          [] (ChordStripTest& t)
          {
              t.mouse.down (t.body (0));
              t.mouse.up (t.pill (0));
          },
          -1 },
        { "a 4 px drag is still a click", -1,
          [] (ChordStripTest& t)
          {
              // Other tests start a reorder with a drag of 10 px, so the limit lies somewhere
              // between: 4 px must still be forgiven.
              t.mouse.down (t.body (2));
              t.mouse.drag (t.body (2) + juce::Point<float> (4.0f, 0.0f));
              t.mouse.up (t.body (2) + juce::Point<float> (4.0f, 0.0f));
          },
          2 },
        { "press and release on empty space deselects", 2, [] (ChordStripTest& t) { t.mouse.click (t.emptyWell()); }, -1 },
        { "press on empty space, release on a card: nothing", 2,
          [] (ChordStripTest& t)
          {
              t.mouse.down (t.emptyWell());
              t.mouse.up (t.body (1));
          },
          2 },
        { "a click outside the well leaves the selection", 2, [] (ChordStripTest& t) { t.mouse.click ({ 800.0f, 5.0f }); }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The loop shares one fixture, so each case starts again from four fresh cards.
        fill();
        strip.setSelected (c.selectedBefore);
        selections.clear();
        c.gesture (*this);
        EXPECT_EQ (strip.selectedIndex, c.selectedAfter);
        // A change must be reported exactly once, and a gesture that changes nothing must stay
        // silent.
        if (c.selectedAfter != c.selectedBefore)
            EXPECT_EQ (selections, std::vector<int> { c.selectedAfter });
        else
            EXPECT_TRUE (selections.empty());
        EXPECT_EQ (romans(), (std::vector<std::string> { "I", "IV", "V", "vi" })) << "a click never edits";
    }
}

TEST_F (ChordStripTest, LengthPillCyclesHalfOneTwo)
{
    fill ({ slot (0, cb::Quality::Major, "I", 0.5), slot (5, cb::Quality::Major, "IV") });
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i)
    {
        // The pill's place is asked for again at each click, because the card's width changes with
        // its length.
        mouse.click (pill (0));
        tick();
        seen.push_back (processor().strip.slots[0].lengthBars);
    }
    // From 0.5 the clicks step to 1, to 2 and back to 0.5, so the fourth gives 1 again. The
    // neighbour's length must not change with them.
    EXPECT_EQ (seen, (std::vector<double> { 1.0, 2.0, 0.5, 1.0 }));
    EXPECT_EQ (processor().strip.slots[1].lengthBars, 1.0);
}

TEST_F (ChordStripTest, RemoveCrossRemovesAndKeepsTheSelectionOnItsChord)
{
    struct Case
    {
        int selected;
        int removed;
        int selectedAfter;
    };
    // Removing the selected card clears the selection. Removing card 0 moves the selection from 2
    // down to 1 along with its chord, and removing card 3, which is behind the selected card 1,
    // moves nothing.
    for (const auto& c : { Case { 2, 2, -1 }, Case { 2, 0, 1 }, Case { 1, 3, 1 }, Case { -1, 1, -1 } })
    {
        SCOPED_TRACE ("selected " + std::to_string (c.selected) + ", removed " + std::to_string (c.removed));
        fill();
        strip.setSelected (c.selected);
        clickCross (c.removed);
        EXPECT_EQ (processor().strip.slots.size(), 3u);
        EXPECT_EQ (strip.cards().size(), 3u);
        EXPECT_EQ (strip.selectedIndex, c.selectedAfter);

        // The removed card fades out where it stood.
        ASSERT_EQ (strip.cards().leaving().size(), 1u);
        EXPECT_EQ (strip.cards().leaving()[0].appear.target, 0.0f);
        // A second is long enough for the fade to end, after which the record must be dropped from
        // the leaving list.
        tick (1.0f);
        EXPECT_TRUE (strip.cards().leaving().empty());
    }
}

TEST_F (ChordStripTest, EveryCardCanBeRemovedWhereItsCrossIsDrawn)
{
    // Sixteen chords as in a full progression: half-bar cards beside two-bar ones.
    const std::vector<double> mixed { 0.5, 0.5, 1.0, 2.0, 0.5, 0.5, 1.0, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5 };
    // Eight half-bar and eight two-bar cards make 4 + 16 = 20 bars, which squeezes the half-bar
    // ones harder than the other rows do.
    std::vector<double> narrowest; // half-bar cards about 10 px wide
    for (int k = 0; k < 16; ++k)
        narrowest.push_back (k % 2 == 0 ? 0.5 : 2.0);

    struct Case
    {
        const char* what;
        std::vector<double> lengths;
    };
    const std::vector<Case> cases {
        { "1 one-bar card", { 1.0 } },
        { "8 one-bar cards", std::vector<double> (8, 1.0) },
        { "15 one-bar cards", std::vector<double> (15, 1.0) },
        { "16 one-bar cards", std::vector<double> (16, 1.0) },
        { "16 cards of mixed lengths", mixed },
        { "16 half-bar and two-bar cards", narrowest },
    };

    for (const auto& c : cases)
    {
        // Each pass removes a card, so each needs a fresh strip: 1 + 8 + 15 + 16 + 16 + 16 = 72
        // passes in all.
        for (size_t i = 0; i < c.lengths.size(); ++i)
        {
            SCOPED_TRACE (std::string (c.what) + ", card " + std::to_string (i));
            fill (numberedSlots (c.lengths));
            tick (2.0f); // every card settles in its place
            // A card left over from the last pass would spoil the count of one leaving card
            // further down.
            ASSERT_TRUE (strip.cards().leaving().empty());
            const auto index = (int) i;

            // Kept from before the click, because the last check compares where the fading card
            // stands with where it stood.
            const auto rects = strip.cardRects (index);
            EXPECT_FALSE (rects.remove.intersects (rects.name)) << "the × is never drawn over the name";
            EXPECT_FALSE (rects.remove.intersects (rects.pill));
            EXPECT_TRUE (strip.getLocalBounds().toFloat().contains (rects.remove));
            // On narrow cards a × that reached into a neighbour could take a click meant for that
            // card.
            for (int other = 0; other < (int) strip.cards().size(); ++other)
            {
                if (other != index)
                {
                    EXPECT_FALSE (rects.remove.intersects (strip.cardRects (other).body)) << "card " << other;
                }
            }

            // Hovering the card shows its × under the pointer.
            mouse.move (body (index));
            mouse.move (cross (index));
            tick (1.0f);
            // The pointer is now on the ×, which rises above the card band. The card must still
            // count as hovered, or its × would hide before it could be clicked.
            EXPECT_EQ (strip.gestures().hovered(), index);
            EXPECT_FLOAT_EQ (strip.cards()[i].hover.value, 1.0f);

            mouse.click (cross (index));
            EXPECT_EQ (romans(), numbersWithout (c.lengths.size(), i));
            ASSERT_EQ (strip.cards().leaving().size(), 1u);
            EXPECT_EQ (strip.cards().leaving()[0].appear.target, 0.0f);
            // The fading card keeps its old left edge while the others close the gap.
            EXPECT_FLOAT_EQ (strip.cards().leaving()[0].x.value, rects.body.getX());
        }
    }
}

TEST_F (ChordStripTest, DeleteAndBackspaceRemoveTheSelectedCardAsItsCrossDoes)
{
    for (const auto code : { juce::KeyPress::deleteKey, juce::KeyPress::backspaceKey })
    {
        // The first card, one in the middle and the last one, because the last has no card after
        // it to take over the selection.
        for (const auto selected : { 0, 2, 3 })
        {
            SCOPED_TRACE ((code == juce::KeyPress::deleteKey ? "Delete, card " : "Backspace, card ") + std::to_string (selected));

            // The record the × leaves behind, to compare with.
            fill (numberedSlots ({ 1.0, 0.5, 2.0, 1.0 }));
            // Both strips settle before the removal, so that the places and widths can be compared
            // exactly.
            tick (2.0f);
            strip.setSelected (selected);
            clickCross (selected);
            ASSERT_EQ (strip.cards().leaving().size(), 1u);
            // A copy, not a reference: this record is gone after the next tick, while its values
            // are needed until the end of the pass.
            const auto byCross = strip.cards().leaving()[0];
            const auto romansByCross = romans();
            // Lets this card finish fading, so that it is not counted among the leaving cards of
            // the key press.
            tick (1.0f);

            fill (numberedSlots ({ 1.0, 0.5, 2.0, 1.0 }));
            tick (2.0f);
            strip.setSelected (selected);
            selections.clear();
            EXPECT_TRUE (strip.keyboard().handleRemoveKey (key (code)));

            EXPECT_EQ (romans(), romansByCross);
            EXPECT_EQ (romans(), numbersWithout (4, (size_t) selected));
            EXPECT_EQ (strip.cards().size(), 3u);
            // Unlike the ×, the key leaves the next card selected (the one
            // before at the end), so that Delete can be pressed again.
            const auto next = std::min (selected, 2);
            // Three cards remain, with indices 0 to 2. The selected index therefore stays as it is
            // but is held to 2: 0 gives 0, 2 gives 2 and 3 gives 2.
            EXPECT_EQ (strip.selectedIndex, next);
            EXPECT_EQ (selections, std::vector<int> { next });
            ASSERT_EQ (strip.cards().leaving().size(), 1u);
            const auto& byKey = strip.cards().leaving()[0];
            EXPECT_EQ (byKey.appear.target, 0.0f);
            // No time has passed since the removal in either run, so even the fade values must be
            // equal and not merely close.
            EXPECT_EQ (byKey.appear.value, byCross.appear.value);
            EXPECT_EQ (byKey.x.value, byCross.x.value);
            EXPECT_EQ (byKey.w.value, byCross.w.value);
            EXPECT_EQ (byKey.name.to, byCross.name.to);
            EXPECT_EQ (byKey.lengthBars, byCross.lengthBars);
            tick (1.0f);
            EXPECT_TRUE (strip.cards().leaving().empty()) << "the card fades out";
        }
    }
}

TEST_F (ChordStripTest, KeysThatRemoveNothingAreNotUsed)
{
    struct Case
    {
        const char* what;
        int selected;
        juce::KeyPress pressed;
    };
    // The remove keys act only without modifiers and with a card selected. The false result tells
    // the caller that the key was not taken.
    const std::vector<Case> cases {
        { "Delete with nothing selected", -1, key (juce::KeyPress::deleteKey) },
        { "Backspace with nothing selected", -1, key (juce::KeyPress::backspaceKey) },
        { "another key", 1, key ('a') },
        { "Escape", 1, key (juce::KeyPress::escapeKey) },
        { "Shift+Delete", 1, key (juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier) },
        { "Cmd+Backspace", 1, key (juce::KeyPress::backspaceKey, juce::ModifierKeys::commandModifier) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill();
        strip.setSelected (c.selected);
        EXPECT_FALSE (strip.keyboard().handleRemoveKey (c.pressed));
        EXPECT_EQ (processor().strip.slots.size(), 4u);
        EXPECT_EQ (strip.selectedIndex, c.selected);
        EXPECT_TRUE (strip.cards().leaving().empty());
    }
}

TEST (ChordStripInTheEditor, DeleteReachesTheStripOnlyWhileTheLibraryIsClosed)
{
    // The editor refers to the processor, so the processor is declared first and destroyed last.
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    for (const auto& s : { slot (0, cb::Quality::Major, "I"), slot (5, cb::Quality::Major, "IV"), slot (7, cb::Quality::Major, "V") })
        processor.strip.add (s);
    processor.stripChanged();
    // Called directly, so that the strip takes in the new slots at once, without a message loop.
    // The selection below needs the cards to exist.
    editor.changeListenerCallback (&processor.changeBroadcaster);
    editor.strip.setSelected (1);

    // The synchronous notification runs the button's handlers before the next line, so the drawer
    // is already open when that is checked.
    editor.header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (editor.isLibraryOpen());
    for (const auto code : { juce::KeyPress::deleteKey, juce::KeyPress::backspaceKey })
        EXPECT_FALSE (editor.keyPressed (key (code))) << "the drawer has the keys";
    // Card 1 was selected all along, so without the open drawer either key would have removed it.
    EXPECT_EQ (processor.strip.slots.size(), 3u);

    editor.header.libraryButton.setToggleState (false, juce::sendNotificationSync);
    ASSERT_FALSE (editor.isLibraryOpen());
    EXPECT_TRUE (editor.keyPressed (key (juce::KeyPress::backspaceKey)));
    ASSERT_EQ (processor.strip.slots.size(), 2u);
    // IV stood at index 1, so V has moved down into its place.
    EXPECT_EQ (processor.strip.slots[1].chord.roman, "V");

    // The next card stays selected, so Delete goes on removing; at the end
    // the one before is selected, and an empty strip leaves the key alone.
    EXPECT_EQ (editor.strip.selectedIndex, 1);
    EXPECT_TRUE (editor.keyPressed (key (juce::KeyPress::deleteKey)));
    ASSERT_EQ (processor.strip.slots.size(), 1u);
    EXPECT_EQ (processor.strip.slots[0].chord.roman, "I");
    EXPECT_EQ (editor.strip.selectedIndex, 0);
    EXPECT_TRUE (editor.keyPressed (key (juce::KeyPress::deleteKey)));
    EXPECT_TRUE (processor.strip.slots.empty());
    EXPECT_EQ (editor.strip.selectedIndex, -1);
    EXPECT_FALSE (editor.keyPressed (key (juce::KeyPress::deleteKey))) << "nothing is left to remove";
}

TEST_F (ChordStripTest, HoverFollowsThePointerWhenTheCardsChange)
{
    // Apart from the carried card, the pointer does not move while the cards change, so
    // hoveredAfter tests what the strip works out from the last pointer position it knows.
    struct Case
    {
        const char* what;
        std::vector<double> lengths;
        std::function<void (ChordStripTest&)> pointAndChange;
        int hoveredAfter;
    };
    const std::vector<Case> cases {
        { "a half-bar card before the pointer is deleted: the next card slides under it",
          { 1.0, 0.5, 1.0, 1.0, 1.0 },
          [] (ChordStripTest& t)
          {
              // Once the half-bar card is gone the next card starts at 208 and reaches to 322, so
              // it covers this point.
              t.mouse.move ({ t.strip.cards()[2].x.value + 7.0f, 40.0f });
              t.strip.setSelected (1);
              t.strip.keyboard().handleRemoveKey (key (juce::KeyPress::deleteKey));
          },
          1 },
        { "a two-bar card before the pointer is deleted: no card is left under it",
          { 2.0, 1.0, 1.0, 1.0 },
          [] (ChordStripTest& t)
          {
              // The three one-bar cards that remain end at 88 + 2 * 120 + 114 = 442, to the left
              // of where card 2 stood behind a two-bar and a one-bar card.
              t.mouse.move (t.body (2));
              t.strip.setSelected (0);
              t.strip.keyboard().handleRemoveKey (key (juce::KeyPress::backspaceKey));
          },
          -1 },
        { "the first card is carried to the third place and released",
          { 1.0, 1.0, 1.0, 1.0 },
          [] (ChordStripTest& t)
          {
              const auto from = t.body (0);
              // The pointer keeps its offset within the card, so the card's left edge lands at
              // 328, where card 2 starts.
              const auto to = juce::Point<float> (328.0f + from.x - t.strip.cards()[0].x.value, 30.0f);
              t.mouse.move (from);
              t.mouse.down (from);
              // This short drag passes the click limit and starts the reorder; the next one
              // carries the card.
              t.mouse.drag (from + juce::Point<float> (10.0f, 0.0f));
              t.mouse.drag (to);
              t.mouse.up (to);
          },
          2 },
        { "a card before the pointer grows to two bars elsewhere",
          { 1.0, 1.0, 1.0, 1.0 },
          [] (ChordStripTest& t)
          {
              // When card 0 grows to two bars it covers the place where card 1 stood under the
              // pointer.
              t.mouse.move (t.body (1));
              t.processor().strip.slots[0].lengthBars = 2.0;
              t.strip.refresh();
          },
          0 },
        { "a shorter progression arrives",
          { 1.0, 1.0, 1.0, 1.0 },
          [] (ChordStripTest& t)
          {
              // The two cards that remain end at 322, well before the old place of card 3, which
              // began at 448.
              t.mouse.move (t.body (3));
              t.processor().strip.slots.resize (2);
              t.strip.refresh();
          },
          -1 },
        { "the pointer left the strip before a card was deleted",
          { 1.0, 1.0, 1.0, 1.0 },
          [] (ChordStripTest& t)
          {
              t.mouse.move (t.body (2));
              // After the deletion another card slides in at 328, under this x. The hover stays at
              // -1 because the strip remembers that the pointer has left.
              t.mouse.exit ({ t.body (2).x, -30.0f });
              t.strip.setSelected (0);
              t.strip.keyboard().handleRemoveKey (key (juce::KeyPress::deleteKey));
          },
          -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill (numberedSlots (c.lengths));
        tick (1.0f);
        c.pointAndChange (*this);
        tick (1.0f);
        EXPECT_EQ (strip.gestures().hovered(), c.hoveredAfter);
        // The pointer may light one card at most, and none when the expected index is -1.
        for (int i = 0; i < (int) strip.cards().size(); ++i)
            EXPECT_EQ (strip.cards()[(size_t) i].hover.target, i == c.hoveredAfter ? 1.0f : 0.0f) << "card " << i;
        // Takes the pointer off the strip, so that the next case starts with nothing hovered.
        mouse.exit ({ 0.0f, -30.0f });
    }
}

TEST_F (ChordStripTest, DraggingACardReordersTheStripAndFollowsTheSelection)
{
    fill();
    strip.setSelected (2);
    selections.clear();

    // Card 0 grabbed in its middle and carried to where card 2 starts.
    const auto from = body (0);
    // Added to 328 below, so that the card's left edge and not the pointer lands where card 2
    // starts.
    const auto grab = from.x - strip.cards()[0].x.value;
    mouse.down (from);
    mouse.drag (from + juce::Point<float> (10.0f, 0.0f));
    EXPECT_TRUE (strip.gestures().isReordering());
    EXPECT_EQ (strip.cards()[0].lift.target, 1.0f);
    mouse.drag ({ 328.0f + grab, 30.0f });
    EXPECT_EQ (strip.gestures().reorderTarget(), 2);
    // The old indices in the order in which they are shown: card 0 has moved behind 1 and 2, and 3
    // is still last.
    EXPECT_EQ (strip.displayOrder(), (std::vector<int> { 1, 2, 0, 3 }));
    mouse.up ({ 328.0f + grab, 30.0f });

    EXPECT_EQ (romans(), (std::vector<std::string> { "IV", "V", "I", "vi" }));
    EXPECT_EQ (strip.selectedIndex, 1);
    EXPECT_EQ (selections, std::vector<int> { 1 });
    EXPECT_FALSE (strip.gestures().isReordering());
    // The card record travelled with its slot and settles back on the band.
    EXPECT_EQ (strip.cards()[2].lift.target, 0.0f);
    EXPECT_EQ (strip.cards()[2].name.to, strip.slotName (2, false));
}

TEST_F (ChordStripTest, DraggingTheOnlyCardChangesNothing)
{
    fill ({ slot (0, cb::Quality::Major, "I") });
    // A copy, because processor().strip itself is what the drag could change.
    const auto before = processor().strip;
    mouse.dragTo (body (0), body (0) + juce::Point<float> (300.0f, 0.0f));
    EXPECT_EQ (processor().strip, before);
    EXPECT_EQ (strip.selectedIndex, -1) << "a reorder is not a click";
}

TEST_F (ChordStripTest, DraggingACardOutOfTheWindowCancelsTheReorder)
{
    fill();
    mouse.down (body (1));
    mouse.drag (body (1) + juce::Point<float> (20.0f, 0.0f));
    ASSERT_TRUE (strip.gestures().isReordering());
    // Above the window: the strip sits at y = 472 in it.
    mouse.drag ({ body (1).x, -500.0f });
    // y = -500 in the strip is 472 - 500 = -28 in the window, past its top edge. The reorder gives
    // way to a drag out of the window, and the card sinks back into its row.
    EXPECT_FALSE (strip.gestures().isReordering());
    EXPECT_TRUE (strip.gestures().isDraggingOut());
    EXPECT_EQ (strip.cards()[1].lift.target, 0.0f);
    mouse.up ({ body (1).x, -500.0f });
    EXPECT_FALSE (strip.gestures().isDraggingOut());
    // Neither the cancelled reorder nor the release outside may change the order.
    EXPECT_EQ (romans(), (std::vector<std::string> { "I", "IV", "V", "vi" }));
}

TEST_F (ChordStripTest, DecodesPadPayloads)
{
    struct Case
    {
        const char* what;
        juce::var description;
        bool accepted;
        int root, quality, bass;
    };
    // Makes a payload with just the given properties, to see what the decoder does when the others
    // are missing.
    auto withOnly = [] (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        // The raw new needs no delete: the var shares ownership of the object and frees it with
        // the last reference.
        auto* object = new juce::DynamicObject();
        for (const auto& [name, value] : properties)
            object->setProperty (name, value);
        return juce::var (object);
    };
    // A payload must be an object whose padChord is true. Missing numbers become root 0, quality 0
    // and bass -1. Numbers out of range are clamped: root 14 becomes 11, quality 30 becomes 24,
    // and a bass of 20 becomes 11 while -5 becomes -1.
    const std::vector<Case> cases {
        { "a text", juce::var ("strip"), false, 0, 0, -1 },
        { "a number", juce::var (5), false, 0, 0, -1 },
        { "nothing", juce::var(), false, 0, 0, -1 },
        { "padChord missing", withOnly ({ { "root", 3 } }), false, 0, 0, -1 },
        { "padChord false", withOnly ({ { "padChord", false }, { "root", 3 } }), false, 0, 0, -1 },
        { "defaults", withOnly ({ { "padChord", true } }), true, 0, 0, -1 },
        { "in range", padPayload (7, 4, 11, "V7", "G7"), true, 7, 4, 11 },
        { "clamped high", padPayload (14, 30, 20, "", ""), true, 11, 24, 11 },
        { "clamped low", padPayload (-3, -1, -5, "", ""), true, 0, 0, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        cb::RelChord chord;
        juce::String name;
        EXPECT_EQ (strip.decodePadDrag (c.description, chord, name), c.accepted);
        // This answer must agree with the decoder, or the strip would invite a drag that it cannot
        // read when it is dropped.
        EXPECT_EQ (strip.isInterestedInDragSource (drag (c.description, 100.0f)), c.accepted);
        // After a refusal nothing is expected of chord and name, so they are not looked at.
        if (! c.accepted)
            continue;
        EXPECT_EQ (chord.rootOffset, c.root);
        EXPECT_EQ ((int) chord.quality, c.quality);
        EXPECT_EQ (chord.bassOffset, c.bass);
    }

    cb::RelChord chord;
    juce::String name;
    ASSERT_TRUE (strip.decodePadDrag (padPayload (7, 4, -1, "V7", "G7"), chord, name));
    EXPECT_EQ (chord.roman, "V7");
    EXPECT_EQ (name, "G7");
}

TEST_F (ChordStripTest, DroppedPadsLandWhereThePhantomOpened)
{
    struct Case
    {
        const char* what;
        float x;
        int index;
    };
    // 60 lies to the left of the well, 330 is 2 px inside card 2, and 640 is behind the last card,
    // which ends at 562.
    for (const auto& c : { Case { "before the first card", 60.0f, 0 }, Case { "between cards 1 and 2", 330.0f, 2 },
                           Case { "after the last card", 640.0f, 4 } })
    {
        SCOPED_TRACE (c.what);
        fill();
        strip.setSelected (3);
        const auto payload = padPayload (2, (int) cb::Quality::Minor, -1, "ii", "Dm");
        strip.itemDragEnter (drag (payload, c.x));
        EXPECT_EQ (strip.drop().insertIndex(), c.index);
        EXPECT_EQ (strip.drop().phantom().name.to, "Dm");
        // Gives the phantom time to become visible before the drop, because the new card starts
        // from it.
        tick (0.1f);
        EXPECT_GT (strip.drop().phantom().appear.value, 0.001f);
        strip.itemDragMove (drag (payload, c.x));
        strip.itemDropped (drag (payload, c.x));

        ASSERT_EQ (processor().strip.slots.size(), 5u);
        // The payload carries neither a length nor an inversion, so the new slot gets one bar and
        // no override.
        const auto& added = processor().strip.slots[(size_t) c.index];
        EXPECT_EQ (added.chord.roman, "ii");
        EXPECT_EQ (added.lengthBars, 1.0);
        EXPECT_FALSE (added.inversionOverride.has_value());
        EXPECT_EQ (strip.cards().size(), 5u);
        // The new card grows out of the phantom rather than from nothing.
        EXPECT_FLOAT_EQ (strip.cards()[(size_t) c.index].appear.value, 0.6f);
        // The phantom goes at once and without a fade, because the real card has taken its place.
        EXPECT_EQ (strip.drop().phantom().appear.value, 0.0f);
        EXPECT_EQ (strip.drop().insertIndex(), -1);
        // The selection stays on its chord.
        EXPECT_EQ (strip.selectedIndex, c.index <= 3 ? 4 : 3);
    }
}

TEST_F (ChordStripTest, AFullStripRefusesPadsAndFlashes)
{
    fill (std::vector<cb::StripSlot> (16, slot (0, cb::Quality::Major, "I")));
    const auto payload = padPayload (5, 0, -1, "IV", "F");
    strip.itemDragEnter (drag (payload, 300.0f));
    // All 16 places are taken, so there is no insert position to show and the strip flashes
    // instead.
    EXPECT_EQ (strip.drop().insertIndex(), -1);
    EXPECT_EQ (strip.drop().rejectFlash().target, 1.0f);
    strip.itemDragMove (drag (payload, 300.0f));
    // A drop can still arrive after the refusal, so it must change nothing on its own account
    // either.
    strip.itemDropped (drag (payload, 300.0f));
    EXPECT_EQ (processor().strip.slots.size(), 16u);
    EXPECT_EQ (strip.cards().size(), 16u);

    tick (0.1f);
    EXPECT_EQ (strip.drop().rejectFlash().target, 1.0f) << "the flash holds for 0.14 s";
    // 0.2 s have now passed since the pad came in, more than the flash holds.
    tick (0.1f);
    EXPECT_EQ (strip.drop().rejectFlash().target, 0.0f);
}

TEST_F (ChordStripTest, AFullStripSaysSoWhileAPadHoversIt)
{
    const auto payload = padPayload (5, 0, -1, "IV", "F");
    // Target and value are both compared, so the notice counts as shown or gone only once its fade
    // has ended.
    const auto noticeShown = [this] { return strip.drop().fullNotice().target == 1.0f && strip.drop().fullNotice().value == 1.0f; };
    const auto noticeGone = [this] { return strip.drop().fullNotice().target == 0.0f && strip.drop().fullNotice().value == 0.0f; };

    fill (std::vector<cb::StripSlot> (16, slot (0, cb::Quality::Major, "I")));
    EXPECT_EQ (ChordStrip::fullNoticeText, juce::String::fromUTF8 ("16 chords \xe2\x80\x94 the strip is full"));
    EXPECT_TRUE (noticeGone());

    // Hovering, then leaving.
    strip.itemDragEnter (drag (payload, 300.0f));
    tick (1.0f);
    EXPECT_TRUE (noticeShown()) << "it outlasts the outline's flash";
    strip.itemDragMove (drag (payload, 500.0f));
    tick (1.0f);
    EXPECT_TRUE (noticeShown());
    strip.itemDragExit (drag (payload, 900.0f));
    tick (1.0f);
    EXPECT_TRUE (noticeGone());

    // Hovering, then dropping: the drop is refused and the notice goes.
    strip.itemDragEnter (drag (payload, 300.0f));
    strip.itemDragMove (drag (payload, 320.0f));
    tick (1.0f);
    EXPECT_TRUE (noticeShown());
    strip.itemDropped (drag (payload, 320.0f));
    tick (1.0f);
    EXPECT_TRUE (noticeGone());
    EXPECT_EQ (processor().strip.slots.size(), 16u);

    // A strip with room takes the pad without a word (near card edges,
    // where a pad inserts rather than replaces).
    for (const auto count : { 0, 4, 15 })
    {
        SCOPED_TRACE (std::to_string (count) + " cards");
        // With four cards, x = 300 is 22 px from the right edge of card 1, which spans 208 to 322,
        // and that still counts as near an edge. With 15 cards the pad takes the last free place.
        fill (std::vector<cb::StripSlot> ((size_t) count, slot (0, cb::Quality::Major, "I")));
        strip.itemDragEnter (drag (payload, 300.0f));
        tick (0.5f);
        EXPECT_TRUE (noticeGone());
        strip.itemDragMove (drag (payload, 310.0f));
        tick (0.5f);
        EXPECT_TRUE (noticeGone());
        strip.itemDropped (drag (payload, 310.0f));
        tick (0.5f);
        EXPECT_TRUE (noticeGone());
        EXPECT_EQ (processor().strip.slots.size(), (size_t) count + 1);
    }
}

TEST_F (ChordStripTest, LeavingWithAPadHidesThePhantom)
{
    fill();
    const auto payload = padPayload (5, 0, -1, "IV", "F");
    strip.itemDragEnter (drag (payload, 300.0f));
    // Time for the phantom to open, so that there is something to hide afterwards.
    tick (0.2f);
    strip.itemDragExit (drag (payload, 900.0f));
    // The insert position goes at once; the phantom is only checked after a tick, when its fade is
    // over.
    EXPECT_EQ (strip.drop().insertIndex(), -1);
    tick (1.0f);
    EXPECT_EQ (strip.drop().phantom().appear.value, 0.0f);
    EXPECT_EQ (processor().strip.slots.size(), 4u);
}

TEST_F (ChordStripTest, RefreshFollowsAStripChangedElsewhere)
{
    fill();
    strip.setSelected (3);
    selections.clear();
    // Taken before the refresh, which gives the card at index 0 a new name to fade to.
    const auto oldName = strip.cards()[0].name.to;

    // A shorter progression arrives (a library load, a restored state).
    processor().strip.slots = { slot (9, cb::Quality::Minor, "vi"), slot (5, cb::Quality::Major, "IV") };
    strip.refresh();

    EXPECT_EQ (strip.cards().size(), 2u);
    // Cards are matched with slots by position: the first two take on the new chords, and the last
    // two have no slot any more and leave.
    EXPECT_EQ (strip.cards().leaving().size(), 2u);
    for (const auto& leaving : strip.cards().leaving())
        EXPECT_EQ (leaving.appear.target, 0.0f);
    EXPECT_EQ (strip.cards()[0].name.from, oldName);
    EXPECT_EQ (strip.cards()[0].name.to, strip.slotName (0, false));
    // No tick has run since the refresh, so the fade from the old name has not begun.
    EXPECT_EQ (strip.cards()[0].name.mix.value, 0.0f) << "names cross-fade";
    // Index 3 no longer exists. The selection is cleared, not moved to a card that is left, and
    // the change is reported.
    EXPECT_EQ (strip.selectedIndex, -1);
    EXPECT_EQ (selections, std::vector<int> { -1 });
}

TEST_F (ChordStripTest, PlayButtonStartsAndStopsTheStripThroughTheEngine)
{
    fill ({ slot (0, cb::Quality::Major, "I") });
    MouseEvents play { strip.playButton };
    play.click ({ 26.0f, 26.0f });

    const auto started = host.block (512);
    std::vector<int> pitches;
    for (const auto& w : started)
        if (w.on)
            pitches.push_back (w.pitch);
    std::vector<int> expected;
    // The expected pitches come from the same slots, parameters and seed, so the test asks whether
    // the button plays this strip and not how the chord should be voiced. Only notes at the very
    // start are compared.
    for (const auto& note : cb::eventsFor (processor().paramValues(), processor().strip, processor().seed))
        if (note.start == 0.0)
            expected.push_back (note.pitch);
    // Two empty lists would be equal, so the comparison means something only if a note is
    // expected.
    ASSERT_FALSE (expected.empty());
    EXPECT_EQ (pitches, expected);

    tick();
    EXPECT_TRUE (strip.transport().isPlaying());
    EXPECT_TRUE (strip.playButton.playing);

    play.click ({ 26.0f, 26.0f });
    const auto stopped = host.block (512);
    // Each note that started must get its note-off in the block after the stop, or it would hang.
    // The cast gives both sides a signed type.
    EXPECT_EQ (std::count_if (stopped.begin(), stopped.end(), [] (const Written& w) { return ! w.on; }), (long) pitches.size());
    tick();
    EXPECT_FALSE (strip.transport().isPlaying());
}

TEST_F (ChordStripTest, FollowToggleAndThePlayButtonWhileTheHostPlays)
{
    fill ({ slot (0, cb::Quality::Major, "I") });
    MouseEvents follow { strip.followButton };
    follow.click ({ 26.0f, 9.0f });
    EXPECT_TRUE (processor().followsHost());

    // The host plays: the play button and the playhead show the following,
    // and a click on the button leaves it to the host.
    host.playHead.playing = true;
    host.playHead.ppq = 0.0;
    EXPECT_FALSE (host.block (512).empty());
    tick();
    EXPECT_TRUE (strip.playButton.playing);
    MouseEvents play { strip.playButton };
    play.click ({ 26.0f, 26.0f });
    // The position moves on by the block just played: 512 samples at 24000 samples to the quarter
    // note, which is 120 BPM at 48 kHz. The second block thus continues the first instead of
    // starting from the same place again.
    host.playHead.ppq = 512.0 / 24000.0;
    EXPECT_TRUE (host.block (512).empty()) << "the chord keeps sounding";
    // The sounding chord comes from following the host, so the engine's own playback must be at
    // rest even after the click.
    EXPECT_FALSE (processor().engine.isPlaying());

    // The host stops: the notes end and the button plays the strip itself again.
    host.playHead.playing = false;
    EXPECT_FALSE (host.block (512).empty());
    tick();
    EXPECT_FALSE (strip.playButton.playing);
    follow.click ({ 26.0f, 9.0f });
    EXPECT_FALSE (processor().followsHost());
}

TEST_F (ChordStripTest, AnEmptyStripDisablesItsButtonsAndStopsOnlyItsOwnPlayback)
{
    // Nothing has been filled in yet, so this is the strip as the fixture starts it.
    EXPECT_FALSE (strip.playButton.isEnabled());
    EXPECT_FALSE (strip.dragButton.isEnabled());
    MouseEvents play { strip.playButton };
    // A click on a disabled button must not get through to the engine.
    play.click ({ 26.0f, 26.0f });
    host.block (512);
    EXPECT_FALSE (processor().engine.isPlaying());

    for (const auto libraryPreviewPlays : { false, true })
    {
        SCOPED_TRACE (libraryPreviewPlays ? "a library preview plays" : "the strip plays");
        fill();
        EXPECT_TRUE (strip.playButton.isEnabled());
        // Started directly, so the engine is in the same state in both rounds and only the
        // function set below says whose playback it is.
        processor().engine.play();
        host.block (512);
        ASSERT_TRUE (processor().engine.isPlaying());

        // Captured by value, because the strip keeps this function after the pass of the loop has
        // ended.
        strip.isOtherPreviewActive = [libraryPreviewPlays] { return libraryPreviewPlays; };
        processor().strip.slots.clear();
        // When refresh() finds the strip empty it stops the engine, unless another preview is
        // using it.
        strip.refresh();
        host.block (512);
        EXPECT_EQ (processor().engine.isPlaying(), libraryPreviewPlays);

        // While a library preview plays the strip shows no playback of its own.
        tick();
        EXPECT_FALSE (strip.transport().isPlaying());
        // In the second round the engine is still playing here, so it is stopped explicitly.
        processor().engine.stop();
        host.block (512);
    }
}

TEST_F (ChordStripTest, LengthTextsAndWideCards)
{
    fill ({ slot (0, cb::Quality::Major, "I", 0.5), slot (5, cb::Quality::Major, "IV", 1.0),
           slot (7, cb::Quality::Major, "V", 2.0) });
    EXPECT_EQ (strip.cards()[0].lengthText.to, juce::String::fromUTF8 ("\xc2\xbd"));
    EXPECT_EQ (strip.cards()[1].lengthText.to, "1 BAR");
    EXPECT_EQ (strip.cards()[2].lengthText.to, "2 BARS");
    EXPECT_EQ (strip.cards()[1].wide.value, 1.0f) << "a card's first frame shows its width state at once";

    // Sixteen bars of mixed lengths make every card narrow.
    std::vector<cb::StripSlot> many;
    // Eight half-bar and eight two-bar cards make 20 bars, too many for full width. "2 BARS" is
    // then shortened to "2", while ½ reads the same at both widths.
    for (int i = 0; i < 16; ++i)
        many.push_back (slot (0, cb::Quality::Major, "I", i % 2 == 0 ? 0.5 : 2.0));
    fill (many);
    EXPECT_EQ (strip.cards()[0].lengthText.to, juce::String::fromUTF8 ("\xc2\xbd"));
    EXPECT_EQ (strip.cards()[1].lengthText.to, "2");
}

TEST_F (ChordStripTest, ResizingSnapsTheCardsToTheirNewPlaces)
{
    fill();
    // The well now ends at 20 + 62 + 464 = 546, before the 562 where the four cards used to end,
    // so they have to shrink.
    strip.setBounds (0, 472, 700, 88);
    tick();
    for (const auto& card : strip.cards())
    {
        // After a single tick value and target must already agree: a resize places the cards at
        // once instead of letting them glide.
        EXPECT_EQ (card.x.value, card.x.target);
        EXPECT_EQ (card.w.value, card.w.target);
    }
    EXPECT_LT (strip.cards().back().x.value + strip.cards().back().w.value, 20.0f + 62.0f + 464.0f);
}

TEST_F (ChordStripTest, NamesLabelsAndFileNames)
{
    // C major; the V over its third has a slash bass.
    processor().apvts.getParameter ("root")->setValueNotifyingHost (0.0f);
    processor().apvts.getParameter ("scale")->setValueNotifyingHost (0.0f);
    processor().apvts.getParameter ("complexity")->setValueNotifyingHost (0.0f);
    // The bass is counted from the key's root just as the chord is: in C, 7 is G and 11 is B.
    fill ({ slot (0, cb::Quality::Major, "I"), slot (7, cb::Quality::Major, "V/3", 1.0, 11) });

    EXPECT_EQ (strip.slotName (0, false), "C");
    EXPECT_EQ (strip.slotName (1, false), "G/B");
    // With true the name is made for use in a file name, where a slash would be read as a path
    // separator.
    EXPECT_EQ (strip.slotName (1, true), "G_B");
    EXPECT_EQ (strip.stripLabel(), juce::String::fromUTF8 ("C \xe2\x80\x93 G/B"));

    fill ({ slot (0, cb::Quality::Major, "I") });
    EXPECT_EQ (strip.stripLabel(), "C");
}

TEST_F (ChordStripTest, ExternalDragsWriteTheSameFileAsTheExport)
{
    fill();
    // The description says what is written: "strip" is the whole progression, "slot:2" the card at
    // index 2.
    for (const auto* description : { "strip", "slot:2" })
    {
        SCOPED_TRACE (description);
        juce::StringArray files;
        ASSERT_TRUE (strip.prepareExternalDrag (description, files));
        ASSERT_EQ (files.size(), 1);
        const juce::File written (files[0]);
        juce::MemoryBlock fromDrag;
        ASSERT_TRUE (written.loadFileAsData (fromDrag));

        const auto target = juce::String (description) == "strip" ? cb::ExportTarget::strip() : cb::ExportTarget::oneSlot (2);
        const juce::TemporaryFile folder;
        const auto expected = cb::exportMidi (processor().strip, processor().paramValues(), processor().seed, target, 0.0,
                                              folder.getFile());
        ASSERT_TRUE (expected.has_value());
        juce::MemoryBlock fromExport;
        ASSERT_TRUE (expected->loadFileAsData (fromExport));
        // Compared byte by byte, so a drag that used another seed or other parameters than the
        // export would show up here.
        EXPECT_EQ (fromDrag, fromExport);
    }

    juce::StringArray files;
    // Four cards have the indices 0 to 3, so 4 is just past the end. A refusal must add no path to
    // the list either.
    EXPECT_FALSE (strip.prepareExternalDrag ("slot:4", files));
    EXPECT_FALSE (strip.prepareExternalDrag ("slot:-1", files));
    EXPECT_TRUE (files.isEmpty());
}

// A drag writes into the user's own folder; a folder that is not theirs
// alone is refused with one line in the strip and no file anywhere.
TEST_F (ChordStripTest, ExternalDragsUseTheUsersOwnFolderOrSayWhyNot)
{
    fill();
    const juce::TemporaryFile work;
    const auto runtime = work.getFile().getChildFile ("runtime");
    ASSERT_TRUE (runtime.createDirectory().wasOk());
    ::chmod (runtime.getFullPathName().toRawUTF8(), S_IRWXU);
    // The drag folder is looked for under this variable, so the test works in a directory of its
    // own. That directory was given to its owner alone above, as the drag expects.
    const testing_support::ScopedEnvironment xdgRuntime ("XDG_RUNTIME_DIR", runtime.getFullPathName().toStdString());
    const auto folder = runtime.getChildFile ("vantor-chords");

    juce::StringArray files;
    ASSERT_TRUE (strip.prepareExternalDrag ("strip", files));
    ASSERT_TRUE (strip.prepareExternalDrag ("strip", files));
    // Each call adds one path to the list. The paths differ while the file names are equal, so
    // each drag gets a subfolder of its own and a second one does not overwrite the first.
    ASSERT_EQ (files.size(), 2);
    EXPECT_NE (files[0], files[1]);
    for (const auto& path : files)
    {
        EXPECT_TRUE (juce::File (path).isAChildOf (folder)) << path;
        EXPECT_EQ (juce::File (path).getFileName(), juce::File (files[0]).getFileName());
    }
    EXPECT_TRUE (strip.hostDrag().problem().isEmpty());

    const auto elsewhere = work.getFile().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    // The folder is replaced by a link to another directory. Writing through it would put the file
    // outside the runtime directory, so the drag must refuse and leave the other directory empty.
    ASSERT_TRUE (folder.deleteRecursively (false));
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()), 0);

    files.clear();
    EXPECT_FALSE (strip.prepareExternalDrag ("slot:1", files));
    EXPECT_TRUE (files.isEmpty());
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (strip.hostDrag().problem(), "Nothing dragged: " + folder.getFullPathName() + " is a link, not a folder.");
    tick (1.0f);
    EXPECT_GT (strip.hostDrag().notice().value, 0.9f);
    // The notice stays for problemSeconds, and the extra second gives it time to fade out.
    tick (StripHostDrag::problemSeconds + 1.0f);
    EXPECT_LT (strip.hostDrag().notice().value, 0.01f);

    // The false keeps the deletion from following the link made above.
    work.getFile().deleteRecursively (false);
}

TEST_F (ChordStripTest, NarrowCardsShowWholeChordNamesNeverAPartOfOne)
{
    // Sixteen one-bar cards in C major: B♭maj7 and Am(maj7) turn by turn,
    // each far wider at the card's size than the card's name box.
    processor().apvts.getParameter ("root")->setValueNotifyingHost (0.0f);
    processor().apvts.getParameter ("scale")->setValueNotifyingHost (0.0f);
    processor().apvts.getParameter ("complexity")->setValueNotifyingHost (0.0f);
    std::vector<cb::StripSlot> slots;
    for (int i = 0; i < ChordStrip::maxSlots; ++i)
        slots.push_back (i % 2 == 0 ? slot (10, cb::Quality::Major7, "bVII") : slot (9, cb::Quality::MinorMajor7, "vi"));
    fill (slots);

    const juce::String names[] { juce::String::fromUTF8 ("B\xe2\x99\xadmaj7"), "Am(maj7)" };
    // The literals are split before the 7 because a hex escape takes in all the hex digits that
    // follow: unsplit, \x94 and 7 would be read as one number too large for a char.
    const juce::String shortNames[] { juce::String::fromUTF8 ("B\xe2\x99\xad\xce\x94" "7"),
                                      juce::String::fromUTF8 ("Am\xce\x94" "7") };
    ASSERT_EQ (strip.cards().size(), (size_t) ChordStrip::maxSlots);
    for (int i = 0; i < ChordStrip::maxSlots; ++i)
    {
        SCOPED_TRACE (i);
        const auto& name = strip.cards()[(size_t) i].name.to;
        ASSERT_EQ (name, names[i % 2]);

        const auto box = strip.cardRects (i).name;
        const auto fit = ChordStrip::fitCardName (name, box.getWidth());
        // Two texts will do: the full name, or the short form with Δ7 for the major seventh. A
        // name cut off in the middle is neither and fails.
        EXPECT_TRUE (fit.text == name || fit.text == shortNames[i % 2]) << fit.text;
        EXPECT_TRUE (fit.fits);
        EXPECT_LE (fit.font.getStringWidthFloat (fit.text), box.getWidth() + 0.01f) << fit.text;
        // Shrinking the font has a limit, so a long name cannot be made to fit by becoming
        // unreadably small.
        EXPECT_GE (fit.font.getHeight(), ChordNameFit::minimumHeight);

        // Dragging the card out shows its whole name.
        EXPECT_EQ (StripHostDrag::fitLabel (name).text, name);
    }

    // The strip's drag label holds whole chords only.
    const auto label = strip.stripLabel();
    const auto fit = StripHostDrag::fitLabel (label);
    // The label may be shortened, but only by whole chords; the dash is passed as the separator
    // between them.
    EXPECT_TRUE (testing_support::showsWholeChords (fit.text, label, juce::String::fromUTF8 (" \xe2\x80\x93 ")));
    EXPECT_TRUE (fit.fits);
}

// ---- the keyboard -------------------------------------------------------------------------

TEST_F (ChordStripTest, AHeldKeyLightsItsCardAsPlaybackDoesAndOnlyThatCard)
{
    fill();
    setKeys (cb::KeysMode::Strip);

    // 48, 50, 52 and 53 are C, D, E and F: the white keys count up the cards, so the step from
    // card 2 to card 3 is a single semitone. 55 is the fifth white key, one more than there are
    // cards.
    const struct
    {
        int note;
        int card; // -1: past the last card, nothing lights
    } cases[] { { 48, 0 }, { 50, 1 }, { 52, 2 }, { 53, 3 }, { 55, -1 } };
    for (const auto& c : cases)
    {
        playKey (c.note, true);
        // The block has already run, so this gives the strip time to take over the held key and
        // finish lighting the card.
        tick (1.0f);
        for (int i = 0; i < (int) strip.cards().size(); ++i)
        {
            EXPECT_EQ (strip.isCardLit (i), i == c.card) << "note " << c.note << ", card " << i;
            EXPECT_EQ (strip.cards()[(size_t) i].playing.value, i == c.card ? 1.0f : 0.0f) << "note " << c.note << ", card " << i;
        }

        playKey (c.note, false);
        tick (1.0f);
        for (int i = 0; i < (int) strip.cards().size(); ++i)
            EXPECT_FALSE (strip.isCardLit (i)) << "note " << c.note << ", card " << i;
        if (c.card >= 0)
        {
            // The glow dies away gradually, so it need only be almost gone, whereas isCardLit()
            // must already be false.
            EXPECT_LT (strip.cards()[(size_t) c.card].playing.value, 0.05f) << c.note;
        }
    }

    // While the keyboard plays the pads, the cards stay dark.
    setKeys (cb::KeysMode::Pads);
    playKey (48, true);
    tick (1.0f);
    for (int i = 0; i < (int) strip.cards().size(); ++i)
        EXPECT_FALSE (strip.isCardLit (i)) << i;
    playKey (48, false);
}

TEST_F (ChordStripTest, CardsShowTheirKeysOnlyWhileTheKeyboardPlaysTheStrip)
{
    fill();
    // The names of notes 48, 50, 52 and 53, with octaves counted so that 48 is C3.
    const char* const names[] { "C3", "D3", "E3", "F3" };
    const struct
    {
        cb::KeysMode mode;
        bool shown;
    } cases[] { { cb::KeysMode::Off, false }, { cb::KeysMode::Strip, true }, { cb::KeysMode::Pads, false },
                { cb::KeysMode::Strip, true }, { cb::KeysMode::Off, false } };
    // The modes follow one another on the same cards, so each row also tests the change from the
    // row before it.
    for (const auto& c : cases)
    {
        setKeys (c.mode);
        tick (1.0f);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (strip.keyLabel (i), c.shown ? names[i] : "") << (int) c.mode << ", card " << i;
            EXPECT_EQ (strip.cards()[(size_t) i].keyShown.value, c.shown ? 1.0f : 0.0f) << (int) c.mode << ", card " << i;
        }
        EXPECT_EQ (strip.keyLabel (4), "") << "no card there";
    }

    // The label fades out rather than vanishing, keeping its text meanwhile.
    setKeys (cb::KeysMode::Strip);
    tick (1.0f);
    setKeys (cb::KeysMode::Off);
    // A single frame at 60 per second catches the fade on its way; the whole second used above
    // would have ended it.
    strip.tickAnimations (1.0f / 60.0f);
    EXPECT_GT (strip.cards()[2].keyShown.value, 0.5f);
    EXPECT_LT (strip.cards()[2].keyShown.value, 1.0f);
    // keyLabel() is empty once the mode is Off, so the card keeps a text of its own; otherwise a
    // blank label would fade out.
    EXPECT_EQ (strip.cards()[2].keyText, "E3");
}

/*
 * Sends gestures to a chord strip in a 900 x 560 window and reads back the result. A typical test
 * fills the processor's slots, refreshes the strip so that its cards match them, then clicks,
 * drags or drops in strip coordinates. The slots are the data; the cards, the selection and the
 * animation targets have to follow them. Animation time moves when tick() is called, so a test can
 * look at a state between two frames. The playback tests also run audio blocks before they look at
 * the engine.
 */
#include "engine/EventAssembly.h"
#include "plugin/MidiExport.h"
#include "support/MouseEvents.h"
#include "plugin/PlaybackHarness.h"
#include "ui/views/ChordStrip.h"

#include <gtest/gtest.h>

#include <algorithm>

// The chord strip driven through its real mouse and drag-and-drop handlers,
// against the real processor and engine.
namespace
{
using testing_support::Written;
using Part = ChordStrip::SlotPart;

/** A window-sized drag container with the strip at the bottom, as in the editor. */
struct Window : juce::Component, juce::DragAndDropContainer
{
};

// Offsets count semitones from the key's root, so in C an offset of 7 is G and 11 is B. A bass of
// -1 means the chord has no slash bass.
cb::StripSlot slot (int rootOffset, cb::Quality quality, const char* roman, double bars = 1.0, int bass = -1)
{
    cb::StripSlot s;
    s.chord.rootOffset = rootOffset;
    s.chord.quality = quality;
    s.chord.bassOffset = bass;
    s.chord.roman = roman;
    s.lengthBars = bars;
    return s;
}

// The property names have to match those decodePadDrag() reads. The numbers go in unchecked, so a
// test can also pass values out of range.
juce::var padPayload (int root, int quality, int bass, const char* roman, const char* name)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("padChord", true);
    object->setProperty ("root", root);
    object->setProperty ("quality", quality);
    object->setProperty ("bass", bass);
    object->setProperty ("roman", roman);
    object->setProperty ("name", name);
    // The var holds a counted reference to the object, which is freed with the last var that
    // refers to it.
    return juce::var (object);
}

class ChordStripTest : public ::testing::Test
{
public:
    ChordStripTest()
    {
        window.setSize (900, 560);
        window.addAndMakeVisible (strip);
        // 472 + 88 = 560, so the strip ends at the window's bottom edge, and y = 0 in the strip is
        // y = 472 in the window. The pixel values in the tests below depend on this width and
        // height.
        strip.setBounds (0, 472, 900, 88);
        // Every report is kept, so comparing the whole list also catches a selection that is
        // reported twice.
        strip.onSelectionChanged = [this] (int index) { selections.push_back (index); };
    }

    /** The strip holds these slots (I, IV, V, vi in C major unless given). */
    void fill (std::vector<cb::StripSlot> slots = { slot (0, cb::Quality::Major, "I"), slot (5, cb::Quality::Major, "IV"),
                                                    slot (7, cb::Quality::Major, "V"), slot (9, cb::Quality::Minor, "vi") })
    {
        processor().strip.slots.clear();
        for (const auto& s : slots)
            processor().strip.add (s);
        // The order matters: the slots are complete before the processor is told, and refresh()
        // then matches the cards to them. The closing tick() gives the strip one frame without
        // letting time pass.
        processor().stripChanged();
        strip.refresh();
        tick();
    }

    // Begins with a zero-length frame, which lets the strip update its state while the animations
    // stand still; tick() does no more than that. A longer time follows in steps of 1/60 s, so
    // tick (0.1f) runs about six of them.
    void tick (float seconds = 0.0f)
    {
        strip.tickAnimations (0.0f);
        for (auto t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            strip.tickAnimations (1.0f / 60.0f);
    }

    VantorChordsProcessor& processor() { return host.processor; }

    // The roman numerals serve as the chords' identities, so one comparison shows both which slots
    // exist and their order.
    std::vector<std::string> romans()
    {
        std::vector<std::string> out;
        for (const auto& s : processor().strip.slots)
            out.push_back (s.chord.roman);
        return out;
    }

    /** Points on card i, in the strip's coordinates. */
    juce::Point<float> body (int i) const { return { strip.cards[(size_t) i].x.value + strip.cards[(size_t) i].w.value / 2.0f, 30.0f }; }
    // Measured from the card's left edge, so the point stays on the pill when a new length changes
    // the card's width. For a card at x = 88 it is (108, 55).
    juce::Point<float> pill (int i) const { return { strip.cards[(size_t) i].x.value + 20.0f, 55.0f }; }
    // Measured from the right edge: a card at x = 88 that is 114 wide has its cross at x = 192.
    juce::Point<float> cross (int i) const
    {
        return { strip.cards[(size_t) i].x.value + strip.cards[(size_t) i].w.value - 10.0f, 28.0f };
    }
    // Four one-bar cards end at x = 562 and the well ends at 746, so 700 is free space with the
    // default slots. A fuller strip would have a card there.
    juce::Point<float> emptyWell() const { return { 700.0f, 44.0f }; }

    // There is no source component, so the strip has to decide from the payload and the position.
    // y = 44 is the middle of the 88 px strip.
    juce::DragAndDropTarget::SourceDetails drag (const juce::var& payload, float x)
    {
        return { payload, nullptr, { juce::roundToInt (x), 44 } };
    }

    // The declaration order matters: the strip is built on the host's processor and the mouse on
    // the strip. On destruction the window goes before the strip, which it holds as a child
    // without owning it.
    testing_support::Host host;
    ChordStrip strip { host.processor };
    Window window;
    MouseEvents mouse { strip };
    std::vector<int> selections;
};
} // namespace

TEST_F (ChordStripTest, LaysOutOneBarCardsWithSixPixelGapsAndShrinksWhenFull)
{
    fill();
    ASSERT_EQ (strip.cards.size(), 4u);
    // A one-bar card takes 120 px, 114 for itself and 6 for the gap. The well starts at x = 82 and
    // the first card 6 px inside it, which gives 88, 208, 328 and 448.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ (strip.cards[(size_t) i].x.value, 88.0f + 120.0f * (float) i);
        EXPECT_FLOAT_EQ (strip.cards[(size_t) i].w.value, 114.0f);
    }
    EXPECT_EQ (strip.playButton.getBounds(), juce::Rectangle<int> (20, 18, 52, 52));
    EXPECT_EQ (strip.dragButton.getBounds(), juce::Rectangle<int> (756, 18, 124, 52));

    // Sixteen bars: the last card ends 6 px before the end of the well.
    fill (std::vector<cb::StripSlot> (16, slot (0, cb::Quality::Major, "I")));
    const auto& last = strip.cards.back();
    // At full size sixteen cards would need 16 x 120 = 1920 px, but the well has 664. They shrink
    // until the last one ends at 740; the tolerance absorbs the rounding of the fractional widths.
    EXPECT_NEAR (last.x.value + last.w.value, 82.0f + 664.0f - 6.0f, 1.0e-3f);
}

TEST_F (ChordStripTest, InsertIndexIsTheNearestCardEdge)
{
    EXPECT_EQ (strip.insertIndexAt (500.0f), 0); // empty strip
    fill();
    // The index changes at the middle of a card. Card 0 spans 88 to 202 with its middle at 145, so
    // 140 gives 0 and 150 gives 1. Positions beyond either end give the first or the last index.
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
    EXPECT_EQ (strip.partAt (1, cross (1)), Part::remove);
    // There is no card 7, so the answer is none and not an access past the end of the cards.
    EXPECT_EQ (strip.partAt (7, body (1)), Part::none);
}

TEST_F (ChordStripTest, ClicksSelectAndDeselect)
{
    struct Case
    {
        const char* what;
        int selectedBefore;
        std::function<void (ChordStripTest&)> gesture;
        int selectedAfter;
    };
    const std::vector<Case> cases {
        { "click selects", -1, [] (ChordStripTest& t) { t.mouse.click (t.body (1)); }, 1 },
        { "click on the selected card deselects", 1, [] (ChordStripTest& t) { t.mouse.click (t.body (1)); }, -1 },
        { "click on another card moves the selection", 1, [] (ChordStripTest& t) { t.mouse.click (t.body (3)); }, 3 },
        { "press on one card, release on another: nothing", -1,
          [] (ChordStripTest& t)
          {
              // A click needs the press and the release on the same card, and, as the next case
              // shows, on the same part of it.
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
        fill();
        strip.setSelected (c.selectedBefore);
        // setSelected() can report a change too. The list is emptied after it, so what remains
        // comes from the gesture alone.
        selections.clear();
        c.gesture (*this);
        EXPECT_EQ (strip.selectedIndex, c.selectedAfter);
        // A changed selection is reported exactly once with its new index, and an unchanged one is
        // not reported.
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
        mouse.click (pill (0));
        tick();
        seen.push_back (processor().strip.slots[0].lengthBars);
    }
    // From 0.5 the four clicks give 1, 2, then back to 0.5 and 1, so the cycle is seen to wrap
    // around. The second slot must keep its length.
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
    // Removing the selected card clears the selection. Removing one before it moves the index down
    // (2 becomes 1), and removing one after it leaves the index alone.
    for (const auto& c : { Case { 2, 2, -1 }, Case { 2, 0, 1 }, Case { 1, 3, 1 }, Case { -1, 1, -1 } })
    {
        SCOPED_TRACE ("selected " + std::to_string (c.selected) + ", removed " + std::to_string (c.removed));
        fill();
        strip.setSelected (c.selected);
        mouse.click (cross (c.removed));
        EXPECT_EQ (processor().strip.slots.size(), 3u);
        EXPECT_EQ (strip.cards.size(), 3u);
        EXPECT_EQ (strip.selectedIndex, c.selectedAfter);

        // The removed card fades out where it stood.
        ASSERT_EQ (strip.leavingCards.size(), 1u);
        EXPECT_EQ (strip.leavingCards[0].appear.target, 0.0f);
        // One second outlasts the fade. The record is then dropped, so the next case starts
        // without leaving cards.
        tick (1.0f);
        EXPECT_TRUE (strip.leavingCards.empty());
    }
}

TEST_F (ChordStripTest, DraggingACardReordersTheStripAndFollowsTheSelection)
{
    fill();
    strip.setSelected (2);
    selections.clear();

    // Card 0 grabbed in its middle and carried to where card 2 starts.
    const auto from = body (0);
    // The distance from the card's left edge to the pointer, here 57 px. Adding it to 328 puts the
    // carried card's left edge exactly where card 2 starts.
    const auto grab = from.x - strip.cards[0].x.value;
    mouse.down (from);
    // 10 px is beyond the click tolerance, within which a 4 px movement still counts as a click,
    // so this starts the reorder.
    mouse.drag (from + juce::Point<float> (10.0f, 0.0f));
    EXPECT_TRUE (strip.reordering);
    EXPECT_EQ (strip.cards[0].lift.target, 1.0f);
    mouse.drag ({ 328.0f + grab, 30.0f });
    EXPECT_EQ (strip.reorderTarget, 2);
    EXPECT_EQ (strip.displayOrder(), (std::vector<int> { 1, 2, 0, 3 }));
    mouse.up ({ 328.0f + grab, 30.0f });

    EXPECT_EQ (romans(), (std::vector<std::string> { "IV", "V", "I", "vi" }));
    EXPECT_EQ (strip.selectedIndex, 1);
    EXPECT_EQ (selections, std::vector<int> { 1 });
    EXPECT_FALSE (strip.reordering);
    // The card record travelled with its slot and settles back on the band.
    EXPECT_EQ (strip.cards[2].lift.target, 0.0f);
    EXPECT_EQ (strip.cards[2].name.to, strip.slotName (2, false));
}

TEST_F (ChordStripTest, DraggingTheOnlyCardChangesNothing)
{
    fill ({ slot (0, cb::Quality::Major, "I") });
    // A copy, so the comparison below covers the whole strip as it was before the drag.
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
    ASSERT_TRUE (strip.reordering);
    // Above the window: the strip sits at y = 472 in it.
    mouse.drag ({ body (1).x, -500.0f });
    // -500 in the strip is 472 - 500 = -28 in the window, above its top edge. The reorder gives
    // way to an external drag, the card is set down, and the release changes no slot.
    EXPECT_FALSE (strip.reordering);
    EXPECT_TRUE (strip.externalDragStarted);
    EXPECT_EQ (strip.cards[1].lift.target, 0.0f);
    mouse.up ({ body (1).x, -500.0f });
    EXPECT_FALSE (strip.externalDragStarted);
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
    // Builds a payload with just the given properties, to show which ones may be missing: padChord
    // has to be there and true, the others have defaults.
    auto withOnly = [] (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        auto* object = new juce::DynamicObject();
        for (const auto& [name, value] : properties)
            object->setProperty (name, value);
        return juce::var (object);
    };
    // Numbers out of range are clamped and not wrapped: a root of 14 becomes 11, not 2. Root ends
    // up in 0 to 11, quality in 0 to 24 and bass in -1 to 11, where -1 stands for no bass.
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
        // The strip must show interest in exactly the payloads it can decode.
        EXPECT_EQ (strip.isInterestedInDragSource (drag (c.description, 100.0f)), c.accepted);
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
    for (const auto& c : { Case { "before the first card", 60.0f, 0 }, Case { "between cards 1 and 2", 330.0f, 2 },
                           Case { "after the last card", 640.0f, 4 } })
    {
        SCOPED_TRACE (c.what);
        fill();
        strip.setSelected (3);
        const auto payload = padPayload (2, (int) cb::Quality::Minor, -1, "ii", "Dm");
        // The calls come in the order of a real drag: enter, move, drop. The tick between them
        // lets the phantom become visible before the drop.
        strip.itemDragEnter (drag (payload, c.x));
        EXPECT_EQ (strip.dropIndex, c.index);
        EXPECT_EQ (strip.phantom.name.to, "Dm");
        tick (0.1f);
        EXPECT_GT (strip.phantom.appear.value, 0.001f);
        strip.itemDragMove (drag (payload, c.x));
        strip.itemDropped (drag (payload, c.x));

        ASSERT_EQ (processor().strip.slots.size(), 5u);
        const auto& added = processor().strip.slots[(size_t) c.index];
        EXPECT_EQ (added.chord.roman, "ii");
        EXPECT_EQ (added.lengthBars, 1.0);
        EXPECT_FALSE (added.inversionOverride.has_value());
        EXPECT_EQ (strip.cards.size(), 5u);
        // The new card grows out of the phantom rather than from nothing.
        EXPECT_FLOAT_EQ (strip.cards[(size_t) c.index].appear.value, 0.6f);
        EXPECT_EQ (strip.phantom.appear.value, 0.0f);
        // A pad dropped at or before the selected index 3 pushes that chord to 4. Dropped at the
        // end, at index 4, it leaves the selection at 3.
        EXPECT_EQ (strip.dropIndex, -1);
        // The selection stays on its chord.
        EXPECT_EQ (strip.selectedIndex, c.index <= 3 ? 4 : 3);
    }
}

TEST_F (ChordStripTest, AFullStripRefusesPadsAndFlashes)
{
    fill (std::vector<cb::StripSlot> (16, slot (0, cb::Quality::Major, "I")));
    const auto payload = padPayload (5, 0, -1, "IV", "F");
    strip.itemDragEnter (drag (payload, 300.0f));
    // With sixteen slots no phantom opens, and the drop that follows must not add a slot or a card
    // either.
    EXPECT_EQ (strip.dropIndex, -1);
    EXPECT_EQ (strip.rejectFlash.target, 1.0f);
    strip.itemDragMove (drag (payload, 300.0f));
    strip.itemDropped (drag (payload, 300.0f));
    EXPECT_EQ (processor().strip.slots.size(), 16u);
    EXPECT_EQ (strip.cards.size(), 16u);

    // About 0.1 s has passed after this tick and about 0.2 s after the next, so the two checks lie
    // on either side of the hold time.
    tick (0.1f);
    EXPECT_EQ (strip.rejectFlash.target, 1.0f) << "the flash holds for 0.14 s";
    tick (0.1f);
    EXPECT_EQ (strip.rejectFlash.target, 0.0f);
}

TEST_F (ChordStripTest, LeavingWithAPadHidesThePhantom)
{
    fill();
    const auto payload = padPayload (5, 0, -1, "IV", "F");
    strip.itemDragEnter (drag (payload, 300.0f));
    // The phantom has to be partly open first, or its closing after the exit would show nothing.
    tick (0.2f);
    strip.itemDragExit (drag (payload, 900.0f));
    EXPECT_EQ (strip.dropIndex, -1);
    tick (1.0f);
    EXPECT_EQ (strip.phantom.appear.value, 0.0f);
    EXPECT_EQ (processor().strip.slots.size(), 4u);
}

TEST_F (ChordStripTest, RefreshFollowsAStripChangedElsewhere)
{
    fill();
    strip.setSelected (3);
    selections.clear();
    const auto oldName = strip.cards[0].name.to;

    // A shorter progression arrives (a library load, a restored state).
    processor().strip.slots = { slot (9, cb::Quality::Minor, "vi"), slot (5, cb::Quality::Major, "IV") };
    strip.refresh();

    EXPECT_EQ (strip.cards.size(), 2u);
    EXPECT_EQ (strip.leavingCards.size(), 2u);
    for (const auto& leaving : strip.leavingCards)
        EXPECT_EQ (leaving.appear.target, 0.0f);
    // Cards are matched by position: card 0 keeps its record and takes a new name, while the two
    // surplus cards leave. No tick has run yet, so the cross-fade is still at its start.
    EXPECT_EQ (strip.cards[0].name.from, oldName);
    EXPECT_EQ (strip.cards[0].name.to, strip.slotName (0, false));
    EXPECT_EQ (strip.cards[0].name.mix.value, 0.0f) << "names cross-fade";
    // The selected index 3 no longer exists among two slots, so the selection is cleared and the
    // change reported.
    EXPECT_EQ (strip.selectedIndex, -1);
    EXPECT_EQ (selections, std::vector<int> { -1 });
}

TEST_F (ChordStripTest, PlayButtonStartsAndStopsTheStripThroughTheEngine)
{
    fill ({ slot (0, cb::Quality::Major, "I") });
    MouseEvents play { strip.playButton };
    play.click ({ 26.0f, 26.0f });

    // The click only asks for playback; the notes appear when the engine processes a block.
    const auto started = host.block (512);
    std::vector<int> pitches;
    for (const auto& w : started)
        if (w.on)
            pitches.push_back (w.pitch);
    std::vector<int> expected;
    // The expected notes are computed with the processor's own parameters, strip and seed, so they
    // match what the engine plays. Those starting at 0 fall in the first block.
    for (const auto& note : cb::eventsFor (processor().paramValues(), processor().strip, processor().seed))
        if (note.start == 0.0)
            expected.push_back (note.pitch);
    ASSERT_FALSE (expected.empty());
    EXPECT_EQ (pitches, expected);

    tick();
    EXPECT_TRUE (strip.stripPlaying);
    EXPECT_TRUE (strip.playButton.playing);

    play.click ({ 26.0f, 26.0f });
    const auto stopped = host.block (512);
    // Each note that was started needs its own note-off, or it would keep sounding after the stop.
    EXPECT_EQ (std::count_if (stopped.begin(), stopped.end(), [] (const Written& w) { return ! w.on; }), (long) pitches.size());
    tick();
    EXPECT_FALSE (strip.stripPlaying);
}

TEST_F (ChordStripTest, AnEmptyStripDisablesItsButtonsAndStopsOnlyItsOwnPlayback)
{
    EXPECT_FALSE (strip.playButton.isEnabled());
    EXPECT_FALSE (strip.dragButton.isEnabled());
    MouseEvents play { strip.playButton };
    play.click ({ 26.0f, 26.0f });
    host.block (512);
    // The button of an empty strip is disabled, so the click must not reach the engine.
    EXPECT_FALSE (processor().engine.isPlaying());

    for (const auto libraryPreviewPlays : { false, true })
    {
        SCOPED_TRACE (libraryPreviewPlays ? "a library preview plays" : "the strip plays");
        fill();
        EXPECT_TRUE (strip.playButton.isEnabled());
        processor().engine.play();
        host.block (512);
        ASSERT_TRUE (processor().engine.isPlaying());

        // Tells the strip whether the engine is busy with someone else's preview. Emptying the
        // strip stops the engine when this returns false and leaves it running when it returns
        // true.
        strip.isOtherPreviewActive = [libraryPreviewPlays] { return libraryPreviewPlays; };
        processor().strip.slots.clear();
        strip.refresh();
        host.block (512);
        EXPECT_EQ (processor().engine.isPlaying(), libraryPreviewPlays);

        // While a library preview plays the strip shows no playback of its own.
        tick();
        EXPECT_FALSE (strip.stripPlaying);
        // In the preview case the engine is still running, so it is stopped here and given a block
        // before the test ends.
        processor().engine.stop();
        host.block (512);
    }
}

TEST_F (ChordStripTest, LengthTextsAndWideCards)
{
    fill ({ slot (0, cb::Quality::Major, "I", 0.5), slot (5, cb::Quality::Major, "IV", 1.0),
           slot (7, cb::Quality::Major, "V", 2.0) });
    EXPECT_EQ (strip.cards[0].lengthText.to, juce::String::fromUTF8 ("\xc2\xbd"));
    EXPECT_EQ (strip.cards[1].lengthText.to, "1 BAR");
    EXPECT_EQ (strip.cards[2].lengthText.to, "2 BARS");
    EXPECT_EQ (strip.cards[1].wide.value, 1.0f) << "a card's first frame shows its width state at once";

    // Sixteen bars of mixed lengths make every card narrow.
    std::vector<cb::StripSlot> many;
    // Half-bar and two-bar slots alternate: 8 x 0.5 + 8 x 2 = 20 bars. Cards this narrow show "2"
    // in place of "2 BARS", while the half sign stays as it is.
    for (int i = 0; i < 16; ++i)
        many.push_back (slot (0, cb::Quality::Major, "I", i % 2 == 0 ? 0.5 : 2.0));
    fill (many);
    EXPECT_EQ (strip.cards[0].lengthText.to, juce::String::fromUTF8 ("\xc2\xbd"));
    EXPECT_EQ (strip.cards[1].lengthText.to, "2");
}

TEST_F (ChordStripTest, ResizingSnapsTheCardsToTheirNewPlaces)
{
    fill();
    strip.setBounds (0, 472, 700, 88);
    tick();
    for (const auto& card : strip.cards)
    {
        // The tick above passed no time, so value and target can be equal only if the cards jumped
        // to their places without an animation.
        EXPECT_EQ (card.x.value, card.x.target);
        EXPECT_EQ (card.w.value, card.w.target);
    }
    // The strip is 200 px narrower, which leaves a well of 464 px ending at 546. At full size the
    // last card would end at 562, so the cards must have shrunk.
    EXPECT_LT (strip.cards.back().x.value + strip.cards.back().w.value, 20.0f + 62.0f + 464.0f);
}

TEST_F (ChordStripTest, NamesLabelsAndFileNames)
{
    // C major; the V over its third has a slash bass.
    processor().apvts.getParameter ("root")->setValueNotifyingHost (0.0f);
    processor().apvts.getParameter ("scale")->setValueNotifyingHost (0.0f);
    processor().apvts.getParameter ("complexity")->setValueNotifyingHost (0.0f);
    fill ({ slot (0, cb::Quality::Major, "I"), slot (7, cb::Quality::Major, "V/3", 1.0, 11) });

    EXPECT_EQ (strip.slotName (0, false), "C");
    EXPECT_EQ (strip.slotName (1, false), "G/B");
    // With true the slash becomes an underscore, because a slash would separate folders in a file
    // name.
    EXPECT_EQ (strip.slotName (1, true), "G_B");
    EXPECT_EQ (strip.stripLabel(), juce::String::fromUTF8 ("C \xe2\x80\x93 G/B"));

    fill ({ slot (0, cb::Quality::Major, "I") });
    EXPECT_EQ (strip.stripLabel(), "C");
}

TEST_F (ChordStripTest, ExternalDragsWriteTheSameFileAsTheExport)
{
    fill();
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
        // Gives the second export a place of its own, so that two separately written files are
        // compared byte for byte.
        const juce::TemporaryFile folder;
        const auto expected = cb::exportMidi (processor().strip, processor().paramValues(), processor().seed, target, 0.0,
                                              folder.getFile());
        ASSERT_TRUE (expected.has_value());
        juce::MemoryBlock fromExport;
        ASSERT_TRUE (expected->loadFileAsData (fromExport));
        EXPECT_EQ (fromDrag, fromExport);
    }

    juce::StringArray files;
    // Four slots have the indices 0 to 3, so 4 is the first one past the end. A refused drag must
    // also leave the file list empty.
    EXPECT_FALSE (strip.prepareExternalDrag ("slot:4", files));
    EXPECT_FALSE (strip.prepareExternalDrag ("slot:-1", files));
    EXPECT_TRUE (files.isEmpty());
}

#include "ui/strip/ChordStripTestSupport.h"

#include <algorithm>
#include <set>

// A pad dropped on a card's middle replaces its chord; near its edges, in
// the gaps and at the ends it inserts a card. Driven through the real
// drag-and-drop callbacks.
namespace
{
using namespace chord_strip_testing;
using Cards = ChordStripCardsTest;

const auto padIi = [] { return padPayload (2, (int) cb::Quality::Minor7, -1, "ii7", "Dm7"); };

cb::RelChord padChord()
{
    cb::RelChord chord;
    chord.rootOffset = 2;
    chord.quality = cb::Quality::Minor7;
    chord.roman = "ii7";
    return chord;
}

/** I, IV (2 bars, its own inversion and a top line), V (half a bar), vi. */
std::vector<cb::StripSlot> mixedSlots()
{
    auto slots = std::vector<cb::StripSlot> { slot (0, cb::Quality::Major, "I"), slot (5, cb::Quality::Major, "IV", 2.0),
                                              slot (7, cb::Quality::Major, "V", 0.5), slot (9, cb::Quality::Minor, "vi") };
    slots[1].inversionOverride = 1;
    slots[1].melody = { { 4, 0.0, 1.0, 90 }, { 7, 2.0, 2.0, 90 } };
    return slots;
}
} // namespace

TEST_F (Cards, APadOnACardsMiddleReplacesItsChordElsewhereItInserts)
{
    struct Case
    {
        const char* what;
        int card;       // the card the position is measured on
        float fraction; // of its width; below 0 or above 1 is outside it
        int replaced;   // -1: none
        int inserted;   // -1: none
    };
    const Case cases[] {
        { "the middle of the wide card", 1, 0.5f, 1, -1 },
        { "just inside its middle zone", 1, 0.15f, 1, -1 },
        { "near its left edge", 1, 0.05f, -1, 1 },
        { "near its right edge", 1, 0.95f, -1, 2 },
        { "the middle of the narrow card", 2, 0.5f, 2, -1 },
        { "near the narrow card's right edge", 2, 0.9f, -1, 3 },
        { "the gap after the first card", 0, 1.02f, -1, 1 },
        { "before the first card", 0, -0.1f, -1, 0 },
        { "after the last card", 3, 1.3f, -1, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill (mixedSlots());
        const auto before = processor().strip;
        const auto steps = processor().history.undoableSteps();
        const auto card = strip.layout ({ 0, 1, 2, 3 })[(size_t) c.card];
        const auto x = card.x + c.fraction * card.w;

        strip.itemDragEnter (drag (padIi(), x));
        strip.itemDragMove (drag (padIi(), x));
        tick (0.3f);

        // The marking shows what the drop will do before it happens.
        EXPECT_EQ (strip.drop().replaceIndex(), c.replaced);
        EXPECT_EQ (strip.drop().insertIndex(), c.inserted);
        EXPECT_EQ (strip.drop().phantom().appear.target, c.inserted >= 0 ? 1.0f : 0.0f);
        for (int i = 0; i < (int) strip.cards().size(); ++i)
            EXPECT_EQ (strip.cards()[(size_t) i].replacing.target, i == c.replaced ? 1.0f : 0.0f) << "card " << i;
        if (c.replaced >= 0)
        {
            EXPECT_EQ (strip.drop().padName(), "Dm7");
        }
        EXPECT_EQ (strip.drop().fullNotice().target, 0.0f);

        strip.itemDropped (drag (padIi(), x));

        auto expected = before;
        if (c.replaced >= 0)
        {
            expected.slots[(size_t) c.replaced].chord = padChord();
            // The wide card's top line (E, G) moves onto Dm7: F, A.
            if (c.replaced == 1)
                expected.slots[1].melody = { { 5, 0.0, 1.0, 90 }, { 9, 2.0, 2.0, 90 } };
        }
        else
        {
            cb::StripSlot added;
            added.chord = padChord();
            expected.slots.insert (expected.slots.begin() + c.inserted, added);
        }
        EXPECT_EQ (processor().strip, expected);
        EXPECT_EQ (strip.cards().size(), expected.slots.size());
        EXPECT_EQ (strip.drop().replaceIndex(), -1);
        EXPECT_EQ (strip.drop().insertIndex(), -1);

        EXPECT_EQ (processor().history.undoableSteps(), steps + 1);
        processor().history.undo();
        EXPECT_EQ (processor().strip, before);
    }
}

TEST_F (Cards, MovingBetweenACardsMiddleAndItsEdgeSwitchesTheMarking)
{
    fill();
    const auto card = strip.layout ({ 0, 1, 2, 3 })[1];
    const auto middle = card.x + card.w / 2.0f;
    const auto edge = card.x + 2.0f;

    strip.itemDragEnter (drag (padIi(), edge));
    tick (0.3f);
    EXPECT_EQ (strip.drop().insertIndex(), 1);
    EXPECT_EQ (strip.drop().phantom().appear.target, 1.0f);
    EXPECT_EQ (strip.cards()[1].replacing.target, 0.0f);

    strip.itemDragMove (drag (padIi(), middle));
    tick (0.3f);
    EXPECT_EQ (strip.drop().insertIndex(), -1);
    EXPECT_EQ (strip.drop().replaceIndex(), 1);
    EXPECT_EQ (strip.drop().phantom().appear.target, 0.0f) << "no insertion opens under a replacement";
    EXPECT_EQ (strip.cards()[1].replacing.target, 1.0f);

    strip.itemDragMove (drag (padIi(), edge));
    EXPECT_EQ (strip.drop().insertIndex(), 1);
    EXPECT_EQ (strip.drop().phantom().appear.target, 1.0f);
    EXPECT_EQ (strip.drop().phantom().w.value, 0.0f) << "the phantom opens afresh";
    tick();
    EXPECT_EQ (strip.cards()[1].replacing.target, 0.0f);

    strip.itemDragMove (drag (padIi(), middle));
    strip.itemDragExit (drag (padIi(), 900.0f));
    tick();
    EXPECT_EQ (strip.drop().replaceIndex(), -1);
    EXPECT_EQ (strip.cards()[1].replacing.target, 0.0f);
    EXPECT_EQ (processor().strip.slots.size(), 4u);
}

TEST_F (Cards, AFullStripStillTakesReplacementsButNoNewCards)
{
    fill (std::vector<cb::StripSlot> (16, slot (0, cb::Quality::Major, "I")));
    const auto before = processor().strip;
    const auto& fifth = strip.cards()[5];
    const auto middle = fifth.x.value + fifth.w.value / 2.0f;
    const auto edge = fifth.x.value + 1.0f;

    // Between cards: refused, and said so.
    strip.itemDragEnter (drag (padIi(), edge));
    EXPECT_EQ (strip.drop().insertIndex(), -1);
    EXPECT_EQ (strip.drop().replaceIndex(), -1);
    EXPECT_EQ (strip.drop().fullNotice().target, 1.0f);
    strip.itemDropped (drag (padIi(), edge));
    EXPECT_EQ (processor().strip, before);

    // On a card's middle: replaced, without the notice.
    strip.itemDragEnter (drag (padIi(), middle));
    EXPECT_EQ (strip.drop().replaceIndex(), 5);
    EXPECT_EQ (strip.drop().fullNotice().target, 0.0f);
    strip.itemDropped (drag (padIi(), middle));

    auto expected = before;
    expected.slots[5].chord = padChord();
    EXPECT_EQ (processor().strip, expected);
}

// Starlight Bossa in A with its top line: the Dmaj7 pad dropped on the
// E7b9 card must not keep the E7b9's F, G#, B (F grinds against the F#).
TEST_F (Cards, AReplacedChordGetsATopLineThatFitsItWhereverTheLineGoes)
{
    const auto& entries = VantorChordsProcessor::library().entries;
    const auto bossa = std::find_if (entries.begin(), entries.end(), [] (const cb::LibraryEntry& e) { return e.id == "vantor-009"; });
    ASSERT_NE (bossa, entries.end());
    ASSERT_EQ (bossa->name, "Starlight Bossa");
    setParameter ("root", 9.0f);
    setParameter ("scale", 0.0f);
    ASSERT_TRUE (processor().paramValues().topline);
    fill (cb::toStrip (*bossa).slots);
    ASSERT_EQ (strip.slotName (1, false), juce::String::fromUTF8 ("E7\xe2\x99\xad" "9"));

    // The pad as the grid makes it: the D triad, shown as Dmaj7 with COMPLEXITY at 1.
    const auto dMaj7 = padPayload (5, (int) cb::Quality::Major, -1, "IV", "Dmaj7");
    const auto card = strip.layout ({ 0, 1, 2, 3, 4, 5, 6 })[1];
    strip.itemDragEnter (drag (dMaj7, card.x + card.w / 2));
    strip.itemDragMove (drag (dMaj7, card.x + card.w / 2));
    strip.itemDropped (drag (dMaj7, card.x + card.w / 2));
    ASSERT_EQ (processor().strip.slots[1].chord.quality, cb::Quality::Major);
    ASSERT_EQ (strip.slotName (1, false), "Dmaj7");

    // Stored with the card: F# on beat 1, G# between, A on beat 3, in the old rhythm.
    const std::vector<cb::MelodyNote> fitted { { 9, 0.0, 1.5, 100 }, { 11, 1.5, 0.5, 100 }, { 12, 2.0, 2.0, 100 } };
    EXPECT_EQ (processor().strip.slots[1].melody, fitted);

    // Heard: the loop plays F#5, G#5 and A5 over the card, never F5.
    std::set<int> heard;
    processor().engine.play();
    const int barSamples = 96000; // 4 beats at 120 bpm, 48 kHz
    for (int at = 0; at < 2 * barSamples; at += 512)
        for (const auto& note : host.block (512))
            if (note.on && at + note.sample >= barSamples)
                heard.insert (note.pitch);
    for (const auto pitch : { 78, 80, 81 })
        EXPECT_EQ (heard.count (pitch), 1u) << pitch;
    EXPECT_EQ (heard.count (77), 0u);

    // Dragged out: the card's file carries the same line.
    juce::StringArray files;
    ASSERT_TRUE (strip.prepareExternalDrag ("slot:1", files));
    juce::FileInputStream in { juce::File (files[0]) };
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    std::set<int> dragged;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* event : *midi.getTrack (t))
            if (event->message.isNoteOn())
                dragged.insert (event->message.getNoteNumber());
    EXPECT_EQ (dragged.count (78), 1u);
    EXPECT_EQ (dragged.count (77), 0u);

    // Saved with the project (what the user library and the CLI read back).
    juce::MemoryBlock state;
    processor().getStateInformation (state);
    VantorChordsProcessor reloaded;
    reloaded.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (reloaded.strip.slots[1].melody, fitted);
}

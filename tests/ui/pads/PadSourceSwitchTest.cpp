/*
 * Checks that choosing a source for the pads changes the chords on the grid, their labels and
 * reasons, the saved project state, and what the mouse and MIDI keys sound. A test acts through
 * the switch, the strip or a parameter, then compares the grid's palette with lists got by calling
 * the chord engine directly, while a few literal names pin the result down. Changes made straight
 * on the processor are followed by a dispatch of its pending change messages, which JUCE would
 * otherwise deliver later from the message loop. Label texts can be checked at once, but animated
 * amounts reach their end values only after frames have run.
 */
#include "engine/Chord.h"
#include "engine/Complexity.h"
#include "engine/HarmonicMoves.h"
#include "engine/Naming.h"
#include "engine/Voicing.h"
#include "library/SuggestNext.h"
#include "plugin/PlaybackHarness.h"
#include "support/EditorPadsFixture.h"
#include "support/MouseEvents.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/pads/PadGridPad.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// The pads' source switch inside the real editor: clicked and keyed through
// its handlers, the pads it brings heard through processBlock, dragged and
// dropped onto the real strip, and played from a MIDI keyboard.
namespace
{
using testing_support::Written;

using testing_support::frame;
using testing_support::slot;

// Puts an engine string through the theme's own text conversion, so that it can be compared with a
// label. The strings may hold UTF-8 such as the dash in "vi–IV", which juce::String's plain char
// constructor does not accept, hence fromUTF8.
juce::String pretty (const std::string& text)
{
    return Theme::pretty (juce::String::fromUTF8 (text.c_str()));
}

// GoogleTest constructs the fixture anew for each test, so the key, scale and complexity below are
// in force whenever a test body starts.
class PadSourceSwitchTest : public testing_support::EditorPadsFixture
{
public:
    PadSourceSwitchTest()
    {
        // C major at 7ths.
        set ("root", 0);
        set ("scale", 0);
        // The same 1 is passed to cb::applyComplexity in the colour test, and the two must agree.
        // It is also why captions read "Fmaj7" and "Cmaj7" although the strip holds plain major
        // chords.
        set ("complexity", 1);
        deliverChange();
        settle();
    }

    PadSourceSwitch& sourceSwitch() { return grid().sourceSwitch; }

    // Some tests compare fades with exactly 0 or 1 afterwards, so the default run of frames has to
    // outlast the longest fade.
    void settle() { runFrames(); }

    /** A click in the middle of segment i of the switch. */
    void clickSegment (int i)
    {
        MouseEvents mouse (sourceSwitch());
        // Three equal segments: for i = 2 the click lands at 2.5 thirds, five sixths of the way
        // across. The height of 10 px is fixed and must stay inside the switch.
        const auto w = (float) sourceSwitch().getWidth() / 3.0f;
        const juce::Point<float> at (w * ((float) i + 0.5f), 10.0f);
        mouse.down (at);
        mouse.up (at);
    }

    // Writes the slots directly, with no step in the undo history, so the processor has to be told
    // through stripChanged(). The dispatch then delivers the change before the caller looks at the
    // pads.
    void setStrip (std::vector<cb::StripSlot> slots)
    {
        processor().strip.slots = std::move (slots);
        processor().stripChanged();
        processor().changeBroadcaster.dispatchPendingMessages();
    }

    /** The written chords the pads show now. */
    std::vector<cb::RelChord> shownBases()
    {
        // Collects base, the chord as written, not chord, which is what the pad sounds.
        // Comparisons made with this list therefore do not depend on the complexity setting.
        std::vector<cb::RelChord> bases;
        for (const auto& p : grid().palette)
            bases.push_back (p.base);
        return bases;
    }

    // Drops the reasons and keeps the order, so a comparison also fails when the right chords sit
    // on the wrong pads.
    static std::vector<cb::RelChord> chordsOf (const std::vector<cb::Suggestion>& suggestions)
    {
        std::vector<cb::RelChord> chords;
        for (const auto& s : suggestions)
            chords.push_back (s.chord);
        return chords;
    }

    // The expected Next pads for a given history. Scale, corpus and count have to match what the
    // grid uses: C major from the constructor, the processor's own corpus, and 14 for the 14 pads.
    std::vector<cb::RelChord> nextAfter (const std::vector<cb::RelChord>& chords)
    {
        return chordsOf (cb::suggestNext (chords, cb::Scale::Major, VantorChordsProcessor::nextChordCorpus(), 14));
    }

    /** The pitches the last block turned on, and off. */
    std::vector<int> keyed() { return pitches (true); }
    std::vector<int> released() { return pitches (false); }

    // Reads the MIDI left by the last block, so it must be called before another block runs. The
    // result is sorted because the order of notes within a chord is not under test; sample
    // positions are ignored.
    std::vector<int> pitches (bool on)
    {
        std::vector<int> out;
        for (const auto& w : testing_support::written (host.midi))
            if (w.on == on)
                out.push_back (w.pitch);
        return sorted (out);
    }

    static std::vector<int> sorted (std::vector<int> pitches)
    {
        std::sort (pitches.begin(), pitches.end());
        return pitches;
    }
};

// ---- the switch ----------------------------------------------------------------------

TEST_F (PadSourceSwitchTest, AClickOnASegmentShowsItsChordsWithTheirReasons)
{
    EXPECT_EQ (sourceSwitch().selected(), cb::PadSource::inKey);
    EXPECT_TRUE (pad (0).reason.to.isEmpty());
    // Kept so that the return to the first segment can be shown to restore the very same pads.
    const auto palette = shownBases();

    clickSegment (2);
    EXPECT_EQ (processor().padSources.source(), cb::PadSource::colour);
    EXPECT_EQ (sourceSwitch().selected(), cb::PadSource::colour);
    const auto colours = cb::colourChords (cb::Scale::Major, 14);
    ASSERT_EQ (grid().palette.size(), 14u);
    for (int i = 0; i < 14; ++i)
    {
        const auto& colour = colours[(size_t) i];
        EXPECT_EQ (grid().palette[(size_t) i].base, colour.chord) << i;
        EXPECT_EQ (pad (i).reason.to, pretty (colour.reason)) << i;
        EXPECT_EQ (pad (i).roman.to, pretty (colour.chord.roman)) << i;
        // The roman numeral comes from the written chord, but the name comes from the chord after
        // complexity is applied, as the player hears it.
        EXPECT_EQ (pad (i).name.to, pretty (cb::chordNameInKey (cb::applyComplexity (colour.chord, cb::Scale::Major, 1), 0, cb::Scale::Major)));
    }
    // The loop above takes its expectations from the same engine functions, so these literals
    // catch an error both sides would share. In C, the minor chord on IV borrowed from C minor is
    // Fm7 at 7ths, and V/V is the chord on D.
    EXPECT_EQ (pad (0).reason.to, "from minor");
    EXPECT_EQ (pad (7).reason.to, "V/V");
    EXPECT_EQ (pad (0).name.to, "Fm7");
    // No frame has run since the click: the new text is already the target while the fade still
    // stands at its start.
    EXPECT_EQ (pad (0).name.mix.value, 0.0f) << "the names cross-fade";
    EXPECT_EQ (grid().caption.to, "from outside C major");

    // The names fade and the pads make room for their reasons.
    settle();
    EXPECT_EQ (pad (0).name.mix.value, 1.0f);
    EXPECT_EQ (pad (0).reasonShown.value, 1.0f);

    clickSegment (0);
    EXPECT_EQ (processor().padSources.source(), cb::PadSource::inKey);
    EXPECT_EQ (shownBases(), palette);
    EXPECT_TRUE (pad (0).reason.to.isEmpty());
    EXPECT_TRUE (grid().caption.to.isEmpty());
    settle();
    // The reason text was cleared at the click, but the room it took closes over several frames,
    // so this is checked after settling.
    EXPECT_EQ (pad (0).reasonShown.value, 0.0f);
}

TEST_F (PadSourceSwitchTest, LeftAndRightStepThroughTheSources)
{
    // Two steps right reach the last source and two steps left return to the first. The extra
    // press at each end shows that the selection stops there instead of wrapping, and that the key
    // still counts as handled.
    const struct { int key; cb::PadSource after; } steps[] {
        { juce::KeyPress::rightKey, cb::PadSource::next },   { juce::KeyPress::rightKey, cb::PadSource::colour },
        { juce::KeyPress::rightKey, cb::PadSource::colour }, { juce::KeyPress::leftKey, cb::PadSource::next },
        { juce::KeyPress::leftKey, cb::PadSource::inKey },   { juce::KeyPress::leftKey, cb::PadSource::inKey },
    };
    for (const auto& step : steps)
    {
        EXPECT_TRUE (sourceSwitch().keyPressed (juce::KeyPress (step.key)));
        EXPECT_EQ (processor().padSources.source(), step.after);
        EXPECT_EQ (sourceSwitch().selected(), step.after);
    }
    // Returning false lets JUCE offer the key to the parent components, so a key with a modifier,
    // or one the switch has no use for, must not be swallowed.
    EXPECT_FALSE (sourceSwitch().keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (sourceSwitch().keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
}

TEST_F (PadSourceSwitchTest, AProjectLoadedWhileTheEditorIsOpenBringsItsSource)
{
    // A second processor supplies the state, so everything except the source is at that
    // processor's defaults. Loading it replaces the C major set by the fixture, which is why the
    // reason below is "from major" and not "from minor".
    VantorChordsProcessor saver;
    saver.padSources.setSource (cb::PadSource::colour);
    juce::MemoryBlock saved;
    saver.getStateInformation (saved);

    processor().setStateInformation (saved.getData(), (int) saved.getSize());
    processor().changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (sourceSwitch().selected(), cb::PadSource::colour);
    EXPECT_EQ (pad (0).reason.to, "from major"); // the saved key: A minor

    // And a new editor opens on it.
    editor.reset();
    // The old editor was destroyed first; assignment alone would build the new one while the old
    // one was still attached to the processor.
    editor = std::make_unique<VantorChordsEditor> (host.processor);
    EXPECT_EQ (sourceSwitch().selected(), cb::PadSource::colour);
    EXPECT_EQ (pad (0).reason.to, "from major");
}

// ---- Next -------------------------------------------------------------------------------

TEST_F (PadSourceSwitchTest, NextFollowsTheSelectedCardOrTheLastAndTheStrip)
{
    // The first argument counts semitones above the tonic: in C, 9 is A and 5 is F, which gives
    // the "after Fmaj7" caption below.
    const auto I = slot (0, cb::Quality::Major, "I");
    const auto vi = slot (9, cb::Quality::Minor, "vi");
    const auto IV = slot (5, cb::Quality::Major, "IV");

    // An empty strip: the first chords, the tonic first.
    clickSegment (1);
    EXPECT_EQ (shownBases(), nextAfter ({}));
    EXPECT_EQ (pad (0).roman.to, "I");
    EXPECT_EQ (pad (0).reason.to, "tonic");
    EXPECT_EQ (grid().caption.to, "to start with");

    setStrip ({ I, vi, IV });
    EXPECT_EQ (shownBases(), nextAfter ({ I.chord, vi.chord, IV.chord }));
    EXPECT_EQ (grid().caption.to, "after Fmaj7");
    EXPECT_EQ (pad (0).reason.to, juce::String::fromUTF8 ("common after vi\xe2\x80\x93IV"));

    // The selected card, as the strip reports it.
    editor->strip.setSelected (0);
    // Selecting a card cuts the history after it: vi and IV are still in the strip but no longer
    // count. Index 1 then keeps two chords, and -1, no selection, brings back the whole strip.
    EXPECT_EQ (shownBases(), nextAfter ({ I.chord }));
    EXPECT_EQ (grid().caption.to, "after Cmaj7");
    editor->strip.setSelected (1);
    EXPECT_EQ (shownBases(), nextAfter ({ I.chord, vi.chord }));

    editor->strip.setSelected (-1);
    EXPECT_EQ (shownBases(), nextAfter ({ I.chord, vi.chord, IV.chord }));

    // An edit of the strip refreshes them, here through the undo history.
    auto after = processor().strip;
    after.add (slot (7, cb::Quality::Dominant7, "V"));
    // The history takes the complete edited strip, which is why the slot was added to a copy and
    // not to the processor's own strip.
    processor().history.editStrip (after);
    processor().changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (shownBases(), nextAfter ({ I.chord, vi.chord, IV.chord, after.slots.back().chord }));
    EXPECT_EQ (pad (0).roman.to, "I");
    EXPECT_EQ (pad (0).reason.to, "resolves");

    // A new editor has no selection: its Next pads follow the last card.
    editor->strip.setSelected (0);
    // The old editor must really be following card 0 when it closes, or the check on the new
    // editor would prove nothing.
    ASSERT_EQ (shownBases(), nextAfter ({ I.chord }));
    editor.reset();
    editor = std::make_unique<VantorChordsEditor> (host.processor);
    EXPECT_EQ (editor->strip.selectedIndex, -1);
    EXPECT_EQ (shownBases(), nextAfter ({ I.chord, vi.chord, IV.chord, after.slots.back().chord }));

    // A selection past a shortened strip follows the last card.
    processor().padSources.setFollowedSlot (9);
    // The strip has four cards, 0 to 3, so slot 9 does not exist. It was set behind the strip
    // component's back, so publishing and refreshing are done by hand.
    processor().publishPads();
    grid().refresh (false);
    EXPECT_EQ (shownBases(), nextAfter ({ I.chord, vi.chord, IV.chord, after.slots.back().chord }));
}

// ---- the pads work as on In key -------------------------------------------------------

TEST_F (PadSourceSwitchTest, NextAndColourPadsSoundTheirShownChordAndDragTheWrittenOne)
{
    setStrip ({ slot (2, cb::Quality::Minor, "ii"), slot (7, cb::Quality::Major, "V") });
    for (const auto segment : { 1, 2 })
    {
        clickSegment (segment);
        // With seven pads to a row these are the first pad, the end of the first row and the last
        // pad.
        for (const auto index : { 0, 6, 13 })
        {
            SCOPED_TRACE ("segment " + std::to_string (segment) + ", pad " + std::to_string (index));
            // This refers into the palette, so the pads must not be rebuilt between the press and
            // the release.
            const auto& shown = grid().palette[(size_t) index];
            MouseEvents mouse (pad (index));
            mouse.down (centreOf (index));
            EXPECT_EQ (block(), testing_support::noteOns (voiced (shown.chord)));
            ASSERT_TRUE (grid().pressedChord.has_value());
            // The press sounds the chord with complexity applied, but the pressed chord and the
            // drag carry the written one. A card stores the written chord and complexity is
            // applied to it again, so carrying the sounded chord would apply it twice.
            EXPECT_EQ (*grid().pressedChord, shown.base);

            cb::RelChord carried;
            juce::String name;
            ASSERT_TRUE (editor->strip.decodePadDrag (pad (index).dragPayload(), carried, name));
            EXPECT_EQ (carried, shown.base);
            EXPECT_EQ (name, pad (index).name.to);

            mouse.up (centreOf (index));
            EXPECT_EQ (block(), testing_support::noteOffs (voiced (shown.chord)));
        }
    }
}

TEST_F (PadSourceSwitchTest, ANextPadDroppedOnTheStripAddsOrReplacesACard)
{
    setStrip ({ slot (2, cb::Quality::Minor, "ii"), slot (7, cb::Quality::Major, "V") });
    clickSegment (1);
    settle();
    ASSERT_EQ (pad (0).roman.to, "I");
    // A copy, because the drop changes the strip and the Next pads are then filled with other
    // chords.
    const auto tonic = grid().palette[0].base;
    auto& strip = editor->strip;

    // Plays a whole drag: press, move, the enter, move and drop calls that JUCE's drag container
    // would make on its target, then the release. The point is in the strip's coordinates.
    const auto dropPad = [&] (int index, juce::Point<int> at)
    {
        auto& p = pad (index);
        MouseEvents mouse (p);
        mouse.down (centreOf (index));
        // The 10 px have to exceed the distance at which a pad turns a press into a drag, which
        // the next check confirms.
        mouse.drag (centreOf (index) + juce::Point<float> (0.0f, 10.0f));
        EXPECT_TRUE (p.dragStarted);
        const juce::DragAndDropTarget::SourceDetails details (p.dragPayload(), &p, at);
        EXPECT_TRUE (strip.isInterestedInDragSource (details));
        strip.itemDragEnter (details);
        strip.itemDragMove (details);
        strip.itemDropped (details);
        mouse.up (centreOf (index));
        processor().changeBroadcaster.dispatchPendingMessages();
    };

    // After the last card: the strip grows by the suggestion, which the Next pads then follow.
    const auto end = strip.cardRects (1).body;
    dropPad (0, { juce::roundToInt (end.getRight() + 40.0f), juce::roundToInt (end.getCentreY()) });
    ASSERT_EQ (processor().strip.slots.size(), 3u);
    EXPECT_EQ (processor().strip.slots[2].chord, tonic);
    EXPECT_EQ (shownBases(), nextAfter ({ processor().strip.slots[0].chord, processor().strip.slots[1].chord, tonic }));
    settle();

    // On the middle of the first card: its chord is replaced.
    const auto replacement = grid().palette[3].base;
    // Measured anew after settling, since the strip has gained a card since the last measurement.
    const auto first = strip.cardRects (0).body.getCentre().roundToInt();
    dropPad (3, first);
    // Still three slots: the drop replaced the first card and did not insert one before it.
    ASSERT_EQ (processor().strip.slots.size(), 3u);
    EXPECT_EQ (processor().strip.slots[0].chord, replacement);
}

// ---- keys in Pads mode ----------------------------------------------------------------------

TEST_F (PadSourceSwitchTest, KeysInPadsModePlayThePadsShown)
{
    set ("keys", (float) cb::KeysMode::Pads);
    deliverChange();
    block();

    clickSegment (2);
    // The sounded chord is kept, not the base, because a key is expected to play just what a click
    // on the pad plays.
    const auto colour0 = grid().palette[0].chord;   // Fm7, from minor
    const auto colour7 = grid().palette[7].chord;   // D9 … V/V with the complexity
    playKey (48, true);                             // C3: the first pad
    EXPECT_EQ (keyed(), sorted (voiced (colour0)));
    playKey (48, false);
    EXPECT_EQ (released(), sorted (voiced (colour0)));
    playKey (60, true);                             // C4: the first pad of the second row
    // From C3 to C4 there are seven white keys, one for each pad of the first row, so key 60 lands
    // on pad 7.
    EXPECT_EQ (keyed(), sorted (voiced (colour7)));
    playKey (60, false);

    // Next after the strip's last card, and back to the key's own.
    setStrip ({ slot (2, cb::Quality::Minor, "ii"), slot (7, cb::Quality::Dominant7, "V") });
    clickSegment (1);
    // After ii and V7 the first suggestion must be the tonic; this fixes which chord the key is
    // about to play.
    ASSERT_EQ (grid().palette[0].chord.rootOffset, 0);
    playKey (48, true);
    EXPECT_EQ (keyed(), sorted (voiced (grid().palette[0].chord)));
    playKey (48, false);

    clickSegment (0);
    playKey (50, true);                             // D3: ii
    // D3 is the second white key and so pad 1, whose root lies two semitones above C. This shows
    // that the keys went back to the in-key pads together with the switch.
    EXPECT_EQ (keyed(), sorted (voiced (grid().palette[1].chord)));
    EXPECT_EQ (grid().palette[1].chord.rootOffset, 2);
    playKey (50, false);
}

} // namespace

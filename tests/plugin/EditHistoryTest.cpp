/*
 * Drives a real VantorChordsProcessor through its edit history and checks that a user action
 * becomes one step that undo and redo carry both ways. Edits arrive by two routes: direct calls on
 * processor.history for the strip and seed, and parameter gestures, which the history has to
 * notice by itself. Snapshots taken before and after an edit are compared whole, while the
 * engine's generation counter shows when the preview was rebuilt. Other tests cover joined and
 * cancelled gestures, the loss of redo, the step limit, loading a state and following a selected
 * card.
 */
#include "plugin/EditHistory.h"
#include "plugin/VantorChordsProcessor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// rootOffset counts semitones above the key's root, so I, vi and IV in a major key are 0, 9 and 5.
cb::StripSlot slot (int rootOffset, cb::Quality quality, const char* roman, double bars = 1.0)
{
    cb::StripSlot s;
    s.chord = { rootOffset, quality, -1, roman };
    s.lengthBars = bars;
    return s;
}

// The chords all differ, and so do the lengths of 1, 0.5 and 2 bars, so a moved, removed or
// changed card can be told from the others.
cb::Strip threeChords()
{
    cb::Strip strip;
    strip.add (slot (0, cb::Quality::Major, "I"));
    strip.add (slot (9, cb::Quality::Minor, "vi", 0.5));
    strip.add (slot (5, cb::Quality::Major, "IV", 2.0));
    return strip;
}

/** Everything an undo must bring back: the strip, the seed, every
    parameter and the bytes a save writes. */
struct Snapshot
{
    cb::Strip strip;
    uint32_t seed = 0;
    std::vector<float> parameters;
    juce::MemoryBlock saved;

    bool operator== (const Snapshot& other) const
    {
        // Parameter values are compared exactly, so an undo has to restore the same float and not
        // one close to it.
        return strip == other.strip && seed == other.seed && parameters == other.parameters && saved == other.saved;
    }
};

// Parameters are stored by position, which works because the processor lists them in a fixed
// order. The comparison of saved bytes needs getStateInformation to write the same state the same
// way each time.
Snapshot snapshot (VantorChordsProcessor& processor)
{
    Snapshot s;
    s.strip = processor.strip;
    s.seed = processor.seed;
    for (auto* p : processor.getParameters())
        s.parameters.push_back (p->getValue());
    processor.getStateInformation (s.saved);
    return s;
}

// The id must be one the processor has: getParameter returns null for an unknown one, and the
// result is dereferenced unchecked.
juce::RangedAudioParameter& parameter (VantorChordsProcessor& processor, const char* id)
{
    return *processor.apvts.getParameter (id);
}

/** A knob drag as the editor's slider attachment makes it: one gesture,
    many values. */
void dragParameter (VantorChordsProcessor& processor, const char* id, std::initializer_list<float> values)
{
    // The values are in the parameter's own units and are converted to the 0 to 1 range that hosts
    // use. The listeners hear each of them, but the history should record one step, from the value
    // before the gesture to the last one.
    auto& p = parameter (processor, id);
    p.beginChangeGesture();
    for (auto v : values)
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    p.endChangeGesture();
}

/** A click on a switch or a combo box: one complete gesture. */
void switchParameter (VantorChordsProcessor& processor, const char* id, float value)
{
    // JUCE wraps the change in a begin and an end, but sends nothing when the parameter already
    // has this value, so callers must choose a value that differs from the current one.
    juce::ParameterAttachment attachment (parameter (processor, id), [] (float) {});
    attachment.setValueAsCompleteGesture (value);
}

// Works on a copy because editStrip compares the new strip with the processor's current one; a
// change made in place would leave it no difference to record.
cb::Strip edited (const cb::Strip& strip, const std::function<void (cb::Strip&)>& change)
{
    auto copy = strip;
    change (copy);
    return copy;
}

struct EditCase
{
    const char* name;
    std::function<void (VantorChordsProcessor&)> edit;
};

// Each entry has to change something when applied to threeChords() and default parameters, since
// the test that runs the table stops at an edit without effect.
const std::vector<EditCase>& editCases()
{
    static const std::vector<EditCase> cases {
        { "add a card", [] (VantorChordsProcessor& p)
          { p.history.editStrip (edited (p.strip, [] (cb::Strip& s) { s.add (slot (7, cb::Quality::Dominant7, "V")); })); } },
        { "remove a card", [] (VantorChordsProcessor& p)
          { p.history.editStrip (edited (p.strip, [] (cb::Strip& s) { s.slots.erase (s.slots.begin() + 1); })); } },
        { "reorder", [] (VantorChordsProcessor& p)
          { p.history.editStrip (edited (p.strip, [] (cb::Strip& s) { s.move (0, 2); })); } },
        { "length", [] (VantorChordsProcessor& p)
          { p.history.editStrip (edited (p.strip, [] (cb::Strip& s) { s.slots[1].lengthBars = 2.0; })); } },
        { "card inversion", [] (VantorChordsProcessor& p)
          { p.history.editStrip (edited (p.strip, [] (cb::Strip& s) { s.slots[2].inversionOverride = 3; })); } },
        { "clear the strip", [] (VantorChordsProcessor& p) { p.history.editStrip ({}); } },
        { "re-roll", [] (VantorChordsProcessor& p) { p.history.editSeed (987654u); } },
        { "library load with its scale", [] (VantorChordsProcessor& p)
          {
              // Strip and scale change in a single call, so that one undo takes both back.
              auto& scale = parameter (p, "scale");
              p.history.editStripAndParameter (cb::toStrip (VantorChordsProcessor::library().entries.front()), scale,
                                                scale.convertTo0to1 (4.0f));
          } },
        { "knob drag", [] (VantorChordsProcessor& p) { dragParameter (p, "gate", { 0.7f, 0.55f, 0.4f, 0.32f }); } },
        { "stepped knob drag", [] (VantorChordsProcessor& p) { dragParameter (p, "octave", { 1.0f, 2.0f }); } },
        { "mode switch", [] (VantorChordsProcessor& p) { switchParameter (p, "mode", 2.0f); } },
        { "key box", [] (VantorChordsProcessor& p) { switchParameter (p, "root", 2.0f); } },
        { "top line button", [] (VantorChordsProcessor& p) { switchParameter (p, "topline", 0.0f); } },
    };
    return cases;
}

class EditHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A direct write goes past the history, so tests start with nothing to undo;
        // stripChanged() then tells the processor about it.
        processor.strip = threeChords();
        processor.stripChanged();
    }

    VantorChordsProcessor processor;
};
} // namespace

TEST_F (EditHistoryTest, EveryEditIsOneStepThatUndoesAndRedoesTheStripParametersAndSavedState)
{
    for (const auto& c : editCases())
    {
        SCOPED_TRACE (c.name);
        // A new processor for each case, so the step count of 1 and the missing redo are not
        // influenced by earlier cases.
        VantorChordsProcessor p;
        p.strip = threeChords();
        p.stripChanged();

        const auto before = snapshot (p);
        c.edit (p);
        const auto after = snapshot (p);
        // An edit without effect would let the undo check below pass for the wrong reason.
        ASSERT_FALSE (after == before);
        EXPECT_EQ (p.history.undoableSteps(), 1);
        EXPECT_FALSE (p.history.canRedo());

        // Read after the edit, so that a change in the counter comes from the undo alone.
        const auto generation = p.engine.generationCounter.load();
        ASSERT_TRUE (p.history.undo());
        EXPECT_TRUE (snapshot (p) == before);
        EXPECT_NE (p.engine.generationCounter.load(), generation); // the preview was rebuilt
        EXPECT_FALSE (p.history.canUndo());
        EXPECT_TRUE (p.history.canRedo());

        ASSERT_TRUE (p.history.redo());
        EXPECT_TRUE (snapshot (p) == after);
        EXPECT_TRUE (p.history.canUndo());
        EXPECT_FALSE (p.history.canRedo());
    }
}

TEST_F (EditHistoryTest, UndoAndRedoShowHostsParameterChangesAsGestures)
{
    // The parameter index is ignored because the recorder listens to one parameter only.
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { events.add ("value"); }
        void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }
        juce::StringArray events;
    } recorder;

    // Done before the listener is added, so the events of the drag itself are not recorded.
    dragParameter (processor, "swing", { 0.1f, 0.2f, 0.3f });
    auto& swing = parameter (processor, "swing");
    swing.addListener (&recorder);
    processor.history.undo();
    processor.history.redo();
    // The recorder is local to this test and the parameter outlives it, so it has to be taken off
    // the list here.
    swing.removeListener (&recorder);

    // One group for the undo and one for the redo. The drag went through three values, but a step
    // jumps straight to its end value, hence a single "value" in each group.
    EXPECT_EQ (recorder.events.joinIntoString (" "), "begin value end begin value end");
}

TEST_F (EditHistoryTest, ChangesOutsideAGestureAreNotEdits)
{
    // Host automation and state loads move parameters without a gesture.
    auto& gate = parameter (processor, "gate");
    // Leaves the gate at 0.3, the value from which the gesture below starts and to which it
    // returns.
    gate.setValueNotifyingHost (gate.convertTo0to1 (0.3f));
    EXPECT_FALSE (processor.history.canUndo());

    // A gesture that ends where it started changes nothing.
    dragParameter (processor, "gate", { 0.9f, 0.3f });
    EXPECT_FALSE (processor.history.canUndo());

    // A strip equal to the current one adds no step either.
    processor.history.editStrip (processor.strip);
    EXPECT_FALSE (processor.history.canUndo());
}

TEST_F (EditHistoryTest, EditsInsideOneGestureJoinIntoOneStep)
{
    const auto before = snapshot (processor);
    // The four inversions, 0 to 3, are set between begin and end and make one step; the length
    // change after endGesture() makes the second. The first undo therefore takes back just the
    // length and leaves inversion 3, and the next skips 2, 1 and 0 on its way to the start.
    processor.history.beginGesture();
    for (int inversion = 0; inversion < 4; ++inversion)
        processor.history.editStrip (edited (processor.strip, [&] (cb::Strip& s) { s.slots[0].inversionOverride = inversion; }));
    processor.history.endGesture();
    processor.history.editStrip (edited (processor.strip, [] (cb::Strip& s) { s.slots[1].lengthBars = 1.0; }));

    EXPECT_EQ (processor.history.undoableSteps(), 2);
    processor.history.undo();
    EXPECT_EQ (processor.strip.slots[0].inversionOverride, 3);
    processor.history.undo();
    EXPECT_TRUE (snapshot (processor) == before);
}

TEST_F (EditHistoryTest, ACancelledGestureLeavesTheHistoryAsItWas)
{
    // One step to undo and one to redo before the gesture starts.
    processor.history.editSeed (5u);
    processor.history.editSeed (6u);
    processor.history.undo();
    // The seed is 5 here, with 6 waiting to be redone.
    const auto before = snapshot (processor);

    processor.history.beginGesture();
    processor.history.beginGesture(); // a nested one only ends itself
    processor.history.editStrip (edited (processor.strip, [] (cb::Strip& s) { s.slots[0].chord.rootOffset = 10; }));
    // Closes the inner gesture only, so the length edit that follows still belongs to the outer
    // one and is taken back with it by the second cancel.
    processor.history.cancelGesture();
    processor.history.editStrip (edited (processor.strip, [] (cb::Strip& s) { s.slots[1].lengthBars = 2.0; }));
    processor.history.cancelGesture();

    EXPECT_TRUE (snapshot (processor) == before);
    EXPECT_EQ (processor.history.undoableSteps(), 1);
    // An ordinary edit drops the redo, but edits in a cancelled gesture must not: the step to seed
    // 6 is still there.
    ASSERT_TRUE (processor.history.redo());
    EXPECT_EQ (processor.seed, 6u);
    EXPECT_FALSE (processor.history.canRedo());
}

TEST_F (EditHistoryTest, ANewEditAfterAnUndoDropsTheRedo)
{
    processor.history.editSeed (5u);
    processor.history.undo();
    processor.history.editSeed (6u);
    EXPECT_FALSE (processor.history.canRedo());
    // The undone step to 5 is replaced, not kept below the new one.
    EXPECT_EQ (processor.history.undoableSteps(), 1);
}

TEST_F (EditHistoryTest, AStateLoadedByTheHostClearsTheHistory)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    // Two edits and one undo leave a step on each side, so the load has both an undo and a redo to
    // clear.
    processor.history.editStrip ({});
    dragParameter (processor, "gate", { 0.5f });
    processor.history.undo();
    ASSERT_TRUE (processor.history.canUndo());
    ASSERT_TRUE (processor.history.canRedo());

    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FALSE (processor.history.canUndo());
    EXPECT_FALSE (processor.history.canRedo());
    EXPECT_EQ (processor.strip, threeChords());

    // Editing goes on from the loaded state.
    processor.history.editSeed (77u);
    // Takes back the seed alone; a step left over from before the load could bring back the
    // emptied strip.
    processor.history.undo();
    EXPECT_EQ (processor.strip, threeChords());
}

TEST_F (EditHistoryTest, KeepsTheNewestStepsUpToTheLimit)
{
    const auto extra = 25;
    // With 25 edits too many, the steps that set seeds 1000 to 1024 are dropped. Undoing all the
    // rest ends at 1024, which is 1000 + 25 - 1.
    for (uint32_t i = 0; i < (uint32_t) (EditHistory::maxSteps + extra); ++i)
        processor.history.editSeed (1000u + i);

    EXPECT_EQ (processor.history.undoableSteps(), EditHistory::maxSteps);
    // undo() returns false when no step is left, which ends the loop.
    while (processor.history.undo())
    {
    }
    // The oldest kept step starts from the seed the first dropped one set.
    EXPECT_EQ (processor.seed, 1000u + (uint32_t) extra - 1u);
}

TEST (EditHistoryFollowSlot, ASelectionFollowsItsCard)
{
    const auto strip = threeChords();
    // Cards I, vi, IV become vi, IV, I, so the card at index 0 is found again at index 2.
    const auto moved = edited (strip, [] (cb::Strip& s) { s.move (0, 2); });
    const auto removed = edited (strip, [] (cb::Strip& s) { s.slots.erase (s.slots.begin()); });
    // The changed card has no equal in the new strip, but its neighbours are unchanged, and the
    // selection is expected to stay at 2.
    const auto inverted = edited (strip, [] (cb::Strip& s) { s.slots[2].inversionOverride = 1; });
    const auto shorter = edited (strip, [] (cb::Strip& s) { s.slots.pop_back(); });

    struct Case
    {
        const char* name;
        // References, so the strips must outlive the table.
        const cb::Strip& before;
        const cb::Strip& after;
        int index;
        int expected;
    };
    // A plain array on purpose of lifetime: the empty strip in the last row is a temporary, and
    // brace initialisation keeps it alive as long as the array. Copied into a std::vector, the
    // reference would dangle.
    const Case cases[] {
        { "unchanged", strip, strip, 1, 1 },
        { "moved card", strip, moved, 0, 2 },
        { "moved back", moved, strip, 2, 0 },
        { "an earlier card went", strip, removed, 2, 1 },
        { "the card itself changed", strip, inverted, 2, 2 },
        { "the card is gone", strip, shorter, 2, -1 },
        { "nothing selected", strip, moved, -1, -1 },
        { "to an empty strip", strip, cb::Strip {}, 0, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (EditHistory::followSlot (c.before, c.after, c.index), c.expected);
    }
}

TEST_F (EditHistoryTest, AGestureEndsWithoutRebuildingInsideTheParametersListenerLock)
{
    // The end of a knob drag is recorded from inside JUCE's listener lock,
    // which host automation on the audio thread waits for: the rebuild is
    // left to the 30 Hz timer.
    const auto generation = processor.engine.generationCounter.load();
    dragParameter (processor, "gate", { 0.7f, 0.4f });
    // The step is recorded as soon as the gesture ends, although the rebuild is still to come.
    EXPECT_EQ (processor.history.undoableSteps(), 1);
    EXPECT_EQ (processor.engine.generationCounter.load(), generation) << "rebuilt inside endChangeGesture";

    // Called by hand, since no message loop runs here to fire the timer. The first call does the
    // pending rebuild; the second finds nothing to do.
    processor.timerCallback();
    EXPECT_EQ (processor.engine.generationCounter.load(), generation + 1) << "one rebuild, from the timer";
    processor.timerCallback();
    EXPECT_EQ (processor.engine.generationCounter.load(), generation + 1);

    // Undo is the user's own action on the message thread: it rebuilds at once.
    ASSERT_TRUE (processor.history.undo());
    // One from the timer and one from the undo, counted from the value before the drag.
    EXPECT_EQ (processor.engine.generationCounter.load(), generation + 2);
}

/*
 * Drives the editor with synthetic mouse and drag events against a real processor and compares
 * full snapshots of the processor's state around each edit. The fixture owns a host with the
 * processor and an editor built on it, and steps the editor's frame callback by hand, so time
 * passes only when a test asks for it. A strip written straight into the processor has to be
 * followed by stripChanged, the editor's change callback and some frames before the views are
 * used. The history belongs to the processor, so it is cleared before each case while the editor
 * is rebuilt.
 */
#include "plugin/PlaybackHarness.h"
#include "plugin/VantorChordsProcessor.h"
#include "support/MouseEvents.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/library/LibraryDrawerRow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Every edit a person makes in the editor, made through the views' real
// mouse and drag-and-drop handlers, is one undo step that brings back the
// strip, the seed, the parameters and the saved state, and redoes to the
// same again.
namespace
{
// Seconds per simulated frame; run (0.5) therefore makes 30 frame callbacks.
constexpr double frame = 1.0 / 60.0;

// Minor chords on roots 0, 3 and 6 with numerals "0", "1" and "2": no two cards are equal, so a
// reordered strip never compares equal to the first one.
cb::Strip threeCards()
{
    cb::Strip strip;
    for (int k = 0; k < 3; ++k)
    {
        cb::StripSlot s;
        s.chord = { k * 3, cb::Quality::Minor, -1, std::to_string (k) };
        strip.add (s);
    }
    return strip;
}

juce::var padPayload()
{
    // DynamicObject is reference counted and the returned var holds the reference, so the bare new
    // needs no delete.
    auto* object = new juce::DynamicObject();
    object->setProperty ("padChord", true);
    object->setProperty ("root", 7);
    object->setProperty ("quality", (int) cb::Quality::Dominant7);
    object->setProperty ("bass", -1);
    object->setProperty ("roman", "V7");
    object->setProperty ("name", "E7");
    return juce::var (object);
}

// Holds the live values and the serialised state side by side, so an undo that restores one but
// not the other still fails the comparison. The card selection is not part of it.
struct Snapshot
{
    cb::Strip strip;
    uint32_t seed = 0;
    std::vector<float> parameters;
    juce::MemoryBlock saved;

    // Floats are compared exactly: undo has to put back the very value a parameter had, not one
    // that is merely close.
    bool operator== (const Snapshot& o) const
    {
        return strip == o.strip && seed == o.seed && parameters == o.parameters && saved == o.saved;
    }
};

class EditorHistoryTest : public ::testing::Test
{
public:
    EditorHistoryTest()
    {
        processor().strip = threeCards();
        processor().stripChanged();
        editor->changeListenerCallback (nullptr);
        run (0.5);
    }

    VantorChordsProcessor& processor() { return host.processor; }

    void run (double seconds)
    {
        // The small tolerance absorbs the rounding of many added sixtieths; without it a sum just
        // short of the end would run one frame too many.
        for (auto end = now + seconds; now < end - 1.0e-9;)
        {
            now += frame;
            editor->frameCallback (now);
        }
    }

    Snapshot snapshot()
    {
        Snapshot s { processor().strip, processor().seed, {}, {} };
        for (auto* p : processor().getParameters())
            s.parameters.push_back (p->getValue());
        processor().getStateInformation (s.saved);
        return s;
    }

    /** A mouse drag on a knob from its centre, upwards by dy pixels in steps. */
    static void dragKnob (juce::Slider& slider, float dy)
    {
        MouseEvents mouse (slider);
        const juce::Point<float> centre { 30.0f, 30.0f };
        // Screen y grows downwards, so a dy of 90 takes the pointer from (30, 30) to (30, -60),
        // well outside the slider, as a real drag may go.
        mouse.dragTo (centre, centre.translated (0.0f, -dy), 12);
    }

    // Declared before the editor, which is built from its processor: members are destroyed in
    // reverse order, so the editor goes first.
    testing_support::Host host;
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (host.processor);
    double now = 100.0;
};
} // namespace

TEST_F (EditorHistoryTest, EveryEditThroughTheViewsIsOneStep)
{
    // An empty prepare is skipped. Whatever prepare does ends up in the "before" snapshot, so undo
    // must return to the prepared state.
    struct Case
    {
        const char* name;
        std::function<void (VantorChordsEditor&)> prepare; // not an edit of its own
        std::function<void (VantorChordsEditor&)> edit;
    };
    const auto body = [] (ChordStrip& s, int i) { return s.cardRects (i).body.getCentre(); };
    const std::vector<Case> cases {
        { "drop a pad on the strip", {}, [] (VantorChordsEditor& e)
          {
              const juce::DragAndDropTarget::SourceDetails details { padPayload(), nullptr, { 200, 44 } };
              // JUCE announces a drag with itemDragEnter before it drops, so the target gets both
              // calls in that order.
              e.strip.itemDragEnter (details);
              e.strip.itemDropped (details);
          } },
        { "cycle a card's length", {}, [] (VantorChordsEditor& e)
          {
              MouseEvents mouse (e.strip);
              mouse.click (e.strip.cardRects (1).pill.getCentre());
          } },
        { "drag a card to the end", {}, [body] (VantorChordsEditor& e)
          {
              MouseEvents mouse (e.strip);
              mouse.dragTo (body (e.strip, 0), body (e.strip, 2).translated (40.0f, 0.0f));
          } },
        { "remove a card with its cross", [] (VantorChordsEditor& e) { e.strip.setSelected (2); }, [] (VantorChordsEditor& e)
          {
              MouseEvents mouse (e.strip);
              mouse.click (e.strip.cardRects (2).remove.getCentre());
          } },
        { "turn a card's inversion", [] (VantorChordsEditor& e) { e.strip.setSelected (1); }, [] (VantorChordsEditor& e)
          { dragKnob (e.voicing.voicingKnob.slider, 260.0f); } }, // through every inversion
        { "reset a card's inversion", [this] (VantorChordsEditor& e)
          {
              // Written straight to the processor, past the history, so the override of 2 is the
              // starting point and not a step.
              auto withOverride = threeCards();
              withOverride.slots[1].inversionOverride = 2;
              processor().strip = withOverride;
              processor().stripChanged();
              e.changeListenerCallback (nullptr);
              e.strip.setSelected (1);
          },
          [] (VantorChordsEditor& e)
          {
              MouseEvents mouse (e.voicing.resetButton);
              mouse.click (e.voicing.resetButton.getLocalBounds().getCentre().toFloat());
          } },
        { "turn the spread knob", {}, [] (VantorChordsEditor& e) { dragKnob (e.voicing.spreadKnob.slider, 90.0f); } },
        { "switch to ARP", {}, [] (VantorChordsEditor& e)
          {
              MouseEvents mouse (e.style.modeSwitch);
              const auto w = (float) e.style.modeSwitch.getWidth();
              // Five sixths of the width is the middle of the right-hand third: in a switch 180
              // wide, x is 150, between 120 and 180.
              mouse.click ({ w * 5.0f / 6.0f, 10.0f });
          } },
        { "load a library row", [] (VantorChordsEditor& e) { e.header.libraryButton.setToggleState (true, juce::sendNotificationSync); },
          [] (VantorChordsEditor& e)
          {
              auto* row = dynamic_cast<LibraryDrawer::Row*> (e.library.listBox.getComponentForRowNumber (3));
              // A list box has components only for rows on show, hence the library is opened
              // first. A failed ASSERT leaves just this lambda; the loop then stops at its own
              // check that something changed.
              ASSERT_NE (row, nullptr);
              MouseEvents mouse (*row);
              mouse.click ({ 300.0f, 26.0f });
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The processor is shared by the cases and each ends redone, so parameters keep what
        // earlier cases set. Only the history and the strip start afresh, which is why "before" is
        // taken anew each time.
        host.processor.history.clear();
        editor = std::make_unique<VantorChordsEditor> (host.processor);
        processor().strip = threeCards();
        processor().stripChanged();
        editor->changeListenerCallback (nullptr);
        if (c.prepare)
            c.prepare (*editor);
        run (0.5);

        const auto before = snapshot();
        c.edit (*editor);
        run (0.1);
        const auto after = snapshot();
        // An edit that missed its target would leave both snapshots equal, and the undo
        // comparisons would prove nothing.
        ASSERT_FALSE (after == before) << "the edit changed nothing";
        EXPECT_EQ (processor().history.undoableSteps(), 1);

        // No frames run between undo and the comparison: the state and the strip's cards must be
        // back when the call returns.
        EXPECT_TRUE (editor->undo());
        EXPECT_TRUE (snapshot() == before);
        EXPECT_EQ (editor->strip.cards().size(), before.strip.slots.size());
        EXPECT_TRUE (editor->redo());
        EXPECT_TRUE (snapshot() == after);
        EXPECT_FALSE (editor->redo());
    }
}

TEST_F (EditorHistoryTest, APlayingStripPlaysWhatAnUndoBringsBack)
{
    editor->strip.playButton.onClick();
    host.block (512);
    ASSERT_TRUE (processor().engine.isPlaying());

    editor->strip.setSelected (0);
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    host.block (512);
    // The length is read after a block has been processed with the shortened strip, and serves as
    // the lower bound for the one that undo brings back.
    const auto shortened = processor().engine.current.load()->length;

    ASSERT_TRUE (editor->undo());
    host.block (512);
    EXPECT_TRUE (processor().engine.isPlaying());
    EXPECT_GT (processor().engine.current.load()->length, shortened);
    EXPECT_DOUBLE_EQ (processor().engine.current.load()->length, threeCards().lengthBeats());
}

/*
 * Sends key presses to the editor and to single controls and checks what they do to the strip, the
 * selection, the history, the library drawer and playback. The return value of keyPressed matters
 * as much as the effect: true means the key was used, false that it travels on to the host. The
 * fixture gives each test a fresh processor with numbered cards and moves the editor's clock by
 * hand, because some displayed state, such as the undo button's, is read after frames have run.
 * Later tests cover Tab order, accessibility texts and the focus ring.
 */
#include "plugin/PlaybackHarness.h"
#include "plugin/VantorChordsProcessor.h"
#include "support/MouseEvents.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/library/LibraryDrawerRow.h"
#include "ui/pads/PadGridPad.h"

#include <gtest/gtest.h>

#include <memory>

// The editor's keys and undo history, driven through the real keyPressed
// handlers and mouse handlers against the real processor.
namespace
{
using juce::KeyPress;
using juce::ModifierKeys;

constexpr double frame = 1.0 / 60.0;

// JUCE's commandModifier is Ctrl on Windows and Linux and Cmd on macOS. The last argument, the
// typed character, is 0 because these are shortcuts and not text.
const KeyPress ctrlZ ('z', ModifierKeys::commandModifier, 0);
const KeyPress ctrlShiftZ ('z', ModifierKeys::commandModifier | ModifierKeys::shiftModifier, 0);
const KeyPress ctrlY ('y', ModifierKeys::commandModifier, 0);

KeyPress key (int code, int modifiers = 0)
{
    return KeyPress (code, ModifierKeys (modifiers), 0);
}

/** Slots told apart by their numerals "0", "1", ... */
cb::Strip numberedStrip (int count)
{
    cb::Strip strip;
    for (int k = 0; k < count; ++k)
    {
        cb::StripSlot s;
        // The modulo keeps roots within 0 to 11 for any count; the numeral keeps counting, so
        // slots 0 and 12 share a root but still differ.
        s.chord = { k % 12, cb::Quality::Major, -1, std::to_string (k) };
        strip.add (s);
    }
    return strip;
}

// Reduces a strip to its card order: moving the first of three cards one step right reads "1",
// "0", "2".
std::vector<std::string> romans (const cb::Strip& strip)
{
    std::vector<std::string> out;
    for (const auto& s : strip.slots)
        out.push_back (s.chord.roman);
    return out;
}

class EditorKeysTest : public ::testing::Test
{
protected:
    void SetUp() override { setStrip (numberedStrip (3)); }

    VantorChordsProcessor& processor() { return host.processor; }

    // Replaces the strip without going through the history, so tests can expect canUndo to be
    // false afterwards. The editor learns of it only through the callback, and the frames let its
    // views catch up.
    void setStrip (const cb::Strip& strip)
    {
        processor().strip = strip;
        processor().stripChanged();
        editor->changeListenerCallback (nullptr);
        run (0.5);
    }

    void run (double seconds)
    {
        // The tolerance keeps accumulated rounding from adding a frame: 0.1 seconds is 6 frames,
        // not 7.
        for (auto end = now + seconds; now < end - 1.0e-9;)
        {
            now += frame;
            editor->frameCallback (now);
        }
    }

    // Calls the editor's handler directly, as if no focused child had used the key first. False
    // means that the host would get it.
    bool press (const KeyPress& k) { return editor->keyPressed (k); }

    std::vector<std::string> stripRomans() { return romans (processor().strip); }

    // Must stay above the editor, which is constructed from this processor and has to be destroyed
    // before it.
    testing_support::Host host;
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (host.processor);
    double now = 100.0;
};
} // namespace

TEST_F (EditorKeysTest, CtrlZUndoesAStripEditMadeWithTheMouseAndEachRedoKeyRedoesIt)
{
    auto& strip = editor->strip;
    strip.setSelected (1);
    run (0.5);
    MouseEvents mouse { strip };
    // The rectangle is asked for at the moment of the click, after the frames that follow the
    // selection.
    mouse.click (strip.cardRects (1).remove.getCentre());
    ASSERT_EQ (stripRomans(), (std::vector<std::string> { "0", "2" }));

    struct Case
    {
        const char* name;
        KeyPress redoKey;
    };
    // Each round ends with the removal redone, which is just where the next one starts, so both
    // redo keys face the same history.
    for (const auto& c : { Case { "Ctrl+Shift+Z", ctrlShiftZ }, Case { "Ctrl+Y", ctrlY } })
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (press (ctrlZ));
        EXPECT_EQ (processor().strip, numberedStrip (3));
        EXPECT_EQ (strip.cards().size(), 3u);

        EXPECT_TRUE (press (c.redoKey));
        EXPECT_EQ (stripRomans(), (std::vector<std::string> { "0", "2" }));
        EXPECT_EQ (strip.cards().size(), 2u);
    }

    // Nothing left to redo: the key is still the editor's, and changes nothing.
    EXPECT_TRUE (press (ctrlY));
    EXPECT_EQ (stripRomans(), (std::vector<std::string> { "0", "2" }));
}

TEST_F (EditorKeysTest, ArrowsMoveTheSelectionAlongTheStrip)
{
    struct Case
    {
        int selected;
        int code;
        int expected;
    };
    // With nothing selected (-1), Right picks the first card and Left the last. At either end the
    // selection stays put, yet the key still counts as used: Left from 0 stays 0, Right from 2
    // stays 2.
    const Case cases[] {
        { -1, KeyPress::rightKey, 0 }, { -1, KeyPress::leftKey, 2 }, { 0, KeyPress::leftKey, 0 },
        { 1, KeyPress::rightKey, 2 },  { 2, KeyPress::rightKey, 2 }, { 2, KeyPress::leftKey, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("from " + std::to_string (c.selected) + (c.code == KeyPress::leftKey ? " left" : " right"));
        editor->strip.setSelected (c.selected);
        EXPECT_TRUE (press (key (c.code)));
        EXPECT_EQ (editor->strip.selectedIndex, c.expected);
        // The voicing panel has its own copy of the index, and it must agree at once, with no
        // frame run in between.
        EXPECT_EQ (editor->voicing.selectedSlot, c.expected);
    }
    EXPECT_EQ (processor().strip, numberedStrip (3)) << "moving the selection edits nothing";
    EXPECT_FALSE (processor().history.canUndo());
}

TEST_F (EditorKeysTest, AltOrCtrlArrowsMoveTheSelectedCardOneStepAtATimeAndTheSelectionFollowsThroughUndo)
{
    editor->strip.setSelected (0);
    // Card "0" goes from place 0 to 1 and the selection index goes with it; the Ctrl press below
    // carries it on to place 2.
    EXPECT_TRUE (press (key (KeyPress::rightKey, ModifierKeys::altModifier)));
    EXPECT_EQ (stripRomans(), (std::vector<std::string> { "1", "0", "2" }));
    EXPECT_EQ (editor->strip.selectedIndex, 1);

    EXPECT_TRUE (press (key (KeyPress::rightKey, ModifierKeys::ctrlModifier)));
    EXPECT_EQ (stripRomans(), (std::vector<std::string> { "1", "2", "0" }));
    EXPECT_EQ (editor->strip.selectedIndex, 2);

    // At the end it cannot move further: the key goes to the host.
    EXPECT_FALSE (press (key (KeyPress::rightKey, ModifierKeys::altModifier)));
    // Two moves made two steps; the refused third press added none.
    EXPECT_EQ (processor().history.undoableSteps(), 2);

    EXPECT_TRUE (press (ctrlZ));
    EXPECT_EQ (stripRomans(), (std::vector<std::string> { "1", "0", "2" }));
    EXPECT_EQ (editor->strip.selectedIndex, 1) << "the selection follows its card";
    EXPECT_TRUE (press (ctrlZ));
    EXPECT_EQ (processor().strip, numberedStrip (3));
    EXPECT_EQ (editor->strip.selectedIndex, 0);
}

TEST_F (EditorKeysTest, UndoClearsASelectionWhoseCardIsGone)
{
    auto& strip = editor->strip;
    strip.setSelected (-1);
    // A pad dropped at the end, then selected.
    auto after = processor().strip;
    cb::StripSlot added;
    added.chord = { 7, cb::Quality::Minor, -1, "new" };
    after.add (added);
    // editStrip records a step, unlike setStrip, so there is something for Ctrl+Z to take back.
    processor().history.editStrip (after);
    editor->changeListenerCallback (nullptr);
    run (0.5);
    // Index 3 exists only while the fourth card does. Undo leaves places 0 to 2, so the selection
    // has to become -1 instead of pointing past the end.
    strip.setSelected (3);

    EXPECT_TRUE (press (ctrlZ));
    EXPECT_EQ (strip.selectedIndex, -1);
    EXPECT_EQ (editor->voicing.selectedSlot, -1);
    EXPECT_TRUE (press (ctrlY));
    EXPECT_EQ (processor().strip.slots.size(), 4u);
}

TEST_F (EditorKeysTest, SpacePlaysAndStopsTheStripLikeThePlayButton)
{
    EXPECT_TRUE (press (key (KeyPress::spaceKey)));
    // The engine is asked whether it plays only after a block has been processed, since the key
    // press itself comes from outside the audio callback.
    host.block (512);
    EXPECT_TRUE (processor().engine.isPlaying());

    EXPECT_TRUE (press (key (KeyPress::spaceKey)));
    host.block (512);
    EXPECT_FALSE (processor().engine.isPlaying());
}

TEST_F (EditorKeysTest, KeysTheEditorDoesNotUseGoToTheHost)
{
    struct Case
    {
        const char* name;
        bool emptyStrip;
        KeyPress pressed;
    };
    const Case cases[] {
        { "a letter", false, KeyPress ('a') },
        { "a function key", false, key (KeyPress::F5Key) },
        { "Return with no control focused", false, key (KeyPress::returnKey) },
        { "Escape with nothing selected", false, key (KeyPress::escapeKey) },
        { "Shift+Right", false, key (KeyPress::rightKey, ModifierKeys::shiftModifier) },
        { "Ctrl+S", false, KeyPress ('s', ModifierKeys::commandModifier, 0) },
        { "Space on an empty strip", true, key (KeyPress::spaceKey) },
        { "Right on an empty strip", true, key (KeyPress::rightKey) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case gets its own strip, so a key that did change something could not spoil the
        // next case. The history is not reset, which lets the check after the loop cover all of
        // them.
        setStrip (c.emptyStrip ? cb::Strip {} : numberedStrip (3));
        editor->strip.setSelected (-1);
        EXPECT_FALSE (press (c.pressed));
        EXPECT_FALSE (editor->isLibraryOpen());
        EXPECT_EQ (editor->strip.selectedIndex, -1);
    }
    EXPECT_FALSE (processor().history.canUndo());
}

TEST_F (EditorKeysTest, EscapeDeselectsAndDeleteRemovesTheSelectedCardAsOneStep)
{
    editor->strip.setSelected (2);
    EXPECT_TRUE (press (key (KeyPress::escapeKey)));
    EXPECT_EQ (editor->strip.selectedIndex, -1);

    editor->strip.setSelected (0);
    // Backspace removes the card here; the header button test does the same with the Delete key.
    EXPECT_TRUE (press (key (KeyPress::backspaceKey)));
    EXPECT_EQ (stripRomans(), (std::vector<std::string> { "1", "2" }));
    EXPECT_TRUE (press (ctrlZ));
    EXPECT_EQ (processor().strip, numberedStrip (3));
}

TEST_F (EditorKeysTest, ControlsTakeTheFocusFromTabNotFromClicks)
{
    // A focus left behind by a click is invisible, and Return would click
    // the control it sits on (it reopened the library).
    processor().history.editSeed (42u); // the undo button is enabled, and so takes part
    // The header's undo button reflects the history after frames have run, and a disabled button
    // would not count as a control.
    run (0.1);
    const auto& header = editor->header;
    const std::vector<const juce::Component*> controls { &header.libraryButton, &header.undoButton,
                                                         &header.keyBox, &header.scaleBox, &header.keysBox,
                                                         &editor->voicing.spreadKnob.slider, &editor->style.modeSwitch,
                                                         &editor->style.toplineButton, editor->pads.pads[0] };
    for (const auto* c : controls)
    {
        SCOPED_TRACE (c->getTitle().toStdString());
        // The two flags are separate in JUCE: a control can accept focus from Tab and still refuse
        // it from a click.
        EXPECT_TRUE (c->getWantsKeyboardFocus());
        EXPECT_FALSE (c->getMouseClickGrabsKeyboardFocus());
    }
}

TEST_F (EditorKeysTest, TabGoesThroughTheControlsInReadingOrder)
{
    processor().history.editSeed (42u); // something to undo: the undo button takes part
    run (0.1);

    const auto traverser = editor->createKeyboardFocusTraverser();
    const auto all = traverser->getAllComponents (editor.get());
    // A component outside the tab order gets the position all.size(), one past the last, and the
    // checks for skipped controls rely on that.
    const auto position = [&] (const juce::Component& c)
    { return (int) (std::find (all.begin(), all.end(), &c) - all.begin()); };

    const auto& header = editor->header;
    std::vector<const juce::Component*> expected { &header.wordmark, &header.undoButton, &header.keysBox, &header.keyBox, &header.scaleBox,
                                                   &header.libraryButton };
    for (auto* pad : editor->pads.pads)
        expected.push_back (pad);
    for (auto* knob : { &editor->voicing.voicingKnob, &editor->voicing.spreadKnob, &editor->voicing.octaveKnob,
                        &editor->voicing.complexityKnob })
        expected.push_back (&knob->slider);
    expected.push_back (&editor->style.modeSwitch);

    // Starts at -1 so that position 0 is accepted for the first control.
    auto previous = -1;
    for (auto* c : expected)
    {
        SCOPED_TRACE (c->getTitle().toStdString());
        const auto at = position (*c);
        // Needed before the order check: the past-the-end position of an absent control is greater
        // than any real one and would pass as in order.
        ASSERT_LT (at, (int) all.size()) << "not in the tab order";
        // Only the relative order is fixed, so other stops may sit between the listed ones.
        EXPECT_GT (at, previous);
        previous = at;
    }

    // A disabled control and the closed library are skipped.
    EXPECT_EQ (position (header.redoButton), (int) all.size());
    EXPECT_EQ (position (editor->library.searchBox), (int) all.size());

    // The open library keeps Tab among its own controls.
    editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    const auto inLibrary = editor->library.createKeyboardFocusTraverser()->getAllComponents (&editor->library);
    // Compared as a whole list, so a further control in the drawer would fail here, unlike in the
    // check of the editor's order.
    EXPECT_EQ (inLibrary, (std::vector<juce::Component*> { &editor->library.searchBox, &editor->library.importFlow.button,
                                                           &editor->library.listBox }));
}

TEST_F (EditorKeysTest, TheLibraryTakesUpDownReturnAndSpaceAndALoadIsOneUndoStep)
{
    editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    auto& library = editor->library;
    // The second Down needs a second row to go to.
    ASSERT_GE (library.filtered.size(), 2u);
    const auto scaleBefore = processor().apvts.getParameter ("scale")->getValue();

    // The press goes to the editor, which hands it to the drawer while the library is open. From
    // no highlight, Down lands on row 0.
    EXPECT_TRUE (press (key (KeyPress::downKey)));
    EXPECT_EQ (library.listBox.getSelectedRow(), 0);
    EXPECT_TRUE (press (key (KeyPress::downKey)));
    EXPECT_EQ (library.listBox.getSelectedRow(), 1);
    EXPECT_TRUE (library.keyPressed (key (KeyPress::upKey))); // the drawer's own handler, when it has the focus
    EXPECT_EQ (library.listBox.getSelectedRow(), 0);
    EXPECT_TRUE (press (key (KeyPress::upKey)));
    // Up on the first row stays there and still counts as used.
    EXPECT_EQ (library.listBox.getSelectedRow(), 0);

    const auto* entry = library.filtered[0];
    EXPECT_EQ (library.highlightedEntry(), entry);

    // Space toggles: the first press previews the highlighted entry, the second clears the
    // preview. Neither touches the history, as the single step counted after Return shows.
    EXPECT_TRUE (press (key (KeyPress::spaceKey)));
    EXPECT_EQ (library.previewEntry, entry);
    EXPECT_TRUE (press (key (KeyPress::spaceKey)));
    EXPECT_EQ (library.previewEntry, nullptr);

    EXPECT_TRUE (press (key (KeyPress::returnKey)));
    EXPECT_EQ (processor().strip, cb::toStrip (*entry));
    EXPECT_EQ (processor().history.undoableSteps(), 1);
    EXPECT_TRUE (editor->isLibraryOpen());

    // Undo works while the library is open, and brings back strip and scale.
    EXPECT_TRUE (press (ctrlZ));
    EXPECT_EQ (processor().strip, numberedStrip (3));
    // Loading an entry may set the scale as well as the strip, and one undo has to put both back.
    EXPECT_EQ (processor().apvts.getParameter ("scale")->getValue(), scaleBefore);
    EXPECT_TRUE (press (ctrlY));
    EXPECT_EQ (processor().strip, cb::toStrip (*entry));

    // Keys the drawer does not use, and the strip's own, stay unused.
    EXPECT_FALSE (press (key (KeyPress::rightKey)));
    // The strip has cards, but with the drawer open Delete must not reach them.
    EXPECT_FALSE (press (key (KeyPress::deleteKey)));
    EXPECT_EQ (processor().strip, cb::toStrip (*entry));

    // A new search drops the highlight; Escape closes.
    library.searchBox.setText ("zzzz-no-such-progression", false);
    // The text was set without a change message, so the filter has to be run by hand. No entry
    // matches, which leaves Return with nothing to load.
    library.refilter (true);
    EXPECT_EQ (library.highlightedEntry(), nullptr);
    EXPECT_FALSE (press (key (KeyPress::returnKey)));
    EXPECT_TRUE (press (key (KeyPress::escapeKey)));
    EXPECT_FALSE (editor->isLibraryOpen());
}

TEST_F (EditorKeysTest, TextTypedInTheSearchBoxStaysInTheSearchBox)
{
    editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    auto& box = editor->library.searchBox;
    // A copy, to compare with at the end: typing must leave the strip as it was.
    const auto strip = processor().strip;

    // The focused component has the key first; the search box uses each of
    // these itself, so none reaches the drawer or the editor.
    for (const auto& k : { KeyPress ('p', {}, 'p'), KeyPress (KeyPress::spaceKey, {}, ' '), KeyPress ('o', {}, 'o') })
        EXPECT_TRUE (box.keyPressed (k));
    EXPECT_EQ (box.getText(), "p o");
    EXPECT_TRUE (box.keyPressed (key (KeyPress::backspaceKey)));
    EXPECT_EQ (box.getText(), "p ");
    // The caret is at the end, so there is nothing to delete, but the box still claims the key;
    // otherwise Delete could reach the strip.
    EXPECT_TRUE (box.keyPressed (key (KeyPress::deleteKey)));
    EXPECT_TRUE (box.keyPressed (ctrlZ));
    // Only a difference is asked for, because how much typing one undo takes back is up to JUCE's
    // text editor.
    EXPECT_NE (box.getText(), "p ") << "Ctrl+Z is the text box's own undo";

    EXPECT_EQ (processor().strip, strip);
    EXPECT_FALSE (processor().history.canUndo());
    EXPECT_EQ (editor->library.previewEntry, nullptr);
}

TEST_F (EditorKeysTest, TheHeaderButtonsShowWhetherThereIsAStepAndTakeIt)
{
    auto& header = editor->header;
    EXPECT_FALSE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());

    editor->strip.setSelected (0);
    press (key (KeyPress::deleteKey));
    // Button states are read after frames have run, here and after each click below.
    run (0.1);
    EXPECT_TRUE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());

    header.undoButton.onClick();
    run (0.1);
    EXPECT_EQ (processor().strip, numberedStrip (3));
    EXPECT_FALSE (header.undoButton.isEnabled());
    EXPECT_TRUE (header.redoButton.isEnabled());

    header.redoButton.onClick();
    run (0.1);
    EXPECT_EQ (processor().strip.slots.size(), 2u);
}

TEST_F (EditorKeysTest, TheHistoryOutlivesTheEditor)
{
    editor->strip.setSelected (1);
    press (key (KeyPress::deleteKey));
    // The old editor is gone before the new one is built, so the step can only have survived in
    // the processor.
    editor.reset();

    editor = std::make_unique<VantorChordsEditor> (host.processor);
    run (0.1);
    EXPECT_TRUE (editor->header.undoButton.isEnabled());
    EXPECT_TRUE (press (ctrlZ));
    EXPECT_EQ (processor().strip, numberedStrip (3));
}

TEST_F (EditorKeysTest, AFocusedPadAddsItsChordWithReturnAsOneStep)
{
    auto& pad = *editor->pads.pads[0];
    EXPECT_TRUE (pad.keyPressed (key (KeyPress::returnKey)));
    ASSERT_EQ (processor().strip.slots.size(), 4u);
    // The chord is appended, at index 3 after the three existing cards, and equals the first
    // palette entry's base chord.
    EXPECT_EQ (processor().strip.slots[3].chord, editor->pads.palette[0].base);
    EXPECT_FALSE (pad.keyPressed (key (KeyPress::leftKey)));
    EXPECT_TRUE (press (ctrlZ));
    EXPECT_EQ (processor().strip, numberedStrip (3));
}

TEST_F (EditorKeysTest, AKnobStepsFromTheKeyboardOneUndoStepPerPress)
{
    auto& slider = editor->voicing.octaveKnob.slider;
    auto* octave = processor().apvts.getParameter ("octave");
    EXPECT_TRUE (slider.keyPressed (key (KeyPress::upKey)));
    EXPECT_TRUE (slider.keyPressed (key (KeyPress::rightKey)));
    // Two presses give 2, one undo gives 1: each press moves the octave by one from 0 and is a
    // step of its own. The parameter stores a 0 to 1 value, hence the conversion.
    EXPECT_FLOAT_EQ (octave->convertFrom0to1 (octave->getValue()), 2.0f);
    EXPECT_EQ (processor().history.undoableSteps(), 2);
    // The slider leaves Space unused, so it can travel on to the editor, where it plays the strip.
    EXPECT_FALSE (slider.keyPressed (key (KeyPress::spaceKey)));

    EXPECT_TRUE (press (ctrlZ));
    EXPECT_FLOAT_EQ (octave->convertFrom0to1 (octave->getValue()), 1.0f);
    // The slider must show the undone value at once, without a frame.
    EXPECT_EQ (slider.getValue(), 1.0);
}

TEST_F (EditorKeysTest, ScreenReadersHearTitlesAndValues)
{
    // Handlers made as JUCE makes them for a window on screen.
    auto& strip = editor->strip;
    const auto stripHandler = strip.createAccessibilityHandler();
    ASSERT_NE (stripHandler->getValueInterface(), nullptr);
    EXPECT_EQ (stripHandler->getValueInterface()->getCurrentValueAsString(), "3 cards, none selected");
    strip.setSelected (1);
    // The same handler is asked again, so its text has to be worked out on each call. Cards are
    // counted from 1 for the listener: index 1 is "card 2 of 3".
    EXPECT_EQ (stripHandler->getValueInterface()->getCurrentValueAsString(), strip.slotName (1, false) + ", 1 bar, card 2 of 3");
    // The strip is emptied while card 1 is selected; the text must then speak of neither a card
    // nor a selection.
    setStrip ({});
    EXPECT_EQ (stripHandler->getValueInterface()->getCurrentValueAsString(), "empty");

    auto& pad = *editor->pads.pads[0];
    EXPECT_TRUE (pad.getTitle().startsWith (pad.name.to));
    EXPECT_TRUE (pad.getTitle().endsWith (pad.roman.to));
    EXPECT_EQ (pad.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);

    // The slider's handler reads its value through getTextFromValue.
    auto& spread = editor->voicing.spreadKnob.slider;
    EXPECT_EQ (spread.getTitle(), "Spread");
    // The spoken text and the one drawn on the knob come from the same formatter, so they cannot
    // drift apart unnoticed.
    EXPECT_EQ (spread.getTextFromValue (spread.getValue()), editor->voicing.spreadKnob.format (spread.getValue()));

    auto& modeSwitch = editor->style.modeSwitch;
    EXPECT_EQ (modeSwitch.getTitle(), "Mode");
    EXPECT_EQ (modeSwitch.createAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "Chords");

    EXPECT_EQ (editor->header.undoButton.getTitle(), "Undo");
    EXPECT_EQ (editor->header.scaleBox.getTitle(), "Scale");
}

TEST (FocusRing, RingsTheFocusedControlInsideItsRootOnly)
{
    // The ring is declared after these and so destroyed first, while the root it refers to still
    // exists.
    juce::Component root, container, control, hidden, outside;
    root.setBounds (0, 0, 300, 200);
    container.setBounds (50, 40, 200, 100);
    control.setBounds (10, 20, 60, 30);
    root.addAndMakeVisible (container);
    container.addAndMakeVisible (control);
    container.addChildComponent (hidden);
    FocusRing ring (root);
    root.addAndMakeVisible (ring);
    ring.setBounds (root.getLocalBounds());
    FocusRing::hideFor (container);

    EXPECT_EQ (ring.ringFor (&control), &control);
    // Four reasons for no ring: the root itself, a component marked with hideFor, one that is not
    // visible, and one outside the root.
    for (auto* none : { &root, &container, &hidden, &outside })
        EXPECT_EQ (ring.ringFor (none), nullptr);
    EXPECT_EQ (ring.ringFor (nullptr), nullptr);

    for (int i = 0; i < 60; ++i)
        ring.follow (&control, 1.0f / 60.0f);
    // Positions add up through the parents: 50 + 10 and 40 + 20 put the control at (60, 60) in the
    // root, and the ring stands off from it by the gap on each side.
    EXPECT_EQ (ring.ringBounds(), juce::Rectangle<float> (60.0f, 60.0f, 60.0f, 30.0f).expanded (FocusRing::gap));
    EXPECT_FLOAT_EQ (ring.shown.value, 1.0f);

    // The control slides: the ring goes with it.
    control.setTopLeftPosition (30, 20);
    // One frame is enough: a ring already shown follows a moving control without lag, to x = 50 +
    // 30 = 80 less the gap.
    ring.follow (&control, 1.0f / 60.0f);
    EXPECT_EQ (ring.ringBounds().getX(), 80.0f - FocusRing::gap);

    // The root takes no ring, so following it for a second fades the shown one out completely.
    for (int i = 0; i < 60; ++i)
        ring.follow (&root, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ (ring.shown.value, 0.0f);
}

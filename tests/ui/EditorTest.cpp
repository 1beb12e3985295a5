/*
 * Checks the editor's layout, header boxes, preview hint, library drawer, file drags and clean-up
 * by driving it from code. The fixture owns a processor and an editor on it, and hands the editor
 * its time as a number, so seconds of animation pass without waiting. Tests act through the
 * controls, the host's parameters or the preview engine, then read the editor's and the
 * processor's members directly. No audio callback runs unless a test raises the block counter or
 * calls processBlock itself, and the hint tests depend on that silence. The last two tests build
 * their own processors, since they concern how an editor is created.
 */
#include "engine/Accidentals.h"
#include "engine/Naming.h"
#include "engine/Quality.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/LnfProps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double frame = 1.0 / 60.0;

// The processor is declared before the editor, so the editor is destroyed first and the reference
// it was given stays valid to the end. Tests that close the editor early do so with
// editor.reset().
class EditorTest : public ::testing::Test
{
protected:
    VantorChordsProcessor processor;
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (processor);
    // The time of the latest frame, in seconds. Only run() moves it; a test that calls
    // frameCallback itself passes its own time and leaves this one as it was.
    double now = 100.0;

    /** Runs the frame clock at 60 frames a second for a while. */
    int run (double seconds, bool blocksArrive = false)
    {
        // Adds up what frameCallback returns, so 0 means that no frame in the whole stretch had
        // anything to repaint.
        auto repainted = 0;
        // Adding 1/60 again and again gathers rounding errors. The small tolerance keeps them from
        // causing an extra frame: run (frame) makes exactly one call and run (0.2) makes twelve.
        for (auto end = now + seconds; now < end - 1.0e-9;)
        {
            now += frame;
            // Stands in for the host's audio callback: one block per frame, counted before the
            // frame so that the editor already sees the new count.
            if (blocksArrive)
                ++processor.blockCounter;
            repainted += editor->frameCallback (now);
        }
        return repainted;
    }

    // The target switches at once while the shown value eases towards it, so tests of the hint's
    // timing read the target and only tests of the fade read the value.
    float hintTarget() const { return editor->hostHint.shown.target; }

    void pressEscape (int modifiers = 0)
    {
        // Calls the handler directly, so the result does not depend on which component has the
        // keyboard focus. The return value is kept because it tells JUCE whether the key was used.
        lastKeyConsumed = editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys (modifiers), 0));
    }

    void clickLibrary (bool on)
    {
        // The synchronous notification runs the button's listeners before this returns, so a test
        // can check the drawer on its next line.
        editor->header.libraryButton.setToggleState (on, juce::sendNotificationSync);
    }

    bool lastKeyConsumed = false;
};
} // namespace

TEST_F (EditorTest, LaysOutTheViewsAt900By560)
{
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 560);
    EXPECT_TRUE (editor->isResizable()); // within limits, in its shape (EditorScaleTest)
    // At the default size the content is exactly as large as the editor and unscaled, so the
    // bounds below are window pixels as well as design units.
    EXPECT_EQ (editor->content.getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (editor->content.getTransform().isIdentity());

    // The rows add up to the full height: the header ends at 56, the library fills 56 to 472 and
    // the strip takes the remaining 88 up to 560. The panels between keep margins of 20 at the
    // sides, so the style panel ends at 432 + 448 = 880.
    EXPECT_EQ (editor->header.getBounds(), juce::Rectangle<int> (0, 0, 900, 56));
    EXPECT_EQ (editor->strip.getBounds(), juce::Rectangle<int> (0, 472, 900, 88));
    EXPECT_EQ (editor->pads.getBounds(), juce::Rectangle<int> (20, 66, 860, 182)); // the source switch's row, then the pads
    EXPECT_EQ (editor->voicing.getBounds(), juce::Rectangle<int> (20, 260, 400, 196));
    EXPECT_EQ (editor->style.getBounds(), juce::Rectangle<int> (432, 260, 448, 196));
    EXPECT_EQ (editor->library.getBounds(), juce::Rectangle<int> (0, 56, 900, 416));

    const auto& header = editor->header;
    EXPECT_EQ (header.libraryButton.getBounds(), juce::Rectangle<int> (784, 12, 96, 30));
    EXPECT_EQ (header.scaleBox.getBounds(), juce::Rectangle<int> (598, 12, 176, 30));
    EXPECT_EQ (header.keyBox.getBounds(), juce::Rectangle<int> (506, 12, 84, 30));
    EXPECT_EQ (header.performButton.getBounds(), juce::Rectangle<int> (468, 12, 30, 30));
    EXPECT_EQ (header.keysBox.getBounds(), juce::Rectangle<int> (374, 12, 92, 30));
    EXPECT_EQ (header.redoButton.getBounds(), juce::Rectangle<int> (336, 12, 30, 30));
    EXPECT_EQ (header.undoButton.getBounds(), juce::Rectangle<int> (302, 12, 30, 30));
    // The wordmark's width depends on how its font measures, so it is worked out here and not
    // written as a number. Whatever lies to its right up to the undo button follows from it.
    const auto wordmarkWidth = juce::roundToInt (HeaderBar::Wordmark::textWidth()) + 4;
    EXPECT_EQ (header.wordmark.getBounds(), juce::Rectangle<int> (20, 0, wordmarkWidth, 55));

    const auto x0 = 20 + wordmarkWidth + 16;
    // The hint gets what is left between the wordmark and the undo button, with 16 free on either
    // side: it starts at x0 and ends at 302 - 16 = 286.
    EXPECT_EQ (editor->hostHint.getBounds(), juce::Rectangle<int> (x0, 0, 302 - 16 - x0, 56));
    // The heard chord: between the header and the pads, against the right margin.
    EXPECT_EQ (editor->heardChord.getBounds(), juce::Rectangle<int> (700, 57, 180, 16));
    EXPECT_EQ (editor->importPrompt.getBounds(), editor->content.getLocalBounds());
    EXPECT_EQ (editor->focusRing.getBounds(), editor->getLocalBounds());
    EXPECT_LT (header.wordmark.getRight(), header.keysBox.getX());
}

TEST_F (EditorTest, StacksItsChildrenAndSharesOneLookAndFeel)
{
    // Children are listed from back to front, as JUCE paints them. The library must come after the
    // views it covers, the import prompt after the library, and the focus ring last so that
    // nothing hides it.
    const juce::Component* expected[] { &editor->header, &editor->pads, &editor->voicing, &editor->style,
                                        &editor->strip, &editor->heardChord, &editor->library, &editor->hostHint,
                                        &editor->importPrompt, &editor->focusRing };
    // The views share one scaled parent; the resize corner stays at the window's size.
    ASSERT_EQ (editor->getNumChildComponents(), 2);
    EXPECT_EQ (editor->getChildComponent (0), &editor->content);
    EXPECT_EQ (editor->getChildComponent (1), &editor->sizeCorner);
    // Asserted, not just expected, because the loop reads children by index.
    ASSERT_EQ (editor->content.getNumChildComponents(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (editor->content.getChildComponent (i), expected[i]) << i;
    EXPECT_FALSE (editor->library.isVisible());
    // The hint's component stays visible even when there is nothing to say; its animated value
    // decides whether the text appears.
    EXPECT_TRUE (editor->hostHint.isVisible());
    EXPECT_FALSE (editor->importPrompt.isVisible());

    // A component without a look of its own takes its parent's, so finding the type on controls
    // deep in the header shows that it is passed down the tree.
    EXPECT_NE (dynamic_cast<ChordLookAndFeel*> (&editor->header.keyBox.getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<ChordLookAndFeel*> (&editor->header.libraryButton.getLookAndFeel()), nullptr);
    EXPECT_TRUE (editor->getWantsKeyboardFocus());
}

TEST_F (EditorTest, ConstructionPublishesEverythingBeforeTheFirstPaint)
{
    // The constructor's frame has already run: properties are there and
    // nothing is left to settle, so an editor at rest repaints nothing.
    const auto& header = editor->header;
    EXPECT_TRUE (header.libraryButton.getProperties().contains (LnfProps::enabled));
    EXPECT_TRUE (header.libraryButton.getProperties().contains (LnfProps::down));
    EXPECT_EQ (run (frame), 0);
    EXPECT_EQ (run (2.0), 0);
}

TEST_F (EditorTest, ParameterBoxesAreFilledFromTheChoiceParameters)
{
    const auto& key = editor->header.keyBox;
    const auto& scale = editor->header.scaleBox;
    ASSERT_EQ (key.getNumItems(), 12);
    EXPECT_EQ (key.getItemText (0), "C");
    // JUCE keeps item id 0 for "nothing selected", so ids run one ahead of the parameter's index:
    // the last key, index 11, has id 12.
    EXPECT_EQ (key.getItemId (11), 12);
    ASSERT_EQ (scale.getNumItems(), 8);
    EXPECT_EQ (scale.getItemText (7), "Melodic Minor");

    // Attached: the default parameter values are shown, and a choice reaches the parameter.
    EXPECT_EQ (key.getText(), "A");
    EXPECT_EQ (scale.getText(), "Minor");
    // Id 3 is index 2, so the parameter must read 2 afterwards.
    editor->header.keyBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (processor.paramValues().root, 2);
}

TEST_F (EditorTest, TheKeysBoxSetsTheKeyboardModeAndFollowsTheHost)
{
    auto& keys = editor->header.keysBox;
    ASSERT_EQ (keys.getNumItems(), 3);
    EXPECT_EQ (keys.getText(), "Off");

    // The user's choice reaches the parameter.
    const struct
    {
        int itemId;
        cb::KeysMode mode;
    } choices[] { { 2, cb::KeysMode::Pads }, { 3, cb::KeysMode::Strip }, { 1, cb::KeysMode::Off } };
    // The box starts at Off and each entry differs from the one before it, so every step is a real
    // change that has to travel to the parameter.
    for (const auto& c : choices)
    {
        keys.setSelectedId (c.itemId, juce::sendNotificationSync);
        EXPECT_EQ (processor.keysMode(), c.mode) << c.itemId;
    }

    // The host's change reaches the box.
    auto* parameter = processor.apvts.getParameter ("keys");
    const struct
    {
        float index;
        const char* shown;
    } hostChanges[] { { 2.0f, "Strip" }, { 1.0f, "Pads" }, { 0.0f, "Off" } };
    for (const auto& c : hostChanges)
    {
        // Hosts speak in values from 0 to 1, so the index is converted first: of three choices,
        // index 1 becomes 0.5 and index 2 becomes 1.0. The box is read straight after, so it must
        // follow within the call.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.index));
        EXPECT_EQ (keys.getText(), c.shown) << c.index;
    }
}

TEST_F (EditorTest, TheKeyBoxSpellsTheKeyAsTheChordsDo)
{
    auto& key = editor->header.keyBox;
    auto& scale = editor->header.scaleBox;
    const auto utf8 = [] (const char* text) { return juce::String::fromUTF8 (text); };

    struct Case
    {
        int root;
        cb::Scale scale;
        const char* shown;
    };
    // The same key changes its spelling with the scale: root 1 is D♭ in Major but C♯ in Minor, and
    // root 6 is F♯ in Major but G♭ in Lydian. The last two rows are naturals, which need no
    // accidental.
    const Case cases[] {
        { 1, cb::Scale::Major, "D♭" },      { 1, cb::Scale::Minor, "C♯" },     { 1, cb::Scale::Lydian, "D♭" },
        { 1, cb::Scale::Dorian, "C♯" },     { 3, cb::Scale::Major, "E♭" },     { 3, cb::Scale::Minor, "D♯" },
        { 6, cb::Scale::Major, "F♯" },      { 6, cb::Scale::Lydian, "G♭" },    { 8, cb::Scale::Major, "A♭" },
        { 8, cb::Scale::Minor, "G♯" },      { 10, cb::Scale::Minor, "B♭" },    { 10, cb::Scale::Mixolydian, "B♭" },
        { 0, cb::Scale::Major, "C" },       { 9, cb::Scale::HarmonicMinor, "A" },
    };
    for (const auto& c : cases)
    {
        // The user chooses a scale, then a key.
        scale.setSelectedId ((int) c.scale + 1, juce::sendNotificationSync);
        key.setSelectedId (c.root + 1, juce::sendNotificationSync);
        // Both parameters are asserted before the text is compared, so a wrong spelling cannot be
        // mistaken for a choice that never arrived.
        ASSERT_EQ (processor.paramValues().root, c.root);
        ASSERT_EQ (processor.paramValues().scale, (int) c.scale);
        EXPECT_EQ (key.getText(), utf8 (c.shown)) << c.root << " in scale " << (int) c.scale;
        EXPECT_EQ (key.getItemText (c.root), utf8 (c.shown)) << "its item in the menu";

        // The same spelling as the tonic chord's name.
        const cb::RelChord tonic { 0, cb::isMinorType (c.scale) ? cb::Quality::Minor : cb::Quality::Major, -1, "" };
        // The name is compared by its beginning only, because a chord's name may continue after
        // the root with its quality.
        const auto tonicName = utf8 (cb::prettyAccidentals (cb::chordNameInKey (tonic, c.root, c.scale)).c_str());
        EXPECT_TRUE (tonicName.startsWith (key.getText())) << tonicName;
    }

    // The host changes the scale: the menu and the closed box are respelled.
    auto* scaleParameter = processor.apvts.getParameter ("scale");
    // Id 2 selects root 1, a key whose spelling differs between the two scales set next. Only the
    // scale changes from here on, so the box must respell itself without a new key being chosen.
    key.setSelectedId (2, juce::sendNotificationSync);
    scaleParameter->setValueNotifyingHost (scaleParameter->convertTo0to1 ((float) cb::Scale::Major));
    EXPECT_EQ (key.getText(), utf8 ("D♭"));
    const char* const major[] { "C", "D♭", "D", "E♭", "E", "F", "F♯", "G", "A♭", "A", "B♭", "B" };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (key.getItemText (i), utf8 (major[i])) << i;

    scaleParameter->setValueNotifyingHost (scaleParameter->convertTo0to1 ((float) cb::Scale::Minor));
    EXPECT_EQ (key.getText(), utf8 ("C♯"));
    const char* const minor[] { "C", "C♯", "D", "D♯", "E", "F", "F♯", "G", "G♯", "A", "B♭", "B" };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (key.getItemText (i), utf8 (minor[i])) << i;

    // The parameter keeps its values and the labels hosts show.
    auto* root = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("root"));
    ASSERT_NE (root, nullptr);
    // These labels have one fixed spelling, whatever the scale. Respelling the menu must not touch
    // them, nor move the selection: the index is still the 1 chosen above.
    EXPECT_EQ (root->choices, juce::StringArray ({ "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" }));
    EXPECT_EQ (root->getIndex(), 1);
    EXPECT_EQ (root->getCurrentValueAsText(), "C#");
}

TEST_F (EditorTest, NoHintWithoutAPreviewRequest)
{
    run (5.0);
    EXPECT_EQ (hintTarget(), 0.0f);
    EXPECT_EQ (editor->hostHint.shown.value, 0.0f);
}

TEST_F (EditorTest, HintFollowsARequestTheHostDoesNotProcess)
{
    // A second without any blocks comes first, so the silence is already longer than the hint's
    // delay when the request is made. The hint must still wait from the request, not from the
    // start of the silence.
    run (1.0);
    processor.engine.audition ({ 60, 64, 67 });

    run (0.2);
    EXPECT_EQ (hintTarget(), 0.0f);
    run (0.1); // more than a quarter of a second after the request
    EXPECT_EQ (hintTarget(), 1.0f);
    run (0.5);
    EXPECT_GT (editor->hostHint.shown.value, 0.9f);

    run (2.15); // 2.95 s after the request
    EXPECT_EQ (hintTarget(), 1.0f);
    run (0.1);
    EXPECT_EQ (hintTarget(), 0.0f);
    // Compared with exactly 0: the fade has to arrive at its end, not merely come close to it.
    run (1.0);
    EXPECT_EQ (editor->hostHint.shown.value, 0.0f);
}

TEST_F (EditorTest, NoHintWhileTheHostRunsTheAudioCallback)
{
    run (0.5, true);
    processor.engine.audition ({ 60 });
    run (1.0, true);
    EXPECT_EQ (hintTarget(), 0.0f);

    // Blocks stop: the hint appears a quarter of a second later and leaves
    // as soon as they come back.
    run (0.2);
    EXPECT_EQ (hintTarget(), 0.0f);
    run (0.1);
    EXPECT_EQ (hintTarget(), 1.0f);
    // A single block is enough. The request is only about 1.3 s old here, inside the hint's 3 s,
    // so it is the returning audio and not the request's age that ends the hint.
    run (frame, true);
    EXPECT_EQ (hintTarget(), 0.0f);
}

TEST_F (EditorTest, APreviewTheHostDoesNotPlayIsCancelledAfterHalfASecond)
{
    run (1.0);
    processor.engine.play();
    // Playback counts as started as soon as it is requested, before any block is processed.
    // Without this check the later "not playing" would prove nothing.
    ASSERT_TRUE (processor.engine.isPlaying());

    run (0.45);
    EXPECT_TRUE (processor.engine.isPlaying());
    EXPECT_EQ (hintTarget(), 1.0f);
    run (0.1);
    EXPECT_FALSE (processor.engine.isPlaying());
    EXPECT_EQ (hintTarget(), 1.0f); // still within 3 s of the request
}

TEST_F (EditorTest, APlayingPreviewWithBlocksArrivingIsLeftAlone)
{
    run (1.0, true);
    processor.engine.play();
    // Four times the half second after which a silent host's preview is cancelled, but with a
    // block in each frame.
    run (2.0, true);
    EXPECT_TRUE (processor.engine.isPlaying());
    EXPECT_EQ (hintTarget(), 0.0f);
}

TEST_F (EditorTest, FrameStepIsClampedAndResetWhenShown)
{
    auto& on = editor->header.libraryButton.onAnim;
    // The expected value of an animation that starts at 0 and eases to 1 with a time constant of
    // 0.12 s: about 0.565 after 0.1 s and about 0.130 after one frame.
    const auto eased = [] (double seconds) { return 1.0f - std::exp ((float) -seconds / 0.12f); };

    editor->frameCallback (now);
    // Set without a notification, so the library does not open and only the button's own animation
    // has something to do.
    editor->header.libraryButton.setToggleState (true, juce::dontSendNotification);
    editor->frameCallback (now + 2.0); // a two-second stall
    // The stall counts as 0.1 s. The full two seconds would have taken the value practically to 1
    // in a single jump.
    EXPECT_NEAR (on.value, eased (0.1), 1.0e-5);

    // A timestamp that goes backwards does not move anything.
    const auto before = on.value;
    editor->frameCallback (now + 1.0);
    EXPECT_EQ (on.value, before);

    // Hidden and shown again: the next frame is a nominal one.
    editor->header.libraryButton.setToggleState (false, juce::dontSendNotification);
    // Lets the value fall back to 0, the starting point that eased() assumes.
    run (2.0);
    editor->setVisible (true);
    editor->header.libraryButton.setToggleState (true, juce::dontSendNotification);
    editor->frameCallback (now + 50.0);
    // The gap since the last frame is about 50 s. Treated as a stall it would count as 0.1 s and
    // give 0.565; becoming visible discards the old timestamp, so the step is 1/60 s and gives
    // 0.130.
    EXPECT_NEAR (on.value, eased (frame), 1.0e-5);
}

TEST_F (EditorTest, EscapeClosesAnOpenLibraryOnlyWithoutModifiers)
{
    pressEscape();
    EXPECT_FALSE (lastKeyConsumed); // nothing to close

    clickLibrary (true);
    ASSERT_TRUE (editor->isLibraryOpen());

    for (const auto modifier : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                 juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
    {
        pressEscape (modifier);
        // Returning false lets JUCE offer the key to the parent components, so a combination the
        // editor has no use for is not swallowed.
        EXPECT_FALSE (lastKeyConsumed) << modifier;
        EXPECT_TRUE (editor->isLibraryOpen());
    }
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (editor->isLibraryOpen());

    pressEscape();
    EXPECT_TRUE (lastKeyConsumed);
    EXPECT_FALSE (editor->isLibraryOpen());
    // Closing by key must also release the button, or the next click on it would ask to close a
    // drawer that is already closed.
    EXPECT_FALSE (editor->header.libraryButton.getToggleState());
}

TEST_F (EditorTest, LibraryToggleAndDrawerStayInStep)
{
    clickLibrary (true);
    EXPECT_TRUE (editor->isLibraryOpen());
    EXPECT_TRUE (editor->header.libraryButton.getToggleState());

    // A second open request while open changes nothing.
    editor->header.onLibraryToggled (true);
    EXPECT_TRUE (editor->isLibraryOpen());
    EXPECT_TRUE (editor->header.libraryButton.getToggleState());

    clickLibrary (false);
    EXPECT_FALSE (editor->isLibraryOpen());
    EXPECT_FALSE (editor->header.libraryButton.getToggleState());

    // Toggled from code (as the drawer's close button will): the button follows.
    editor->header.onLibraryToggled (true);
    // Only the callback ran and the button was not touched, so the editor has to set the toggle
    // state itself.
    EXPECT_TRUE (editor->header.libraryButton.getToggleState());
    EXPECT_TRUE (editor->isLibraryOpen());
}

TEST_F (EditorTest, ExternalDragsWriteTheStripsFileAndNeverMoveIt)
{
    juce::StringArray files;
    // Passed by reference and set to true before the calls that must clear it, so that reading
    // false afterwards shows it was written.
    auto canMove = true;
    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails strip ("strip", &source, {});
    EXPECT_FALSE (editor->shouldDropFilesWhenDraggedExternally (strip, files, canMove)); // no strip yet
    EXPECT_FALSE (canMove);
    EXPECT_TRUE (files.isEmpty());

    cb::StripSlot slot;
    slot.chord = { 0, cb::Quality::Major, -1, "I" };
    processor.strip.add (slot);
    canMove = true;
    EXPECT_TRUE (editor->shouldDropFilesWhenDraggedExternally (strip, files, canMove));
    EXPECT_FALSE (canMove);
    ASSERT_EQ (files.size(), 1);
    // The file must already be on disk when the call returns, because the receiving program is
    // handed nothing but its path.
    EXPECT_TRUE (juce::File (files[0]).existsAsFile());
    EXPECT_TRUE (files[0].endsWith (".mid"));

    // The strip holds one chord, so this names a slot that does not exist. The drag is refused and
    // the list keeps the single path from before.
    const juce::DragAndDropTarget::SourceDetails badSlot ("slot:3", &source, {});
    EXPECT_FALSE (editor->shouldDropFilesWhenDraggedExternally (badSlot, files, canMove));
    EXPECT_EQ (files.size(), 1);
}

TEST_F (EditorTest, ClosingTheEditorEndsAuditionAndPlaybackAndUnregisters)
{
    processor.engine.play();
    processor.engine.audition ({ 60 });
    // No block runs in this test, so nothing takes commands out of the queue and the count only
    // grows.
    const auto queued = processor.engine.commands.getNumReady();

    editor.reset();
    EXPECT_FALSE (processor.engine.isPlaying());
    EXPECT_EQ (processor.engine.commands.getNumReady(), queued + 2); // release, then stop
    // With nothing consumed, the number queued before closing is also the index of the first
    // command added by closing; the remainder wraps it round the ring. If 2 were waiting, the
    // release would be in slot 2 and the stop in slot 3.
    EXPECT_EQ (processor.engine.commandSlots[(size_t) (queued) % cb::PreviewEngine::queueSlots].kind,
               cb::PreviewEngine::Command::Release);

    // Change messages after the editor is gone reach no one.
    processor.changeBroadcaster.sendSynchronousChangeMessage();
}

TEST_F (EditorTest, ClosingTheEditorEndsChordsHeldFromTheKeys)
{
    auto* keys = processor.apvts.getParameter ("keys");
    keys->setValueNotifyingHost (keys->convertTo0to1 (1.0f)); // Pads
    processor.timerCallback();
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    // The key goes down and no note-off for it is ever sent, so only closing the editor can end
    // the chord.
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    int sounding = 0;
    for (const auto meta : midi)
        sounding += meta.getMessage().isNoteOn() ? 1 : 0;
    // Guards the final comparison, which would also hold if nothing had sounded at all.
    ASSERT_GT (sounding, 0);

    editor.reset();
    // The buffer carries both input and output. Left uncleared, the notes that came out would go
    // back in as if played.
    midi.clear();
    processor.processBlock (buffer, midi);
    int released = 0;
    for (const auto meta : midi)
        released += meta.getMessage().isNoteOff() ? 1 : 0;
    // The releases appear in the first block after closing, one note-off for each note-on counted
    // before.
    EXPECT_EQ (released, sounding);
}

TEST_F (EditorTest, ChangeMessagesReachTheEditorWithoutDisturbingIt)
{
    processor.stripChanged();
    // Delivered before the call returns, so the single frame below already comes after the editor
    // has handled it.
    processor.changeBroadcaster.sendSynchronousChangeMessage();
    EXPECT_EQ (run (frame), 0);
}

TEST (EditorHostHint, NamesNoParticularHostAndGivesTheStandaloneItsOwnAdvice)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        const char* text;
    };
    const Case cases[] {
        { juce::AudioProcessor::wrapperType_VST3, "Select this track in your host to hear previews" },
        { juce::AudioProcessor::wrapperType_LV2, "Select this track in your host to hear previews" },
        { juce::AudioProcessor::wrapperType_Undefined, "Select this track in your host to hear previews" },
        { juce::AudioProcessor::wrapperType_Standalone, "Choose a MIDI output in Options to hear previews" },
    };
    for (const auto& c : cases)
    {
        // As each plug-in wrapper does before it makes the processor.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        VantorChordsProcessor processor;
        // Put back straight after construction, so that processors made later, in this test or
        // another, do not inherit the type.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        ASSERT_EQ (processor.wrapperType, c.wrapper);

        VantorChordsEditor editor (processor);
        EXPECT_EQ (editor.hostHint.message, c.text) << (int) c.wrapper;
    }
}

TEST (EditorCreation, TheProcessorCreatesThisEditor)
{
    VantorChordsProcessor processor;
    // The caller owns the editor that createEditor returns. Declared after the processor, the
    // pointer deletes it while the processor still exists.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_NE (dynamic_cast<VantorChordsEditor*> (editor.get()), nullptr);
}

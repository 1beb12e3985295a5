/*
 * Checks that one knob has two targets: with no slot selected it edits the global inversion
 * parameter, and with a slot selected it edits that slot's own override. The fixture fills a strip
 * of four slots, keeps one panel on the same processor and counts the panel's onChanged calls, so
 * a test can tell slot edits from parameter edits. Edits travel from the slider through the panel
 * to the parameter or the strip, then into a rebuilt preview, which playedChords turns into
 * pitches per slot. Parameter changes need rebuildPreview or timerCallback before they are played,
 * and change messages need dispatchPendingMessages before listeners see them. Animated properties
 * have a target, which tests read at once, and a value, which they read after ticking.
 */
#include "plugin/PlaybackHarness.h"
#include "support/MouseEvents.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/panels/VoicingPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

// The SHAPE panel on a real processor: its knobs through their sliders (the
// value a user's drag ends on, or a real mouse drag), the reset button
// through its mouse handler, and the preview heard through processBlock.
namespace
{
// Length of one animation tick in seconds, at 60 ticks a second.
constexpr float frame = 1.0f / 60.0f;
// The text is built through CharPointer_UTF8 because juce::String takes a plain char pointer as
// ASCII, and these bytes are outside it.
const juce::String chordCaption { juce::CharPointer_UTF8 ("VOICING \xc2\xb7 CHORD ") };
const juce::String minus { juce::CharPointer_UTF8 ("\xe2\x88\x92") };

// Sets the root and quality and leaves the other fields at their defaults, so a slot made here
// starts without an inversion override. The root is counted in semitones above the tonic: in A
// minor, 8 gives F and 3 gives C.
cb::StripSlot slot (int rootOffset, cb::Quality quality)
{
    cb::StripSlot s;
    s.chord.rootOffset = rootOffset;
    s.chord.quality = quality;
    return s;
}

/** Plays the processor's strip once from its start and returns the
    pitches that start in each slot, by slot index. Every slot is one bar:
    96000 samples at 120 bpm and 48 kHz. */
std::map<int, std::vector<int>> playedChords (testing_support::Host& host)
{
    constexpr int samplesPerSlot = 96000;
    constexpr int blockSize = 500; // divides a slot, so no block straddles two
    // Read once before playing, as it fixes how long the loop runs. Four slots make 4 * 96000 =
    // 384000 samples, or 768 blocks of 500.
    const auto slots = (int) host.processor.strip.slots.size();

    // A block is processed between stop and play, so the engine runs once in the stopped state
    // before it starts again. Its events are not collected.
    host.processor.engine.stop();
    host.block (blockSize);
    host.processor.engine.play();

    // The slot comes from the absolute sample of the note-on: in the block at 192500, a note at
    // sample 0 gives 192500 / 96000 = 2. A slot in which nothing starts gets no entry, so at() on
    // it throws. Pitches keep the order in which the events arrive.
    std::map<int, std::vector<int>> chords;
    for (int start = 0; start < slots * samplesPerSlot; start += blockSize)
        for (const auto& w : host.block (blockSize))
            if (w.on)
                chords[(start + w.sample) / samplesPerSlot].push_back (w.pitch);

    // Leaves the host stopped, with one more block run, so a test can call this function several
    // times on the same host and compare the results.
    host.processor.engine.stop();
    host.block (blockSize);
    return chords;
}

// The panel is built from host's processor, so host has to stay declared before panel: members are
// initialised in the order of declaration and destroyed in reverse.
class VoicingPanelTest : public ::testing::Test
{
public:
    VoicingPanelTest()
    {
        // Am, F, C, G in A minor: four slots of one bar.
        for (const auto& s : { slot (0, cb::Quality::Minor), slot (8, cb::Quality::Major),
                               slot (3, cb::Quality::Major), slot (10, cb::Quality::Major) })
            processor().strip.add (s);
        // The slots were added to the strip directly, so the processor has to be told of the edit.
        processor().stripChanged();

        panel.setSize (400, 196);
        // Counts the panel's reports of slot edits. Turning the knob without a selection must
        // leave this at its old value, which several tests rely on.
        panel.onChanged = [this] { ++changes; };
        // Finishes the animations that setting up the panel may have started, so tests begin from
        // a resting state.
        settle();
    }

    VantorChordsProcessor& processor() { return host.processor; }
    juce::Slider& voicingSlider() { return panel.voicingKnob.slider; }

    // Takes the value in the parameter's own units, such as 2 for the second inversion, and
    // normalises it, since setValueNotifyingHost expects 0 to 1. The id has to be one the
    // processor has registered, because getParameter returns null for an unknown one.
    void set (const char* id, float value)
    {
        auto* parameter = processor().apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The raw value is in the parameter's own units, not normalised, so it compares directly with
    // 2.0f for the second inversion.
    float inversionParameter() { return processor().apvts.getRawParameterValue ("inversion")->load(); }

    // Copies the overrides in slot order, an empty optional meaning that the slot follows the
    // global inversion. A vector built with just the size 4 therefore stands for four slots
    // without overrides, while an override of 0 would differ from it.
    std::vector<std::optional<int32_t>> overrides()
    {
        std::vector<std::optional<int32_t>> out;
        for (const auto& s : processor().strip.slots)
            out.push_back (s.inversionOverride);
        return out;
    }

    /** The end of a user's turn of the inversion knob. */
    void turnVoicingKnob (double value) { voicingSlider().setValue (value, juce::sendNotificationSync); }

    /** Every animation of the panel comes to rest. */
    void settle()
    {
        // 90 ticks of 1/60 s make 1.5 s of animation. Just the reset button and the inversion knob
        // are advanced, so the other knobs can be checked by their targets but not by their
        // animated values.
        for (int i = 0; i < 90; ++i)
        {
            panel.resetButton.tickAnimations (frame);
            panel.voicingKnob.tickAnimations (frame);
        }
    }

    /** A user's double-click on the inversion knob, event by event. */
    void doubleClickVoicingKnob()
    {
        // The middle of the 76 pixel dial, in the slider's own coordinates.
        const juce::Point<float> centre { 38.0f, 38.0f };
        MouseEvents mouse (voicingSlider());
        mouse.click (centre);
        mouse.down (centre);
        // The double-click handler is called by hand between the second press and its release. The
        // release thus runs after the handler, and the tests see whatever state is left once the
        // whole gesture has ended.
        voicingSlider().mouseDoubleClick (mouse.at (centre));
        mouse.up (centre);
    }

    // In the button's own coordinates, as the mouse events are sent to the button: an 18 by 18
    // button gives (9, 9).
    juce::Point<float> resetCentre() const { return panel.resetButton.getLocalBounds().getCentre().toFloat(); }

    testing_support::Host host;
    VoicingPanel panel { processor() };
    int changes = 0;
};
} // namespace

// The table includes values between the steps and beyond the ends of a knob's range. An inversion
// of 2.4 reads as the second, 7 reads like 3 and -1 like 0; a spread of 1.7 reads like 1.
TEST (VoicingPanelTexts, ValueTextsOfTheFourKnobs)
{
    VantorChordsProcessor processor;
    VoicingPanel panel (processor);

    struct Case
    {
        LabelledKnob& knob;
        double value;
        juce::String text;
    };
    const Case cases[] {
        { panel.voicingKnob, 0.0, "Root" },     { panel.voicingKnob, 1.0, "1st inv" },
        { panel.voicingKnob, 2.4, "2nd inv" },  { panel.voicingKnob, 3.0, "3rd inv" },
        { panel.voicingKnob, 7.0, "3rd inv" },  { panel.voicingKnob, -1.0, "Root" },
        { panel.spreadKnob, 0.0, "Close" },     { panel.spreadKnob, 0.25, "Bass" },
        { panel.spreadKnob, 0.5, "Open" },      { panel.spreadKnob, 0.6, "Open" },
        { panel.spreadKnob, 0.75, "Deep" },     { panel.spreadKnob, 1.0, "Wide" },
        { panel.spreadKnob, -0.3, "Close" },    { panel.spreadKnob, 1.7, "Wide" },
        { panel.octaveKnob, 0.0, "0" },         { panel.octaveKnob, 2.0, "+2" },
        { panel.octaveKnob, 1.0, "+1" },        { panel.octaveKnob, -1.0, minus + "1" },
        { panel.octaveKnob, -2.0, minus + "2" }, { panel.octaveKnob, 0.4, "0" },
        { panel.complexityKnob, 0.0, "Triads" }, { panel.complexityKnob, 1.0, "7ths" },
        { panel.complexityKnob, 2.0, "9ths" },  { panel.complexityKnob, 3.0, "11ths+" },
    };
    for (const auto& c : cases)
    {
        // The formatter is checked before it is called, so a knob without one ends the test with
        // its label instead of failing inside the call.
        ASSERT_TRUE (c.knob.format) << c.knob.label.to;
        EXPECT_EQ (c.knob.format (c.value), c.text) << c.knob.label.to << " at " << c.value;
    }
}

// The columns are 92 wide and start at x = 16, so the first spans 16 to 108 with its centre at 62.
// The inversion knob is 150 wide to hold a longer caption, and -13 + 75 = 62 keeps it centred on
// that column.
TEST (VoicingPanelLayout, FourColumnsWithTheWideInversionKnobAndItsResetButton)
{
    VantorChordsProcessor processor;
    VoicingPanel panel (processor);
    panel.setSize (400, 196);

    EXPECT_EQ (panel.voicingKnob.getBounds(), juce::Rectangle<int> (-13, 42, 150, 108));
    EXPECT_EQ (panel.spreadKnob.getBounds(), juce::Rectangle<int> (108, 42, 92, 108));
    EXPECT_EQ (panel.octaveKnob.getBounds(), juce::Rectangle<int> (200, 42, 92, 108));
    EXPECT_EQ (panel.complexityKnob.getBounds(), juce::Rectangle<int> (292, 42, 92, 108));
    EXPECT_EQ (panel.resetButton.getBounds(), juce::Rectangle<int> (94, 40, 18, 18));
    for (auto* knob : { &panel.voicingKnob, &panel.spreadKnob, &panel.octaveKnob, &panel.complexityKnob })
    {
        EXPECT_EQ (knob->knobSize, 76);
        // The dial is centred in its knob: (150 - 76) / 2 = 37 for the wide one and (92 - 76) / 2
        // = 8 for the others. On the panel the inversion dial starts at -13 + 37 = 24.
        EXPECT_EQ (knob->slider.getBounds(), juce::Rectangle<int> ((knob->getWidth() - 76) / 2, 0, 76, 76));
    }
}

TEST_F (VoicingPanelTest, KnobsEditTheirParametersAndFollowTheHost)
{
    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // parameters can be read right after without a message loop.
    panel.spreadKnob.slider.setValue (0.5, juce::sendNotificationSync);
    panel.octaveKnob.slider.setValue (-1.0, juce::sendNotificationSync);
    panel.complexityKnob.slider.setValue (3.0, juce::sendNotificationSync);
    turnVoicingKnob (2.0);
    const auto values = processor().paramValues();
    EXPECT_FLOAT_EQ (values.spread, 0.5f);
    EXPECT_EQ (values.octave, -1);
    EXPECT_EQ (values.complexity, 3);
    EXPECT_EQ (values.inversion, 2);

    set ("octave", 2.0f);
    set ("inversion", 1.0f);
    EXPECT_DOUBLE_EQ (panel.octaveKnob.slider.getValue(), 2.0);
    EXPECT_DOUBLE_EQ (voicingSlider().getValue(), 1.0);
    settle();
    // The text being faded to, which is already the new one whatever the progress of the fade.
    EXPECT_EQ (panel.octaveKnob.valueText.to, "+2");
    EXPECT_EQ (panel.voicingKnob.valueText.to, "1st inv");
    EXPECT_EQ (changes, 0) << "the parameters are not slot edits";
}

// Showing a value in the knob must not count as an edit. If selecting a slot moved the slider with
// a notification that wrote back, the slot would be pinned to 2 and stop following the global
// inversion.
TEST_F (VoicingPanelTest, SelectingASlotShowsTheGlobalInversionAndWritesNothing)
{
    set ("inversion", 2.0f);
    panel.setSelectedSlot (1);

    EXPECT_EQ (panel.selectedSlot, 1);
    EXPECT_DOUBLE_EQ (voicingSlider().getValue(), 2.0);
    EXPECT_EQ (overrides(), std::vector<std::optional<int32_t>> (4));
    EXPECT_FLOAT_EQ (inversionParameter(), 2.0f);
    EXPECT_EQ (changes, 0);

    EXPECT_EQ (panel.voicingKnob.label.to, chordCaption + "2");
    EXPECT_FLOAT_EQ (panel.voicingKnob.highlight.target, 1.0f);
    EXPECT_FLOAT_EQ (panel.resetButton.shown.target, 0.0f);
    // Both start as the opposite of what is expected of interceptsSelf, so the check cannot pass
    // on the initial value alone.
    bool interceptsSelf = true, interceptsChildren = true;
    panel.resetButton.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);

    // The host moves the global inversion: the slot still follows it, and
    // showing the new value writes no override either.
    set ("inversion", 3.0f);
    // The refresh is called directly, so the knob can be checked without waiting for a callback.
    panel.updateOverrideUi();
    EXPECT_DOUBLE_EQ (voicingSlider().getValue(), 3.0);
    EXPECT_EQ (overrides(), std::vector<std::optional<int32_t>> (4));
    EXPECT_EQ (changes, 0);
}

TEST_F (VoicingPanelTest, DraggingTheKnobWithTheThirdSlotSelectedSetsOnlyThatSlot)
{
    panel.setSelectedSlot (2);
    // The number is copied rather than the pointer kept, because an edit can put another preview
    // behind current.
    const auto generationBefore = processor().engine.current.load()->generation;

    // A real drag upwards on the rotary.
    MouseEvents mouse (voicingSlider());
    // The drag goes 198 pixels up and ends above the slider. The resulting step is read back from
    // the slider, so the test does not depend on how many pixels make a step.
    mouse.dragTo ({ 38.0f, 38.0f }, { 38.0f, -160.0f });
    const auto turned = juce::roundToInt (voicingSlider().getValue());
    ASSERT_GT (turned, 0) << "the drag turned the knob";

    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ (overrides(), (std::vector<std::optional<int32_t>> { {}, {}, turned, {} }));
    EXPECT_FLOAT_EQ (inversionParameter(), 0.0f);
    // A drag may pass through several steps, each of them an edit, so the exact count is left
    // open.
    EXPECT_GE (changes, 1);
    EXPECT_GT (processor().engine.current.load()->generation, generationBefore) << "the preview was rebuilt";

    EXPECT_FLOAT_EQ (panel.resetButton.shown.target, 1.0f);
    bool interceptsSelf = false, interceptsChildren = true;
    panel.resetButton.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_TRUE (interceptsSelf);
    settle();
    EXPECT_FLOAT_EQ (panel.resetButton.shown.value, 1.0f);
    EXPECT_EQ (panel.voicingKnob.label.to, chordCaption + "3");
}

// The listener is a local object, so it has to be removed before the test returns. The checks use
// EXPECT rather than ASSERT for that reason: a failing ASSERT would return early and leave a
// dangling listener behind.
TEST_F (VoicingPanelTest, TurningTheKnobBroadcastsAndCallsOnChangedOncePerStep)
{
    struct Counter : juce::ChangeListener
    {
        int messages = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    } counter;
    processor().changeBroadcaster.addChangeListener (&counter);

    panel.setSelectedSlot (3);
    turnVoicingKnob (1.0);
    // Change messages are asynchronous, and this delivers them now. Messages pending on one
    // broadcaster are merged, so a dispatch calls the listener once at most.
    processor().changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (counter.messages, 1);
    EXPECT_EQ (processor().strip.slots[3].inversionOverride, 1);

    turnVoicingKnob (1.0); // no movement, no edit
    EXPECT_EQ (changes, 1);

    processor().changeBroadcaster.removeChangeListener (&counter);
}

TEST_F (VoicingPanelTest, ResetClearsOnlyTheSelectedSlotsOverride)
{
    set ("inversion", 2.0f);
    // A second override, on a slot that is not selected, so that a reset clearing more than the
    // selection would show up.
    processor().strip.slots[0].inversionOverride = 3;
    panel.setSelectedSlot (2);
    turnVoicingKnob (1.0);
    // Brings the button's fade to 1. The single tick after the reset can then be seen strictly
    // between 1 and 0.
    settle();
    // Drops the count from turning the knob, so what follows counts the reset alone.
    changes = 0;

    MouseEvents mouse (panel.resetButton);

    // A release outside the button cancels.
    mouse.down (resetCentre());
    // The button is 18 pixels wide, so x = 30 lies outside it.
    mouse.up ({ 30.0f, 9.0f });
    EXPECT_EQ (processor().strip.slots[2].inversionOverride, 1);
    EXPECT_EQ (changes, 0);

    mouse.click (resetCentre());
    EXPECT_EQ (overrides(), (std::vector<std::optional<int32_t>> { 3, {}, {}, {} }));
    EXPECT_FLOAT_EQ (inversionParameter(), 2.0f);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (panel.selectedSlot, 2);
    EXPECT_DOUBLE_EQ (voicingSlider().getValue(), 2.0) << "the knob shows the global inversion again";
    EXPECT_FLOAT_EQ (panel.resetButton.shown.target, 0.0f);

    // It fades out and ignores clicks from now on.
    bool interceptsSelf = true, interceptsChildren = true;
    panel.resetButton.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    panel.resetButton.tickAnimations (frame);
    EXPECT_GT (panel.resetButton.shown.value, 0.0f);
    EXPECT_LT (panel.resetButton.shown.value, 1.0f);
    settle();
    EXPECT_FLOAT_EQ (panel.resetButton.shown.value, 0.0f);

    // A hidden button does nothing even if it is handed a release.
    processor().strip.slots[2].inversionOverride = 2;
    // The override was written straight into the slot without a refresh of the panel, so the
    // button is still hidden while there is something to clear. A click that still acted would
    // empty the slot and raise the count to 2.
    mouse.click (resetCentre());
    EXPECT_EQ (processor().strip.slots[2].inversionOverride, 2);
    EXPECT_EQ (changes, 1);
}

TEST_F (VoicingPanelTest, DoubleClickingTheKnobWithASlotSelectedClearsItsOverride)
{
    set ("inversion", 2.0f);
    // Setting the parameter alone does not bring it into the preview here, and the baseline has to
    // be heard with the second inversion.
    processor().rebuildPreview();
    const auto globalOnly = playedChords (host);

    struct Case
    {
        const char* what;
        std::optional<int32_t> overrideBefore;
    };
    // The second case double-clicks a slot that has nothing to clear. It must end in the same
    // state, and it still reports a change and rebuilds the preview.
    for (const auto& c : { Case { "an override of its own", 1 }, Case { "no override", std::nullopt } })
    {
        panel.setSelectedSlot (2);
        if (c.overrideBefore)
            turnVoicingKnob (*c.overrideBefore);
        settle();
        ASSERT_EQ (processor().strip.slots[2].inversionOverride, c.overrideBefore) << c.what;
        const auto changesBefore = changes;
        const auto generationBefore = processor().engine.current.load()->generation;

        doubleClickVoicingKnob();

        // A double-click on a slider normally sets its default value. With a slot selected that
        // would store an override of 0, which is not the same as no override: the slot would play
        // Root while the global inversion is 2.
        EXPECT_EQ (overrides(), std::vector<std::optional<int32_t>> (4)) << c.what << ": not pinned to Root";
        EXPECT_FLOAT_EQ (inversionParameter(), 2.0f) << c.what;
        EXPECT_EQ (panel.selectedSlot, 2) << c.what;
        EXPECT_DOUBLE_EQ (voicingSlider().getValue(), 2.0) << c.what << ": the knob shows the global inversion";
        EXPECT_FLOAT_EQ (panel.resetButton.shown.target, 0.0f) << c.what;
        EXPECT_GT (changes, changesBefore) << c.what;
        EXPECT_GT (processor().engine.current.load()->generation, generationBefore) << c.what << ": the preview was rebuilt";
        EXPECT_EQ (playedChords (host), globalOnly) << c.what;

        // Clears the selection, so the next case selects the slot afresh.
        panel.setSelectedSlot (-1);
    }
}

TEST_F (VoicingPanelTest, DoubleClickingTheKnobWithoutASelectionResetsTheGlobalInversion)
{
    set ("inversion", 2.0f);
    // With nothing selected, this override must survive the double-click, which acts on the
    // parameter alone.
    processor().strip.slots[1].inversionOverride = 3;

    doubleClickVoicingKnob();

    EXPECT_FLOAT_EQ (inversionParameter(), 0.0f);
    EXPECT_DOUBLE_EQ (voicingSlider().getValue(), 0.0);
    EXPECT_EQ (overrides(), (std::vector<std::optional<int32_t>> { {}, 3, {}, {} }));
    EXPECT_EQ (changes, 0);
}

TEST_F (VoicingPanelTest, DeselectingReattachesTheKnobToTheParameter)
{
    set ("inversion", 1.0f);
    panel.setSelectedSlot (0);
    turnVoicingKnob (3.0);
    ASSERT_EQ (processor().strip.slots[0].inversionOverride, 3);

    // -1 stands for no selection. The knob goes from the slot's 3 to the parameter's 1, and
    // neither of the two stored values may change on the way.
    panel.setSelectedSlot (-1);
    EXPECT_EQ (panel.selectedSlot, -1);
    EXPECT_DOUBLE_EQ (voicingSlider().getValue(), 1.0) << "the knob jumps to the parameter";
    EXPECT_EQ (panel.voicingKnob.label.to, "VOICING");
    EXPECT_FLOAT_EQ (panel.voicingKnob.highlight.target, 0.0f);
    EXPECT_FLOAT_EQ (panel.resetButton.shown.target, 0.0f);

    const auto changesBefore = changes;
    turnVoicingKnob (2.0);
    EXPECT_FLOAT_EQ (inversionParameter(), 2.0f);
    EXPECT_EQ (processor().strip.slots[0].inversionOverride, 3) << "the slot keeps its own inversion";
    EXPECT_EQ (changes, changesBefore);

    // Selecting that slot again shows its override, not the parameter.
    panel.setSelectedSlot (0);
    EXPECT_DOUBLE_EQ (voicingSlider().getValue(), 3.0);
    EXPECT_FLOAT_EQ (panel.resetButton.shown.target, 1.0f);
}

TEST_F (VoicingPanelTest, AnIndexAtOrPastTheEndMeansNoSelection)
{
    // Four slots make 0 to 3 the valid indices, so 4 is the first one past the end. It is tried
    // first with nothing selected, then with slot 3 selected, where it has to drop the selection
    // instead of keeping it.
    panel.setSelectedSlot (4);
    EXPECT_EQ (panel.selectedSlot, -1);
    EXPECT_EQ (panel.voicingKnob.label.to, "VOICING");

    panel.setSelectedSlot (3);
    ASSERT_EQ (panel.selectedSlot, 3);
    panel.setSelectedSlot (4);
    EXPECT_EQ (panel.selectedSlot, -1);

    // Back on the parameter: turning edits it, no slot.
    turnVoicingKnob (3.0);
    EXPECT_FLOAT_EQ (inversionParameter(), 3.0f);
    EXPECT_EQ (overrides(), std::vector<std::optional<int32_t>> (4));
    EXPECT_EQ (changes, 0);
}

TEST_F (VoicingPanelTest, TheCaptionCountsSlotsFromOne)
{
    panel.setSelectedSlot (0);
    EXPECT_EQ (panel.voicingKnob.label.to, chordCaption + "1");
    panel.setSelectedSlot (3);
    EXPECT_EQ (panel.voicingKnob.label.to, chordCaption + "4");

    // The caption cross-fades and tints towards the accent.
    settle();
    // These are animated values, not targets, so they reach 1 only because of the settle above.
    EXPECT_FLOAT_EQ (panel.voicingKnob.label.mix.value, 1.0f);
    EXPECT_FLOAT_EQ (panel.voicingKnob.highlight.value, 1.0f);
}

TEST_F (VoicingPanelTest, TheSlotsOverrideIsHeardInThePreviewAndResetRestoresIt)
{
    const auto before = playedChords (host);
    // An entry for each slot is required here, since at() below throws for a missing one.
    ASSERT_EQ (before.size(), 4u);

    panel.setSelectedSlot (2);
    turnVoicingKnob (1.0);
    const auto withOverride = playedChords (host);

    // The third chord now sounds as it would with a global first inversion;
    // the others are untouched.
    testing_support::Host reference;
    // The strip is copied with the override in it, which the next line removes. The reference then
    // differs from the first host in where the inversion comes from: the global parameter instead
    // of the slot.
    reference.processor.strip = processor().strip;
    reference.processor.strip.slots[2].inversionOverride.reset();
    auto* inversion = reference.processor.apvts.getParameter ("inversion");
    inversion->setValueNotifyingHost (inversion->convertTo0to1 (1.0f));
    reference.processor.rebuildPreview();
    const auto firstInversion = playedChords (reference).at (2);

    EXPECT_NE (withOverride.at (2), before.at (2));
    EXPECT_EQ (withOverride.at (2), firstInversion);
    for (int i : { 0, 1, 3 })
        EXPECT_EQ (withOverride.at (i), before.at (i)) << i;

    settle();
    MouseEvents (panel.resetButton).click (resetCentre());
    EXPECT_EQ (playedChords (host), before);
}

TEST_F (VoicingPanelTest, TheLongestChordCaptionStaysInsideThePanelAndClearOfItsNeighbour)
{
    // add returns false once the strip is full, which ends the loop at 16 slots. The last one then
    // gives a two-digit number in the caption.
    while (processor().strip.add (processor().strip.slots[0]))
    {
    }
    ASSERT_EQ (processor().strip.slots.size(), 16u);
    panel.setSelectedSlot (15);
    settle();
    ASSERT_EQ (panel.voicingKnob.label.to, chordCaption + "16");

    // The caption row under the dials: the accent-coloured chord caption on
    // the left, the dim captions of the other knobs to its right.
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), false, 1.0f);
    // The snapshot is taken at scale 1, so its pixels match panel coordinates. The dials end at 42
    // + 76 = 118, and the rows from 118 to 131 are searched.
    const auto top = panel.voicingKnob.getY() + panel.voicingKnob.knobSize;
    const auto columnHas = [&] (int x, auto&& test)
    {
        for (int y = top; y < top + 14; ++y)
            if (test (image.getPixelAt (x, y)))
                return true;
        return false;
    };
    // Tells the tinted caption from grey text by hue: a grey has equal red and blue, so the
    // difference is 0, whatever its brightness.
    const auto accent = [] (juce::Colour c) { return (int) c.getRed() - (int) c.getBlue() > 40; };
    const auto dim = [] (juce::Colour c) { return (int) c.getRed() + (int) c.getGreen() + (int) c.getBlue() > 160; };

    // Both start at impossible columns, the image's width and -1, so a caption that was not drawn
    // leaves lastAccent at -1 and fails the check below.
    auto firstAccent = image.getWidth(), lastAccent = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (columnHas (x, accent))
        {
            firstAccent = juce::jmin (firstAccent, x);
            lastAccent = x;
        }
    // The search starts right of the last accent column because dim looks at brightness alone, and
    // a bright accent pixel would pass it too: (200, 150, 50) sums to 400. It stops at the first
    // match.
    auto firstDimAfter = image.getWidth();
    for (int x = lastAccent + 1; x < image.getWidth() && firstDimAfter == image.getWidth(); ++x)
        if (columnHas (x, dim))
            firstDimAfter = x;

    ASSERT_GE (lastAccent, 0) << "the caption is drawn";
    EXPECT_GE (firstAccent, 4) << "kept clear of the panel's frame";
    EXPECT_GE (firstDimAfter - lastAccent, 5) << "kept apart from SPREAD";
    EXPECT_GT (lastAccent - firstAccent, 90) << "the whole caption, not a cut-off part";
}

TEST (VoicingPanelInTheEditor, FollowsTheStripsSelectionAndLetsGoWhenTheStripShrinks)
{
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    for (const auto& s : { slot (0, cb::Quality::Minor), slot (8, cb::Quality::Major), slot (3, cb::Quality::Major) })
        processor.strip.add (s);
    processor.stripChanged();
    // The editor learns of the new slots through the asynchronous change message, so it has to be
    // delivered before a slot is selected.
    processor.changeBroadcaster.dispatchPendingMessages();
    auto& voicing = editor.voicing;

    editor.strip.setSelected (2);
    EXPECT_EQ (voicing.selectedSlot, 2);
    EXPECT_EQ (voicing.voicingKnob.label.to, chordCaption + "3");

    // An override set with the knob reaches the strip through the change message.
    voicing.voicingKnob.slider.setValue (3.0, juce::sendNotificationSync);
    processor.changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (processor.strip.slots[2].inversionOverride, 3);
    EXPECT_FLOAT_EQ (voicing.resetButton.shown.target, 1.0f);

    // A shorter progression drops the selection: the knob edits the parameter again.
    processor.strip.slots.resize (2);
    // Two slots leave the indices 0 and 1, so the selected index 2 no longer exists. The panel
    // lets go of it when the change message arrives.
    processor.stripChanged();
    processor.changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (voicing.selectedSlot, -1);
    EXPECT_EQ (voicing.voicingKnob.label.to, "VOICING");
    EXPECT_FLOAT_EQ (voicing.resetButton.shown.target, 0.0f);
    voicing.voicingKnob.slider.setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (processor.paramValues().inversion, 2);
}

TEST_F (VoicingPanelTest, VoiceLeadingIsAHeaderToggleOfItsParameterAndIsHeard)
{
    auto& button = panel.voiceLeadingButton;
    set ("complexity", 0.0f); // triads: Am F C G
    // Stands in for a tick of the processor's timer, which brings the changed complexity into the
    // preview before the baseline is played.
    processor().timerCallback();
    const auto before = playedChords (host);

    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getTitle(), "Voice leading");
    EXPECT_TRUE (button.isVisible());
    // In the header, clear of the four knobs.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (264, 10, 120, 26));
    for (auto* knob : { &panel.voicingKnob, &panel.spreadKnob, &panel.octaveKnob, &panel.complexityKnob })
        EXPECT_FALSE (button.getBounds().intersects (knob->getBounds()));

    MouseEvents (button).click (button.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (processor().paramValues().voiceLeading);
    processor().timerCallback(); // the 30 Hz rebuild

    // A C E stays; then A C F, G C E and G B D (by hand: 1 + 3 + 3 semitones).
    const auto led = playedChords (host);
    // In MIDI notes, E to F moves 1; then A to G moves 2 and F to E 1, with C held; then C to B
    // moves 1 and E to D 2, with G held. The first chord has none before it to follow and so plays
    // as without voice leading.
    const std::map<int, std::vector<int>> expected {
        { 0, { 57, 60, 64 } }, { 1, { 57, 60, 65 } }, { 2, { 55, 60, 64 } }, { 3, { 55, 59, 62 } },
    };
    EXPECT_EQ (led, expected);
    EXPECT_EQ (led.at (0), before.at (0));
    EXPECT_NE (led, before);

    // The host's automation moves the button; off plays as before.
    set ("voiceLeading", 0.0f);
    EXPECT_FALSE (button.getToggleState());
    processor().timerCallback();
    EXPECT_EQ (playedChords (host), before);
}

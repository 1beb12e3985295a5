/*
 * Drives the sound and tempo controls with simulated mouse and key input, first on their own and
 * then inside an editor built on a processor made as the standalone app or as a VST3 plug-in. The
 * control tests check the value held after each gesture as well as what the callbacks report. The
 * editor tests follow a gesture through to the processor and to a second processor made later.
 * Time is passed in by hand through frameCallback and runFallbackClock, so the order and size of
 * those steps decide what shows. Most steps start from the state the previous one left, so moving
 * or removing one changes the values expected after it.
 */
#include "support/MouseEvents.h"
#include "support/StandaloneInstance.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/widgets/SoundControl.h"
#include "ui/widgets/TempoField.h"

#include <gtest/gtest.h>

using testing_support::AppHome;

TEST (SoundControl, AClickSwitchesAVerticalDragSetsTheVolume)
{
    SoundControl control;
    control.setBounds (0, 0, 52, 30);
    control.setState (true, 0.5f);
    std::vector<bool> switched;
    std::vector<float> volumes;
    control.onSwitch = [&] (bool on) { switched.push_back (on); };
    control.onVolume = [&] (float v) { volumes.push_back (v); };

    // The control starts on, so the first click reports false and the second true.
    MouseEvents mouse { control };
    mouse.click ({ 26.0f, 15.0f });
    EXPECT_EQ (switched, std::vector<bool> { false });
    mouse.click ({ 26.0f, 15.0f });
    EXPECT_EQ (switched, (std::vector<bool> { false, true }));

    // A drag is not a click; a small wobble is not a drag.
    mouse.dragTo ({ 26.0f, 15.0f }, { 26.0f, -45.0f });
    EXPECT_EQ (switched.size(), 2u);
    EXPECT_FLOAT_EQ (control.getVolume(), 1.0f) << "60 px up from half: clamped at full";
    // 12 px down takes 0.1 off the full volume, so 120 px span the whole range.
    mouse.dragTo ({ 26.0f, 15.0f }, { 26.0f, 27.0f });
    EXPECT_FLOAT_EQ (control.getVolume(), 0.9f);
    mouse.dragTo ({ 26.0f, 15.0f }, { 27.0f, 17.0f });
    // Exactly one new entry also shows that the 12 px drag before it switched nothing.
    EXPECT_EQ (switched, (std::vector<bool> { false, true, false })) << "2 px is a click";

    // The wobble left the volume at 0.9, so one key step of 0.05 gives 0.85.
    EXPECT_TRUE (control.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_NEAR (control.getVolume(), 0.85f, 1e-6f);
    // The wobble's click had switched the sound off, so the space key turns it back on.
    EXPECT_TRUE (control.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (control.isOn());
    EXPECT_FALSE (control.keyPressed (juce::KeyPress ('z')));
    EXPECT_EQ (control.valueText(), "On, volume 85 %");
    EXPECT_FALSE (volumes.empty());
}

TEST (TempoField, DraggedTypedAndSteppedWithinItsRange)
{
    TempoField field (40.0, 240.0);
    field.setBounds (0, 0, 56, 30);
    field.setTempo (120.0);
    std::vector<double> changes;
    field.onChange = [&] (double bpm) { changes.push_back (bpm); };

    MouseEvents mouse { field };
    // 30 px up at 3 px a beat adds 10 to 120.
    mouse.dragTo ({ 28.0f, 15.0f }, { 28.0f, -15.0f });
    EXPECT_EQ (field.getTempo(), 130.0) << "3 px a beat per minute";
    mouse.dragTo ({ 28.0f, 15.0f }, { 28.0f, 1000.0f });
    EXPECT_EQ (field.getTempo(), 40.0);

    struct Typed
    {
        const char* text;
        double tempo;
    };
    // The entries run in order on one field: "300" is held to 240, and the two texts without a
    // number then keep that 240. 88.6 is rounded to 89, 12 is raised to 40, and the unit after 100
    // is ignored.
    for (const auto& t : { Typed { "97", 97.0 }, Typed { "300", 240.0 }, Typed { "abc", 240.0 }, Typed { "", 240.0 },
                           Typed { "88.6", 89.0 }, Typed { "12", 40.0 }, Typed { " 100 bpm", 100.0 } })
    {
        SCOPED_TRACE (t.text);
        field.commitTyped (t.text);
        EXPECT_EQ (field.getTempo(), t.tempo);
    }

    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (field.getTempo(), 101.0);
    field.startTyping();
    EXPECT_TRUE (field.isTyping());
    // Opening the text entry reports no tempo of its own; the last report is still the key step
    // from 100 to 101.
    EXPECT_EQ (changes.back(), 101.0);
}

TEST (StandaloneEditor, SoundAndTempoSitInTheHeaderAndTheHintStaysAwayWhileTheAppSounds)
{
    // Declared first so that it is destroyed last, after the processors and editors below.
    AppHome home;
    const auto plugin = AppHome::make (juce::AudioProcessor::wrapperType_VST3);
    const auto app = AppHome::make (juce::AudioProcessor::wrapperType_Standalone);

    // Whether the host hint shows in the second after a pad is pressed in an
    // editor whose processor runs no blocks.
    const auto hintShows = [] (VantorChordsProcessor& processor)
    {
        VantorChordsEditor editor (processor);
        editor.frameCallback (0.0);
        processor.engine.audition ({ 60 });
        auto shown = 0.0f;
        for (int frame = 1; frame <= 60; ++frame)
        {
            editor.frameCallback (frame / 60.0);
            // Keeps the highest target over the 60 frames, so a hint that comes and goes within
            // the second still counts.
            shown = juce::jmax (shown, editor.hostHint.shown.target);
        }
        // The same processor is used for several calls, so no note may stay held into the next
        // one.
        processor.engine.releaseAudition();
        return shown > 0.0f;
    };
    EXPECT_TRUE (hintShows (*plugin));
    EXPECT_FALSE (hintShows (*app)) << "the app sounds itself";
    app->setSoundOn (false);
    EXPECT_TRUE (hintShows (*app)) << "with its sound off, it plays only to a MIDI output";
    // The click on the sound control further down expects to switch it off, so it has to be on
    // again here.
    app->setSoundOn (true);

    VantorChordsEditor pluginEditor (*plugin);
    EXPECT_EQ (pluginEditor.standaloneBar, nullptr);

    VantorChordsEditor editor (*app);
    ASSERT_NE (editor.standaloneBar, nullptr);
    const auto bar = editor.standaloneBar->getBounds();
    EXPECT_GE (bar.getX(), editor.header.wordmark.getRight());
    EXPECT_LE (bar.getRight(), editor.header.undoButton.getX() - 4);

    MouseEvents sound { editor.standaloneBar->sound };
    sound.click ({ 20.0f, 10.0f });
    EXPECT_FALSE (app->soundOn());
    MouseEvents tempo { editor.standaloneBar->tempo };
    // 30 px up is 10 beats, so the app's tempo was 120 before the drag.
    tempo.dragTo ({ 20.0f, 15.0f }, { 20.0f, -15.0f });
    EXPECT_EQ (app->ownTempo(), 130.0);

    // Both are kept for the next time the app starts.
    const auto again = AppHome::make (juce::AudioProcessor::wrapperType_Standalone);
    // The first app still exists at this point, so the settings must be stored when they change,
    // not when the app is destroyed.
    EXPECT_FALSE (again->soundOn());
    EXPECT_EQ (again->ownTempo(), 130.0);
}

TEST (StandaloneEditor, WithoutAnAudioDeviceANoteShowsOnceAndLeadsToTheAudioSettings)
{
    AppHome home;
    const auto app = AppHome::make (juce::AudioProcessor::wrapperType_Standalone);
    int settingsOpened = 0;
    app->openAudioSettings = [&] { ++settingsOpened; };
    VantorChordsEditor editor (*app);
    ASSERT_NE (editor.deviceNotice, nullptr);
    auto& notice = *editor.deviceNotice;

    // Frames of the editor while the app's timer ticks the processor.
    double now = 0.0;
    // The clock carries on between calls, so their durations add up. Each step of 1/30 s ticks the
    // processor before the editor draws its frame.
    const auto run = [&] (double seconds)
    {
        for (const auto end = now + seconds; now < end; now += 1.0 / 30.0)
        {
            app->runFallbackClock (now);
            editor.frameCallback (now);
        }
    };
    run (0.1);
    EXPECT_FALSE (notice.isVisible()) << "a device may still start";
    // About 0.6 s have passed in total by the end of this run, against 0.1 s at the check before.
    run (0.5);
    EXPECT_TRUE (notice.isVisible());
    EXPECT_TRUE (notice.getBounds().getY() >= editor.header.getBottom());

    notice.settingsButton.onClick();
    EXPECT_EQ (settingsOpened, 1);

    // The key goes to the editor, not to the note, and still closes it.
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (notice.isVisible());
    run (1.0);
    EXPECT_FALSE (notice.isVisible()) << "once only";

    // A device at work: no note, and none in a plug-in's editor.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // One processed block stands for a running device: the timer goes on ticking afterwards, yet
    // the fallback clock stays off.
    app->processBlock (buffer, midi);
    run (0.1);
    EXPECT_FALSE (app->isOnFallbackClock());
    const auto plugin = AppHome::make (juce::AudioProcessor::wrapperType_VST3);
    VantorChordsEditor pluginEditor (*plugin);
    EXPECT_EQ (pluginEditor.deviceNotice, nullptr);
}

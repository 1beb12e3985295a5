// Previews and loads from the library drawer, heard through the processor's
// real processBlock.

#include "tests/ui/library/LibraryDrawerTestSupport.h"

#include "engine/EventAssembly.h"
#include "library/Strip.h"
#include "plugin/PlaybackHarness.h"
#include "ui/editor/VantorChordsEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace library_drawer_test;
using testing_support::Written;

namespace
{
constexpr int blockSize = 480; // 100 blocks a second at 48 kHz
constexpr double sampleRate = 48000.0;

/** What a parameter's listener sees, in order. */
struct ParameterLog : juce::AudioProcessorParameter::Listener
{
    juce::StringArray events;

    void parameterValueChanged (int, float newValue) override { events.add ("value " + juce::String (newValue)); }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }
};

/** A MIDI event with its sample position counted from the first block. */
struct Heard
{
    int64_t sample;
    bool on;
    int pitch;

    bool operator== (const Heard& o) const { return sample == o.sample && on == o.on && pitch == o.pitch; }
};

std::ostream& operator<< (std::ostream& os, const Heard& h)
{
    return os << (h.on ? "on " : "off ") << h.pitch << " @" << h.sample;
}

/** A processor run by a host at 120 BPM (two beats a second). */
class AudioTest : public ::testing::Test
{
protected:
    testing_support::Host host { sampleRate };
    VantorChordsProcessor& processor = host.processor;
    int64_t samples = 0;

    /** Runs the audio callback for a while and returns what it wrote. */
    std::vector<Heard> play (double seconds)
    {
        std::vector<Heard> heard;
        const auto blocks = (int) std::lround (seconds * sampleRate / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            for (const auto& w : host.block (blockSize))
                heard.push_back ({ samples + w.sample, w.on, w.pitch });
            samples += blockSize;
        }
        return heard;
    }

    static std::vector<Heard> noteOns (const std::vector<Heard>& heard)
    {
        std::vector<Heard> ons;
        for (const auto& h : heard)
            if (h.on)
                ons.push_back (h);
        return ons;
    }

    static std::vector<Heard> relativeTo (std::vector<Heard> heard, int64_t start)
    {
        for (auto& h : heard)
            h.sample -= start;
        return heard;
    }

    /** Pitches still sounding at the end of the events. */
    static int sounding (const std::vector<Heard>& heard)
    {
        std::map<int, int> held;
        for (const auto& h : heard)
            held[h.pitch] = h.on ? 1 : 0;
        auto count = 0;
        for (const auto& [pitch, on] : held)
            count += on;
        return count;
    }

    const cb::PreviewEngine::Compiled& sequence() const { return *processor.engine.current.load(); }

    float parameter (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }
};

/** The drawer on its own, laid out at its size in the editor. */
class LibraryDrawerPlaybackTest : public AudioTest
{
protected:
    LibraryDrawer drawer { processor };

    void SetUp() override { drawer.setBounds (0, 0, 900, 416); }

    /** The frame clock's share of the drawer: the drawer and every animated
        component inside it, at 60 frames a second. */
    void tick (float seconds)
    {
        for (auto t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            tickTree (drawer, 1.0f / 60.0f);
    }

    static void tickTree (juce::Component& c, float dt)
    {
        if (auto* animated = dynamic_cast<Animated*> (&c))
            animated->tickAnimations (dt);
        for (auto* child : c.getChildren())
            tickTree (*child, dt);
    }
};

/** The drawer in the editor, next to the chord strip. */
using LibraryDrawerStripPlaybackTest = AudioTest;
} // namespace

TEST_F (LibraryDrawerPlaybackTest, APreviewPlaysOnceInTheEntrysScaleWithTheCurrentVoicingAndStyle)
{
    // Golden Hour: four triads of a bar each in a major key, 8 seconds at
    // 120 BPM. At the default complexity each gets the seventh of its scale.
    const auto& entry = entryWithId ("pop-001");
    setParameter (processor, "root", 2.0f);     // D
    setParameter (processor, "scale", 1.0f);    // Minor: the preview ignores it
    setParameter (processor, "inversion", 1.0f);
    setParameter (processor, "mode", 2.0f);      // an arpeggio
    processor.rebuildPreview();
    play (0.1);

    MouseEvents (showOnly (drawer, entry)).click (previewButton);
    ASSERT_EQ (drawer.previewEntry, &entry);
    EXPECT_DOUBLE_EQ (drawer.previewLengthBeats, 16.0);
    EXPECT_FALSE (sequence().loop);

    const auto start = samples;
    auto preview = play (4.0);
    tick (1.0f / 60.0f);
    EXPECT_NEAR (rowAt (drawer, 0)->progress, 0.5f, 0.01f) << "half of the progression";
    EXPECT_NE (drawer.previewEntry, nullptr);
    for (const auto& h : play (8.0))
        preview.push_back (h);
    preview = relativeTo (preview, start);
    ASSERT_FALSE (preview.empty());
    EXPECT_LT (preview.back().sample, 8 * (int64_t) sampleRate + blockSize) << "plays once, then stays silent";
    EXPECT_EQ (sounding (preview), 0);
    EXPECT_FALSE (processor.engine.isPlaying());

    // The drawer notices the end on its next frame and gives the strip its sequence back.
    tick (0.2f);
    EXPECT_EQ (drawer.previewEntry, nullptr);
    EXPECT_TRUE (sequence().loop);

    // The same notes as the loaded progression played by the strip: the
    // entry's scale (which a load sets), the key, voicing and style as they are.
    MouseEvents (*rowAt (drawer, 0)).click (loadArea);
    processor.engine.play();
    const auto loopStart = samples;
    const auto strip = relativeTo (play (8.0), loopStart);
    EXPECT_EQ (noteOns (preview), noteOns (strip));
}

TEST_F (LibraryDrawerPlaybackTest, ASecondClickOnThePlayingButtonStopsIt)
{
    auto& row = showOnly (drawer, entryWithId ("pop-001"));
    MouseEvents (row).click (previewButton);
    const auto heard = play (1.0);
    ASSERT_GT (sounding (heard), 0);

    MouseEvents (row).click (previewButton);
    EXPECT_EQ (drawer.previewEntry, nullptr);
    EXPECT_FALSE (processor.engine.isPlaying());
    EXPECT_TRUE (sequence().loop);
    auto after = heard;
    for (const auto& h : play (0.1))
        after.push_back (h);
    EXPECT_EQ (sounding (after), 0);
    EXPECT_TRUE (noteOns (play (2.0)).empty());
}

TEST_F (LibraryDrawerPlaybackTest, AnotherRowsButtonSwitchesThePreview)
{
    search (drawer, "golden");
    ASSERT_GE (drawer.getNumRows(), 2);
    MouseEvents (*rowAt (drawer, 0)).click (previewButton);
    const auto firstGeneration = drawer.previewGeneration;
    MouseEvents (*rowAt (drawer, 1)).click (previewButton);
    EXPECT_EQ (drawer.previewEntry, drawer.filtered[1]);
    // The first preview ended (the strip's sequence came back) before the second was installed.
    EXPECT_EQ (drawer.previewGeneration, firstGeneration + 2);
    EXPECT_TRUE (processor.engine.isPlaying());
}

TEST_F (LibraryDrawerPlaybackTest, LoadingReplacesTheStripAndSetsTheScaleInOneGesture)
{
    const auto& entry = entryWithId ("hiphop-023"); // Minor
    setParameter (processor, "scale", 0.0f);
    setParameter (processor, "root", 4.0f);
    auto& row = showOnly (drawer, entry);
    MouseEvents (row).click (previewButton);
    play (1.0);

    ParameterLog scaleLog;
    ParameterLog rootLog;
    auto* scale = processor.apvts.getParameter ("scale");
    auto* root = processor.apvts.getParameter ("root");
    scale->addListener (&scaleLog);
    root->addListener (&rootLog);
    MouseEvents (row).click (loadArea);
    scale->removeListener (&scaleLog);
    root->removeListener (&rootLog);

    EXPECT_EQ (scaleLog.events.joinIntoString (", "), "begin, value " + juce::String (scale->convertTo0to1 (1.0f)) + ", end");
    EXPECT_EQ (parameter ("scale"), 1.0f);
    EXPECT_TRUE (rootLog.events.isEmpty());
    EXPECT_EQ (parameter ("root"), 4.0f);

    EXPECT_TRUE (processor.strip == cb::toStrip (entry));
    EXPECT_EQ (drawer.loadedEntry, &entry);
    EXPECT_EQ (drawer.previewEntry, nullptr) << "a load ends the preview";
    EXPECT_TRUE (sequence().loop);
    EXPECT_DOUBLE_EQ (sequence().length, 16.0);
    EXPECT_FALSE (processor.engine.isPlaying());
    play (0.1);
    EXPECT_TRUE (noteOns (play (2.0)).empty());
}

TEST_F (LibraryDrawerPlaybackTest, ClicksThatAreNotClicksDoNothing)
{
    auto& row = showOnly (drawer, entryWithId ("pop-001"));
    MouseEvents m (row);
    m.dragTo ({ 300.0f, 26.0f }, { 310.0f, 30.0f });         // a drag
    m.dragTo ({ 20.0f, 26.0f }, { 24.0f, 26.0f });
    m.down ({ 300.0f, 26.0f });
    row.mouseUp (m.at ({ 300.0f, 80.0f }));                   // released below the row
    m.click ({ 49.4f, 26.0f });                               // the button's edge...
    EXPECT_NE (drawer.previewEntry, nullptr);
    m.click ({ 49.4f, 26.0f });
    EXPECT_EQ (drawer.loadedEntry, nullptr);
    EXPECT_TRUE (processor.strip.slots.empty());

    m.click ({ 49.5f, 26.0f });                               // ...and the row beyond it
    EXPECT_NE (drawer.loadedEntry, nullptr);
}

TEST_F (LibraryDrawerPlaybackTest, AStoppedPreviewEndsOnlyAfterItsFirstMoments)
{
    MouseEvents (showOnly (drawer, entryWithId ("pop-001"))).click (previewButton);

    // An audio block that started before the Play command arrived reports "stopped".
    processor.engine.publishedPlaying = false;
    tick (0.1f);
    EXPECT_NE (drawer.previewEntry, nullptr);
    tick (0.1f);
    EXPECT_EQ (drawer.previewEntry, nullptr);
    EXPECT_TRUE (sequence().loop);
}

TEST_F (LibraryDrawerPlaybackTest, AParameterChangeDuringAPreviewEndsItWithoutAnotherRebuild)
{
    processor.strip = cb::toStrip (entryWithId ("pop-001"));
    processor.stripChanged();
    processor.changeBroadcaster.dispatchPendingMessages();

    MouseEvents (showOnly (drawer, entryWithId ("jazz-001"))).click (previewButton);
    play (0.5);
    const auto previewGeneration = drawer.previewGeneration;

    // The processor rebuilds the strip's sequence, which replaces the preview.
    changeParameter (processor, "gate", 0.5f);
    EXPECT_EQ (drawer.previewEntry, nullptr);
    EXPECT_FALSE (processor.engine.isPlaying());
    EXPECT_EQ (processor.engine.generationCounter.load(), previewGeneration + 1);

    tick (0.5f);
    processor.timerCallback();
    processor.changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (processor.engine.generationCounter.load(), previewGeneration + 1) << "no rebuild follows";
    EXPECT_TRUE (sequence().loop);
    EXPECT_DOUBLE_EQ (sequence().length, 16.0);

    const auto heard = play (1.0);
    EXPECT_TRUE (noteOns (heard).empty());
}

TEST_F (LibraryDrawerPlaybackTest, APreviewFollowsTheTopLineSwitch)
{
    // Nebula Drift carries a melody; with the top line off only the chords sound.
    const auto& entry = entryWithId ("vantor-001");
    auto& row = showOnly (drawer, entry);
    MouseEvents (row).click (previewButton);
    const auto withMelody = noteOns (play (8.5));
    tick (0.2f);
    ASSERT_EQ (drawer.previewEntry, nullptr);

    setParameter (processor, "topline", 0.0f);
    MouseEvents (row).click (previewButton);
    const auto chordsOnly = noteOns (play (8.5));
    EXPECT_EQ (withMelody.size(), chordsOnly.size() + 15u) << "the melody's notes";
}

// ---- the strip's own playback ------------------------------------------------------------

TEST_F (LibraryDrawerStripPlaybackTest, TheStripsPlayButtonEndsAPreviewAndPlaysTheStrip)
{
    VantorChordsEditor editor (processor);
    auto& drawer = editor.library;
    processor.strip = cb::toStrip (entryWithId ("pop-001"));
    processor.stripChanged();
    processor.changeBroadcaster.dispatchPendingMessages();

    editor.header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    const auto& previewed = entryWithId ("cine-018");
    MouseEvents (showOnly (drawer, previewed)).click (previewButton);
    ASSERT_EQ (drawer.previewEntry, &previewed);
    ASSERT_TRUE (editor.strip.isOtherPreviewActive());
    const auto previewHeard = play (1.0);
    ASSERT_FALSE (noteOns (previewHeard).empty());

    auto& button = editor.strip.playButton;
    MouseEvents (button).click (button.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (drawer.previewEntry, nullptr);
    EXPECT_TRUE (processor.engine.isPlaying());
    EXPECT_TRUE (sequence().loop);
    EXPECT_DOUBLE_EQ (sequence().length, 16.0);

    // The strip starts from its first chord; the preview's notes are released.
    const auto values = processor.paramValues();
    std::vector<int> firstChord;
    for (const auto& e : cb::eventsFor (values, processor.strip, processor.seed))
        if (e.start == 0.0)
            firstChord.push_back (e.pitch);
    auto heard = previewHeard;
    const auto stripStart = samples;
    for (const auto& h : play (0.25))
        heard.push_back (h);
    std::vector<int> started;
    for (const auto& h : noteOns (relativeTo (heard, stripStart)))
        if (h.sample >= 0)
            started.push_back (h.pitch);
    std::sort (started.begin(), started.end());
    std::sort (firstChord.begin(), firstChord.end());
    EXPECT_EQ (started, firstChord);

    std::map<int, bool> held;
    for (const auto& h : heard)
        held[h.pitch] = h.on;
    for (const auto& [pitch, on] : held)
        EXPECT_EQ (on, std::find (firstChord.begin(), firstChord.end(), pitch) != firstChord.end()) << pitch;
}

TEST_F (LibraryDrawerPlaybackTest, APreviewMarksTheBassOfEveryChordAsTheLoadedStripDoes)
{
    const auto& entry = entryWithId ("pop-001");
    setParameter (processor, "bassChannel", 5.0f);
    setParameter (processor, "topline", 0.0f);
    processor.rebuildPreview();
    const auto bassOf = [] (const cb::PreviewEngine::Compiled& compiled)
    {
        std::vector<std::tuple<double, int, bool>> ons;
        for (const auto& e : compiled.events)
            if (! e.off)
                ons.emplace_back (e.beat, e.pitch, e.bass);
        return ons;
    };

    MouseEvents (showOnly (drawer, entry)).click (previewButton);
    ASSERT_EQ (drawer.previewEntry, &entry);
    const auto previewed = bassOf (sequence());
    int basses = 0;
    for (const auto& [beat, pitch, bass] : previewed)
        basses += bass ? 1 : 0;
    EXPECT_EQ (basses, (int) entry.chords.size()) << "one bass note per held chord";

    MouseEvents (*rowAt (drawer, 0)).click (loadArea);
    processor.rebuildPreview();
    EXPECT_EQ (bassOf (sequence()), previewed);
}

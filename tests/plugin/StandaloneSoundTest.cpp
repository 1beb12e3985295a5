/*
 * Checks the sound, tempo, fallback clock and stored settings of the Standalone wrapper, and that
 * the plug-in wrappers go without them. The tests make a processor for a chosen wrapper type, give
 * its engine chords or a sequence, and run a second of blocks by hand. The audio that comes back
 * is measured by frequency and the MIDI is compared event by event, with sample positions counted
 * at 48000 per second. Settings are tested twice: through two processors made one after the other,
 * and directly on files with good and damaged content.
 */
#include "PlaybackHarness.h"
#include "support/StandaloneInstance.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace
{
/** The level of one frequency in a channel (Goertzel). */
double levelAt (const juce::AudioBuffer<float>& buffer, int channel, double frequency, double sampleRate)
{
    // The angle the wanted frequency advances per sample, in radians.
    const auto w = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
    const auto coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // A resonator tuned to that frequency: s1 and s2 are its last two states, and only they
        // are needed for the level at the end.
        const auto s0 = buffer.getSample (channel, i) + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Dividing by the sample count makes the level independent of length: a steady sine of
    // amplitude A reads about A / 2.
    return std::sqrt (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / buffer.getNumSamples();
}

double frequencyOf (int pitch)
{
    // Equal temperament from A4: pitch 69 gives 440 Hz, pitch 60 about 261.6 Hz.
    return 440.0 * std::pow (2.0, (pitch - 69) / 12.0);
}

class StandaloneSoundTest : public ::testing::Test
{
protected:
    static std::unique_ptr<VantorChordsProcessor> make (juce::AudioProcessor::WrapperType wrapper)
    {
        return AppHome::make (wrapper);
    }

    /** Runs blocks of 512 samples for a second; returns the audio, and the
        MIDI at samples from the start. */
    static juce::AudioBuffer<float> second (VantorChordsProcessor& processor, std::vector<Written>& notes)
    {
        juce::AudioBuffer<float> all (processor.getTotalNumOutputChannels(), 48000);
        all.clear(); // 93 blocks of 512 leave the last 384 samples unwritten
        juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), 512);
        juce::MidiBuffer midi;
        for (int start = 0; start + 512 <= 48000; start += 512)
        {
            // The buffer still holds the MIDI written by the block before, which would otherwise
            // be collected twice.
            midi.clear();
            block.clear();
            processor.processBlock (block, midi);
            for (auto w : written (midi))
            {
                // Positions count from the start of their block; adding the block's start makes
                // 448 in block 46 read as 24000.
                w.sample += start;
                notes.push_back (w);
            }
            for (int c = 0; c < all.getNumChannels(); ++c)
                all.copyFrom (c, start, block, c, 0, 512);
        }
        return all;
    }

    // GoogleTest builds a new fixture for each test, so this lasts for one test and is shared by
    // every processor made in it.
    AppHome home;
};
} // namespace

TEST_F (StandaloneSoundTest, OnlyTheStandaloneHasAnAudioOutput)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        int outputs;
    };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_Standalone, 2 }, Case { juce::AudioProcessor::wrapperType_VST3, 0 },
                           Case { juce::AudioProcessor::wrapperType_LV2, 0 }, Case { juce::AudioProcessor::wrapperType_Undefined, 0 } })
    {
        SCOPED_TRACE ((int) c.wrapper);
        const auto processor = make (c.wrapper);
        EXPECT_EQ (processor->getTotalNumOutputChannels(), c.outputs);
        EXPECT_EQ (processor->getTotalNumInputChannels(), 0);
        EXPECT_EQ (processor->isStandalone(), c.outputs > 0);
    }
}

TEST_F (StandaloneSoundTest, APadSoundsItsChordAndStillWritesItsMidi)
{
    const auto processor = make (juce::AudioProcessor::wrapperType_Standalone);
    processor->engine.audition ({ 60, 64, 67 });
    std::vector<Written> notes;
    const auto audio = second (*processor, notes);

    EXPECT_EQ (notes, (std::vector<Written> { on (0, 60), on (0, 64), on (0, 67) }));
    for (const auto pitch : { 60, 64, 67 })
    {
        // The reference is a semitone up, a pitch outside the chord, so noise spread over all
        // frequencies would fail. Over a second, 262 and 277 Hz are easily told apart.
        const auto chord = levelAt (audio, 0, frequencyOf (pitch), 48000.0);
        EXPECT_GT (chord, 20.0 * levelAt (audio, 0, frequencyOf (pitch + 1), 48000.0)) << pitch;
        EXPECT_GT (levelAt (audio, 1, frequencyOf (pitch), 48000.0), 0.01) << "both channels sound";
    }
    EXPECT_LE (audio.getMagnitude (0, audio.getNumSamples()), 1.0f);

    // Sound off: silent, and the MIDI output goes on.
    processor->setSoundOn (false);
    // The release and the new chord are queued together, so the MIDI shows three offs and then the
    // on, as it would with sound on.
    processor->engine.releaseAudition();
    processor->engine.audition ({ 62 });
    notes.clear();
    const auto quiet = second (*processor, notes);
    // Only the second half is measured, which leaves the chord half a second to die away.
    EXPECT_EQ (quiet.getMagnitude (0, 24000, 24000), 0.0f);
    EXPECT_EQ (notes, (std::vector<Written> { off (0, 60), off (0, 64), off (0, 67), on (0, 62) }));
}

TEST_F (StandaloneSoundTest, ItsOwnTempoPlaysWhereNoHostGivesOneAndIsRemembered)
{
    {
        // This instance is gone at the end of the block, before the next one is made and reads
        // what was stored.
        const auto processor = make (juce::AudioProcessor::wrapperType_Standalone);
        EXPECT_EQ (processor->ownTempo(), 120.0);
        processor->setOwnTempo (60.0);
        processor->setSoundOn (false);
        processor->setSoundVolume (0.25f);
        EXPECT_EQ (processor->exportTempo(), 60.0);

        processor->engine.setSequence (notes ({ { 0.5, 0.25, 60, 100 } }), 4.0, true);
        processor->engine.play();
        std::vector<Written> played;
        second (*processor, played);
        // At 60 bpm a beat is 48000 samples: the on at beat 0.5 falls on 24000 and the off at 0.75
        // on 36000.
        EXPECT_EQ (played, (std::vector<Written> { on (24000, 60), off (36000, 60) })) << "half a beat at 60 bpm";
    }

    // A new Standalone instance starts where the last one was left.
    const auto again = make (juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_EQ (again->ownTempo(), 60.0);
    EXPECT_FALSE (again->soundOn());
    EXPECT_FLOAT_EQ (again->soundVolume(), 0.25f);

    // A host tempo wins; the plug-ins never have a tempo of their own.
    again->hostBpm.store (90.0);
    EXPECT_EQ (again->exportTempo(), 90.0);
    const auto plugin = make (juce::AudioProcessor::wrapperType_VST3);
    // A plug-in ignores the value: its own tempo stays at 120, and with no host tempo it exports
    // 0.
    plugin->setOwnTempo (60.0);
    EXPECT_EQ (plugin->ownTempo(), 120.0);
    EXPECT_EQ (plugin->exportTempo(), 0.0);
}

TEST_F (StandaloneSoundTest, WithoutAnAudioDeviceItsOwnClockRunsTheBlocks)
{
    const auto app = make (juce::AudioProcessor::wrapperType_Standalone);
    auto& engine = app->engine;
    engine.setSequence (notes ({ { 0.0, 1.0, 60, 100 } }), 4.0, true);
    engine.play();

    // The first call only starts the wait. At 10.1 it has lasted 0.1 s, too short; at 10.3 the
    // clock takes over.
    EXPECT_FALSE (app->runFallbackClock (10.0));
    EXPECT_FALSE (app->runFallbackClock (10.1)) << "a device may still start";
    EXPECT_TRUE (app->runFallbackClock (10.3));
    for (const auto t : { 10.4, 10.5, 10.6, 10.7, 10.8 })
        EXPECT_TRUE (app->runFallbackClock (t));
    EXPECT_TRUE (app->isOnFallbackClock());
    EXPECT_TRUE (engine.isPlaying());
    // Time counts from the takeover at 10.3, not from the first call: 10.8 - 10.3 is 0.5 s, one
    // beat at 120 bpm.
    EXPECT_NEAR (engine.playPosition(), 1.0, 1e-3) << "half a second at 120 bpm";

    // A device block: the clock stands back at once.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // One block from a device is enough; both later calls are refused.
    app->processBlock (buffer, midi);
    EXPECT_FALSE (app->runFallbackClock (10.9));
    EXPECT_FALSE (app->isOnFallbackClock());
    EXPECT_FALSE (app->runFallbackClock (11.0));

    // The plug-ins leave their blocks to the host.
    const auto plugin = make (juce::AudioProcessor::wrapperType_LV2);
    for (const auto t : { 0.0, 1.0, 2.0 })
        EXPECT_FALSE (plugin->runFallbackClock (t));
}

TEST (StandaloneSettings, StoredValuesAreReadBackWithinRangeAndDamageGivesTheDefaults)
{
    struct Case
    {
        const char* what;
        const char* document; // nullptr: no file
        bool sound;
        float volume;
        double tempo;
    };
    // Volume is held to 0..1 and tempo to 40..240, while text that is no number gives the default.
    // The switch differs: "maybe" reads as off, although the default is on.
    const Case cases[] {
        { "no file", nullptr, true, 0.8f, 120.0 },
        { "not XML", "\x01\x02 not a settings file", true, 0.8f, 120.0 },
        { "stored", R"(<PROPERTIES><VALUE name="sound" val="0"/><VALUE name="volume" val="0.5"/><VALUE name="tempo" val="97"/></PROPERTIES>)", false, 0.5f, 97.0 },
        { "out of range", R"(<PROPERTIES><VALUE name="volume" val="7"/><VALUE name="tempo" val="999"/></PROPERTIES>)", true, 1.0f, 240.0 },
        { "below range", R"(<PROPERTIES><VALUE name="volume" val="-1"/><VALUE name="tempo" val="3"/></PROPERTIES>)", true, 0.0f, 40.0 },
        { "not numbers", R"(<PROPERTIES><VALUE name="sound" val="maybe"/><VALUE name="volume" val="loud"/><VALUE name="tempo" val="nan"/></PROPERTIES>)", false, 0.8f, 120.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The temporary path is used as a folder name and exists only if created below, so the "no
        // file" case has no folder either.
        juce::TemporaryFile folder;
        const auto file = folder.getFile().getChildFile ("standalone.settings");
        if (c.document != nullptr)
        {
            folder.getFile().createDirectory();
            file.replaceWithText (c.document);
        }
        const StandaloneSettings settings (file);
        // Deleted before the checks, which pass only because the constructor has already read
        // every value.
        folder.getFile().deleteRecursively();
        EXPECT_EQ (settings.soundOn(), c.sound);
        EXPECT_FLOAT_EQ (settings.volume(), c.volume);
        EXPECT_EQ (settings.tempo(), c.tempo);
    }

    // Setting a value writes the file, creating its folder.
    juce::TemporaryFile folder;
    const auto file = folder.getFile().getChildFile ("standalone.settings");
    // The writing object is a temporary that ends with this statement, so the value below can come
    // only from the file.
    StandaloneSettings (file).setTempo (133.0);
    EXPECT_EQ (StandaloneSettings (file).tempo(), 133.0);
    folder.getFile().deleteRecursively();
}

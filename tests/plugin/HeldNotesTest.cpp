// The notes played into the plug-in, as processBlock publishes them for the
// editor: what sounds, the beat clock and the host's transport; and the
// capture of chords played one after another.
#include "plugin/ChordCapture.h"
#include "PlaybackHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace testing_support;

struct Hearing : ::testing::Test
{
    Host host;

    // One block with these messages coming in; what leaves the plug-in.
    std::vector<Written> play (const std::vector<std::pair<int, juce::MidiMessage>>& messages, int samples = 480)
    {
        juce::AudioBuffer<float> buffer (0, samples);
        host.midi.clear();
        for (const auto& [at, m] : messages)
            host.midi.addEvent (m, at);
        host.processor.processBlock (buffer, host.midi);
        return written (host.midi);
    }

    std::vector<int> held() const { return host.processor.heldNotes.snapshot().list(); }
};

juce::MidiMessage down (int channel, int pitch) { return juce::MidiMessage::noteOn (channel, pitch, (juce::uint8) 100); }
juce::MidiMessage up (int channel, int pitch) { return juce::MidiMessage::noteOff (channel, pitch); }

TEST_F (Hearing, TheHeldNotesAreWhatSoundsAndTheyPassThrough)
{
    const auto out = play ({ { 0, down (1, 60) }, { 10, down (1, 64) }, { 20, down (2, 67) }, { 30, down (10, 36) } });
    EXPECT_EQ (out, (std::vector<Written> { on (0, 60), on (10, 64), on (20, 67), on (30, 36) })) << "the notes pass through";
    EXPECT_EQ (held(), (std::vector<int> { 60, 64, 67 })) << "drums are not harmony";

    // The same pitch on two channels sounds until both let go; a velocity-0
    // note-on is a note-off.
    play ({ { 0, down (3, 60) }, { 5, up (1, 60) } });
    EXPECT_EQ (held(), (std::vector<int> { 60, 64, 67 }));
    play ({ { 0, juce::MidiMessage::noteOn (3, 60, (juce::uint8) 0) }, { 1, up (1, 64) } });
    EXPECT_EQ (held(), (std::vector<int> { 67 }));

    // A stray note-off changes nothing.
    play ({ { 0, up (5, 67) }, { 1, up (2, 40) } });
    EXPECT_EQ (held(), (std::vector<int> { 67 }));
    play ({ { 0, up (2, 67) } });
    EXPECT_TRUE (held().empty());
}

TEST_F (Hearing, TheClockRunsAtTheHostsTempoAndTheTransportIsPublished)
{
    host.playHead.bpm = 120.0;
    play ({});
    const auto start = host.processor.heldNotes.snapshot();
    for (int i = 0; i < 100; ++i)
        play ({}, 480); // 48 kHz: 1 second at 120 bpm is 2 beats
    const auto later = host.processor.heldNotes.snapshot();
    EXPECT_NEAR (later.beats - start.beats, 2.0, 1.0e-9);
    EXPECT_FALSE (later.hostPlaying);

    host.playHead.playing = true;
    host.playHead.ppq = 0.0;
    play ({});
    play ({});
    EXPECT_TRUE (host.processor.heldNotes.snapshot().hostPlaying);

    // A change of the set shows in the change counter, even if it is undone
    // before the editor looks.
    const auto before = host.processor.heldNotes.snapshot().changes;
    play ({ { 0, down (1, 50) }, { 100, up (1, 50) } });
    play ({ { 0, down (1, 50) } });
    EXPECT_GT (host.processor.heldNotes.snapshot().changes, before);
}

// ---- capture ---------------------------------------------------------------------------

struct Step
{
    double beat;
    std::vector<int> held;
};

std::vector<cb::ChordCapture::Played> captureAll (const std::vector<Step>& steps, double endBeat)
{
    cb::ChordCapture capture;
    std::vector<cb::ChordCapture::Played> played;
    for (const auto& s : steps)
    {
        if (auto p = capture.update (s.held, s.beat))
            played.push_back (*p);
        if (auto p = capture.takePending())
            played.push_back (*p);
    }
    if (auto p = capture.finish (endBeat))
        played.push_back (*p);
    return played;
}

TEST (ChordCaptureTest, EachChordEndsWhenTheNextStartsOrTheKeysAreUp)
{
    const std::vector<int> c { 48, 52, 55 }, f { 53, 57, 60 }, g7 { 43, 47, 50, 53 };
    const cb::Chord C { 0, cb::Quality::Major, -1 }, F { 5, cb::Quality::Major, -1 }, G7 { 7, cb::Quality::Dominant7, -1 };

    // Fingers land one after another and move between chords through
    // passing sets; only what is held for a sixteenth or more counts.
    const auto played = captureAll ({ { 0.0, { 48 } }, { 0.02, { 48, 52 } }, { 0.04, c }, { 1.0, c },
                                      { 3.95, { 52, 55 } }, { 4.0, { 53, 57 } }, { 4.03, f }, { 6.0, f },
                                      { 8.0, {} }, { 8.5, g7 }, { 8.6, { 43, 47, 50, 53, 62 } }, { 8.7, g7 },
                                      { 12.5, {} } },
                                    13.0);
    ASSERT_EQ (played.size(), 3u);
    EXPECT_EQ (played[0].chord, C);
    EXPECT_NEAR (played[0].beats, 4.0 - 0.02, 1.0e-9);
    EXPECT_EQ (played[1].chord, F);
    EXPECT_NEAR (played[1].beats, 8.0 - 4.0, 1.0e-9);
    // A doubled note is the same chord; let go before it was seen to last,
    // the chord still counts from when it started.
    EXPECT_EQ (played[2].chord, G7);
    EXPECT_NEAR (played[2].beats, 12.5 - 8.5, 1.0e-9);

    // A chord struck and let go within a sixteenth makes nothing; one key
    // left down does not end the chord.
    const auto short_ = captureAll ({ { 0.0, c }, { 0.1, {} }, { 1.0, f }, { 2.0, { 60 } }, { 3.0, {} } }, 3.0);
    ASSERT_EQ (short_.size(), 1u);
    EXPECT_EQ (short_[0].chord, F);
    EXPECT_NEAR (short_[0].beats, 2.0, 1.0e-9);

    // Ending the take keeps the chord still held.
    const auto held = captureAll ({ { 0.0, c }, { 2.0, c } }, 2.5);
    ASSERT_EQ (held.size(), 1u);
    EXPECT_NEAR (held[0].beats, 2.5, 1.0e-9);
}

} // namespace

namespace
{
TEST_F (Hearing, ANoteReleasedWhileBypassedIsNoLongerHeld)
{
    play ({ { 0, down (1, 60) }, { 0, down (1, 64) } });
    juce::AudioBuffer<float> buffer (0, 480);
    host.midi.clear();
    host.midi.addEvent (up (1, 60), 10);
    host.processor.processBlockBypassed (buffer, host.midi);
    EXPECT_EQ (written (host.midi), (std::vector<Written> { off (10, 60) }));
    EXPECT_EQ (held(), (std::vector<int> { 64 }));
}
} // namespace

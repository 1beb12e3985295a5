/*
 * Plays sequences through the whole processor and checks which notes come out, at which sample and
 * in which block. Each test loads a sequence in beats, starts it, then calls host.block() and
 * compares the events, whose offsets count from the start of that block. Playback carries its
 * position and its sounding notes from block to block, so the order and length of the calls are
 * part of each test. The cases cover tempo, looping, sequence changes, bypass and the host's
 * transport.
 */
#include "PlaybackHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
// At 120 bpm and 48 kHz one beat is 24000 samples.
constexpr int beat = 24000;

class PlaybackTest : public ::testing::Test
{
protected:
    Host host;
    // Refers to the engine inside host.processor, so it must be declared after host.
    cb::PreviewEngine& engine = host.processor.engine;

    // Lengths and note times are in beats. Nothing is written until the next host.block() call
    // carries out the request to play.
    void startPlaying (std::vector<cb::NoteEvent> list, double length, bool loop = true)
    {
        engine.setSequence (notes (std::move (list)), length, loop);
        engine.play();
    }
};
} // namespace

TEST_F (PlaybackTest, WritesNotesAtSampleOffsetsForTheHostTempo)
{
    startPlaying ({ { 0.5, 0.25, 60, 90 }, { 1.0, 1.0, 64, 100 } }, 4.0);
    // Beat 0.5 is sample 12000, and the note's end at 0.75 is 18000. The second note ends at beat
    // 2, sample 48000, which is already the first sample of the next block.
    EXPECT_EQ (host.block (2 * beat), (std::vector<Written> { on (12000, 60, 90), off (18000, 60), on (24000, 64) }));
    EXPECT_EQ (host.block (2 * beat), (std::vector<Written> { off (0, 64) }));
    // The position wraps only when the next block starts, so after exactly four beats it reads 4.0
    // and not 0.
    EXPECT_DOUBLE_EQ (engine.playPosition(), 4.0) << "the loop end falls on the next block's first sample";
    EXPECT_TRUE (host.block (512).empty());
    EXPECT_NEAR (engine.playPosition(), 512.0 / beat, 1e-12);
}

TEST_F (PlaybackTest, EventOnABlockBoundaryGoesToTheNextBlockAtOffsetZero)
{
    startPlaying ({ { 1.0, 1.0, 60, 100 } }, 4.0);
    // A block of 24000 samples covers offsets 0 to 23999, so an event at 24000 belongs to the next
    // one.
    EXPECT_TRUE (host.block (beat).empty());
    EXPECT_EQ (host.block (512), (std::vector<Written> { on (0, 60) }));
}

TEST_F (PlaybackTest, OffsetsWithinToleranceOfASampleAreNotPushedToTheNext)
{
    // 44.1 kHz at 120 bpm: 22050 samples per beat.
    Host slow (44100.0);
    auto& e = slow.processor.engine;
    // Offsets round up to the next whole sample unless the excess is tiny: 1000 + 5e-7 stays at
    // 1000, while 2000 + 1e-5 becomes 2001.
    e.setSequence (notes ({ { (1000.0 + 5e-7) / 22050.0, 0.5, 60, 100 }, { (2000.0 + 1e-5) / 22050.0, 0.5, 62, 100 } }), 4.0, true);
    e.play();
    const auto out = slow.block (4096);
    ASSERT_GE (out.size(), 2u);
    EXPECT_EQ (out[0], on (1000, 60));
    EXPECT_EQ (out[1], on (2001, 62));
}

TEST_F (PlaybackTest, FourBeatLoopWrapsEvery96000SamplesOffsBeforeOns)
{
    startPlaying ({ { 0.0, 4.0, 60, 100 }, { 0.0, 2.0, 64, 100 } }, 4.0);
    std::vector<Written> all;
    int blockStart = 0;
    for (int i = 0; i < 6; ++i)
    {
        for (auto w : host.block (40000))
        {
            // Turns the offset within the block into one counted from the start of playback, since
            // the loop points fall inside blocks.
            w.sample += blockStart;
            all.push_back (w);
        }
        blockStart += 40000;
    }
    // Six blocks cover 240000 samples, two and a half loops. The last release of 64 would fall on
    // sample 240000, just past the end, so it isn't listed. At each wrap the off for 60 must
    // precede its new on, or it would cut the restarted note.
    EXPECT_EQ (all, (std::vector<Written> {
                        on (0, 60), on (0, 64), off (48000, 64),
                        off (96000, 60), on (96000, 60), on (96000, 64), off (144000, 64),
                        off (192000, 60), on (192000, 60), on (192000, 64),
                    }));
}

TEST_F (PlaybackTest, ReplacingTheSequenceKeepsThePositionAndRestoresSoundingNotes)
{
    startPlaying ({ { 0.0, 4.0, 60, 100 } }, 4.0);
    host.block (beat * 5); // 5 beats: position 1 of the second iteration
    EXPECT_DOUBLE_EQ (engine.playPosition(), 1.0);

    // The new 3-beat sequence holds 60 (still sounding: no retrigger), adds
    // 67 sounding since beat 0.5, and 72 later.
    engine.setSequence (notes ({ { 0.0, 3.0, 60, 100 }, { 0.5, 2.0, 67, 80 }, { 2.0, 1.0, 72, 100 } }), 3.0, true);
    // The note is picked up midway at offset 0 with its own velocity of 80, although its start at
    // beat 0.5 has already passed.
    EXPECT_EQ (host.block (beat), (std::vector<Written> { on (0, 67, 80) }));
    EXPECT_TRUE (engine.isPlaying());
    EXPECT_DOUBLE_EQ (engine.playPosition(), 2.0);
    // Playback goes on from beat 2, so 72 starts at once and 67, ending at beat 2.5, stops half a
    // beat in. The ends at beat 3 fall into the next block.
    EXPECT_EQ (host.block (beat), (std::vector<Written> { on (0, 72), off (beat / 2, 67) }));
}

TEST_F (PlaybackTest, ReplacingTheSequenceReleasesNotesThatNoLongerSound)
{
    startPlaying ({ { 0.0, 4.0, 60, 100 } }, 4.0);
    host.block (beat);
    engine.setSequence (notes ({ { 2.0, 1.0, 62, 100 } }), 4.0, true);
    // The swap happens at beat 1. The new note starts at beat 2, the first sample after this
    // block, so only the release appears.
    EXPECT_EQ (host.block (beat), (std::vector<Written> { off (0, 60) }));
}

TEST_F (PlaybackTest, HostTransportStartStopsPlaybackInTheSameBlock)
{
    startPlaying ({ { 0.0, 4.0, 60, 100 } }, 4.0);
    host.block (512);
    // The change from stopped to playing is what stops the engine; a host that simply stays in
    // play does not.
    host.playHead.playing = true;
    EXPECT_EQ (host.block (512), (std::vector<Written> { off (0, 60) }));
    EXPECT_FALSE (engine.isPlaying());

    // While the host keeps playing, our own Play works again; the host
    // stopping changes nothing.
    engine.play();
    EXPECT_EQ (host.block (512), (std::vector<Written> { on (0, 60) }));
    host.playHead.playing = false;
    EXPECT_TRUE (host.block (512).empty());
    EXPECT_TRUE (engine.isPlaying());
}

TEST_F (PlaybackTest, BypassReleasesEverythingAndResumesFromTheFrozenPosition)
{
    startPlaying ({ { 0.0, 4.0, 60, 100 }, { 1.5, 1.0, 64, 100 } }, 4.0);
    engine.audition ({ 72 });
    host.block (beat);
    EXPECT_DOUBLE_EQ (engine.playPosition(), 1.0);

    const auto bypassed = host.block (beat, true);
    // Both the sequence's note and the audition are released at the start of the first bypassed
    // block.
    EXPECT_EQ (bypassed, (std::vector<Written> { off (0, 60), off (0, 72) }));
    host.block (beat, true);
    EXPECT_DOUBLE_EQ (engine.playPosition(), 1.0) << "position freezes while bypassed";
    EXPECT_TRUE (engine.isPlaying());

    // Playback resumes at beat 1 and sounds 60 again because the sequence still holds it. The
    // audition of 72 does not come back.
    EXPECT_EQ (host.block (beat), (std::vector<Written> { on (0, 60), on (beat / 2, 64) }));
}

TEST_F (PlaybackTest, MissingOrInvalidTempoFallsBackTo120)
{
    struct Case
    {
        const char* what;
        bool answers;
        std::optional<double> bpm;
    };
    for (const auto& c : { Case { "no position", false, std::nullopt }, Case { "no tempo", true, std::nullopt },
                           Case { "zero", true, 0.0 }, Case { "negative", true, -90.0 } })
    {
        SCOPED_TRACE (c.what);
        Host h;
        // Starts at 0 so that the last check shows the fallback tempo of 120 is used for timing
        // but not published.
        h.processor.hostBpm.store (0.0);
        h.playHead.answers = c.answers;
        h.playHead.bpm = c.bpm;
        h.processor.engine.setSequence (notes ({ { 1.0, 1.0, 60, 100 } }), 4.0, true);
        h.processor.engine.play();
        // One sample more than a beat, because the note at offset 24000 would otherwise fall into
        // the next block.
        EXPECT_EQ (h.block (beat + 1), (std::vector<Written> { on (beat, 60) }));
        EXPECT_EQ (h.processor.hostBpm.load(), 0.0);
    }

    Host none;
    none.processor.setPlayHead (nullptr);
    none.processor.engine.setSequence (notes ({ { 1.0, 1.0, 60, 100 } }), 4.0, true);
    none.processor.engine.play();
    EXPECT_EQ (none.block (beat + 1), (std::vector<Written> { on (beat, 60) }));
}

TEST_F (PlaybackTest, ReportedTempoIsUsedAndPublished)
{
    host.playHead.bpm = 60.0;
    startPlaying ({ { 1.0, 1.0, 60, 100 } }, 4.0);
    // At 60 bpm a beat lasts 48000 samples, twice the constant.
    EXPECT_EQ (host.block (2 * beat + 1), (std::vector<Written> { on (2 * beat, 60) }));
    EXPECT_EQ (host.processor.hostBpm.load(), 60.0);
}

TEST_F (PlaybackTest, SampleRateZeroPlaysAt44100)
{
    host.processor.prepareToPlay (0.0, 512);
    EXPECT_EQ (engine.sampleRate, 44100.0);
    startPlaying ({ { 1.0, 1.0, 60, 100 } }, 4.0);
    // At 44.1 kHz and 120 bpm a beat is 22050 samples. The note's end at 44100 lies beyond this
    // block.
    EXPECT_EQ (host.block (30000), (std::vector<Written> { on (22050, 60) }));
}

TEST_F (PlaybackTest, NonLoopingSequenceStopsAtItsEnd)
{
    startPlaying ({ { 0.0, 1.0, 60, 100 } }, 2.0, false);
    // The block runs a beat past the end of the two-beat sequence, and the note at beat 0 must not
    // start again.
    EXPECT_EQ (host.block (3 * beat), (std::vector<Written> { on (0, 60), off (beat, 60) }));
    EXPECT_FALSE (engine.isPlaying());
}

TEST_F (PlaybackTest, EmptySequenceStopsAndSilentSequenceKeepsLooping)
{
    startPlaying ({ { 0.0, 1.0, 60, 100 } }, 4.0);
    host.block (512);
    // Length 0 stops playback even though loop is set; the sounding note is still released.
    engine.setSequence (notes ({}), 0.0, true);
    EXPECT_EQ (host.block (512), (std::vector<Written> { off (0, 60) }));
    EXPECT_FALSE (engine.isPlaying());

    startPlaying ({}, 1.0);
    // Ten blocks of 8000 samples pass the one-beat loop point several times, with no notes to keep
    // it going.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE (host.block (beat / 3).empty());
    EXPECT_TRUE (engine.isPlaying());
}

TEST_F (PlaybackTest, CountsEveryBlockBypassedOrNot)
{
    host.block (64);
    host.block (64, true);
    host.block (0);
    EXPECT_EQ (host.processor.blockCounter.load(), 3);
}

TEST_F (PlaybackTest, ReleaseResourcesSilencesEverything)
{
    startPlaying ({ { 0.0, 4.0, 60, 100 } }, 4.0);
    engine.audition ({ 67 });
    host.block (512);
    host.processor.releaseResources();
    EXPECT_FALSE (engine.isPlaying());
    // releaseResources() has no MIDI buffer to write to, so the note-offs come out in the next
    // block.
    EXPECT_EQ (host.block (512), (std::vector<Written> { off (0, 60), off (0, 67) }));
}

TEST_F (PlaybackTest, IncomingMidiPassesThrough)
{
    juce::AudioBuffer<float> buffer (0, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 50, (juce::uint8) 77), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 7, 100), 20);
    // Called directly because host.block() clears its buffer first and would discard the incoming
    // events. Nothing is playing, so the count must stay at two.
    host.processor.processBlock (buffer, midi);
    EXPECT_EQ (midi.getNumEvents(), 2);
    EXPECT_EQ (midi.getFirstEventTime(), 10);
}

/*
 * Drives cb::PreviewEngine, cb::Published and cb::PendingRequest directly and checks the exact
 * events and MIDI they produce. The editor's side is played by setSequence(), play(), audition()
 * and the releases; the audio side by acquireSequence() and drainCommands(). Commands meet the
 * audio side in a queue of 64, so calls have no MIDI effect until a drain runs them. The helpers
 * reduce a compiled sequence or a drained buffer to plain lists that can be compared whole.
 * Several tests read or set the engine's own members, such as counts and retained, to reach a
 * state without playing up to it.
 */
#include "PlaybackHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;
using Engine = cb::PreviewEngine;

namespace
{
struct Ev
{
    double beat;
    int pitch;
    int velocity;
    bool off;
};

std::vector<Ev> compiledEvents (const Engine& engine)
{
    std::vector<Ev> out;
    // Looks at the current sequence through a plain load, not through acquireSequence(), so
    // looking does not stand in for a read by the audio thread.
    for (const auto& e : engine.current.load()->events)
        out.push_back ({ e.beat, e.pitch, e.velocity, e.off });
    return out;
}

void expectEvents (const std::vector<Ev>& actual, const std::vector<Ev>& expected)
{
    // ASSERT leaves only this helper, not the calling test, and does so before the loop could
    // index past the shorter list.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_DOUBLE_EQ (actual[i].beat, expected[i].beat);
        EXPECT_EQ (actual[i].pitch, expected[i].pitch);
        EXPECT_EQ (actual[i].velocity, expected[i].velocity);
        EXPECT_EQ (actual[i].off, expected[i].off);
    }
}

std::vector<Written> drain (Engine& engine, bool bypassed = false)
{
    // A new buffer for each drain, so the result holds only what this drain wrote.
    juce::MidiBuffer midi;
    engine.drainCommands (midi, bypassed);
    return written (midi);
}
} // namespace

TEST (PreviewEngineCompile, ClipsCutsDropsAndLimitsVelocities)
{
    Engine engine;
    engine.setSequence (notes ({
                            { -1.0, 2.0, 60, 0 },   // starts before 0: clipped to 0..1, velocity 0 -> 1
                            { 3.5, 2.0, 62, 200 },  // runs past the end: cut at 4, velocity 200 -> 127
                            { 4.0, 1.0, 64, 90 },   // starts at the end: dropped
                            { -3.0, 1.0, 65, 90 },  // ends before 0: dropped
                            { 1.0, 0.0, 66, 90 },   // no length: dropped
                            { 1.0, 1.0, 128, 90 },  // not a MIDI note: dropped
                            { 1.0, 1.0, -1, 90 },   // not a MIDI note: dropped
                            { 2.0, 1.0, 67, 127 },
                        }),
                        4.0, true);

    EXPECT_DOUBLE_EQ (engine.current.load()->length, 4.0);
    EXPECT_TRUE (engine.current.load()->loop);
    // Note-offs carry velocity 0, and the last one lies at 4.0, exactly on the loop length, so a
    // note cut at the end still gets its off.
    expectEvents (compiledEvents (engine), {
                                               { 0.0, 60, 1, false },
                                               { 1.0, 60, 0, true },
                                               { 2.0, 67, 127, false },
                                               { 3.0, 67, 0, true },
                                               { 3.5, 62, 127, false },
                                               { 4.0, 62, 0, true },
                                           });
}

TEST (PreviewEngineCompile, NoteOffComesBeforeNoteOnAtTheSameBeatOtherwiseOrderIsKept)
{
    Engine engine;
    engine.setSequence (notes ({
                            { 0.0, 1.0, 60, 100 },
                            { 1.0, 1.0, 64, 100 },
                            { 1.0, 1.0, 60, 100 },
                            { 0.0, 1.0, 55, 100 },
                        }),
                        4.0, false);
    // At beat 1 the offs of 60 and 55 come first, in the order their notes were given, then the
    // ons of 64 and 60. With the on first, the off of the earlier 60 would silence the 60 that
    // starts there.
    expectEvents (compiledEvents (engine), {
                                               { 0.0, 60, 100, false },
                                               { 0.0, 55, 100, false },
                                               { 1.0, 60, 0, true },
                                               { 1.0, 55, 0, true },
                                               { 1.0, 64, 100, false },
                                               { 1.0, 60, 100, false },
                                               { 2.0, 64, 0, true },
                                               { 2.0, 60, 0, true },
                                           });
}

TEST (PreviewEngineCompile, EmptyAndNullSequences)
{
    Engine engine;
    // A length of -2 becomes 0, and the note at beat 0 then starts at the end and is dropped.
    engine.setSequence (notes ({ { 0.0, 1.0, 60, 100 } }), -2.0, true);
    EXPECT_DOUBLE_EQ (engine.current.load()->length, 0.0);
    EXPECT_TRUE (engine.current.load()->events.empty());

    // A null sequence still takes the given length: 8 silent beats.
    engine.setSequence (nullptr, 8.0, true);
    EXPECT_DOUBLE_EQ (engine.current.load()->length, 8.0);
    EXPECT_TRUE (engine.current.load()->events.empty());
}

TEST (PreviewEngineGenerations, IncreaseAndOnlyWhatTheAudioThreadCanHoldIsKept)
{
    Engine engine;
    // Lists the generations still owned by the engine, oldest first.
    const auto generations = [&engine]
    {
        std::vector<uint64_t> kept;
        for (const auto& compiled : engine.retained)
            kept.push_back (compiled->generation);
        return kept;
    };

    for (int i = 0; i < 3; ++i)
        engine.setSequence (nullptr, 1.0, true);
    EXPECT_EQ (engine.current.load()->generation, 3u);
    EXPECT_EQ (generations(), (std::vector<uint64_t> { 3 })) << "nothing was read yet: only the newest can be";

    // The audio thread reads generation 3, then runs no blocks while the
    // user turns knobs: what it holds and the newest stay, nothing grows.
    EXPECT_EQ (engine.acquireSequence()->generation, 3u);
    // Generations 4 to 53 replace one another unread, which leaves 3, the one acquired, and 53,
    // the newest.
    for (int i = 0; i < 50; ++i)
        engine.setSequence (nullptr, 1.0, true);
    EXPECT_EQ (generations(), (std::vector<uint64_t> { 3, 53 }));
    EXPECT_EQ (engine.current.load(), engine.retained.back().get());

    // While a read is under way it may hold any sequence that was current
    // since its last acknowledgement: only older ones go.
    engine.reading.enter();
    // Generations 54 and 55 arrive during the read, so everything from the acknowledged 3 onwards
    // has to stay alive.
    engine.setSequence (nullptr, 1.0, true);
    engine.setSequence (nullptr, 1.0, true);
    EXPECT_EQ (generations(), (std::vector<uint64_t> { 3, 53, 54, 55 }));
    // Set by hand, as if the reader had picked up 54. Once the read has ended, the next publish
    // drops 3 and 53 as older and 55 as neither held nor newest.
    engine.acknowledgedGeneration.store (54);
    engine.reading.leave();
    engine.setSequence (nullptr, 1.0, true);
    EXPECT_EQ (generations(), (std::vector<uint64_t> { 54, 56 }));
}

TEST (PublishedValues, AnIdleAudioThreadKeepsAtMostTheValueItHoldsAndTheNewest)
{
    cb::Published<int> value;
    value.publish (1);
    EXPECT_EQ (*value.acquire(), 1);
    // Value 1 stays held while 2 to 198 come and go; with 199 that makes two. Acquiring 199 lets
    // go of 1, so publishing 200 gives two again.
    for (int i = 2; i < 200; ++i)
        value.publish (i);
    EXPECT_EQ (value.retainedCount(), 2u);
    EXPECT_EQ (*value.acquire(), 199);
    value.publish (200);
    EXPECT_EQ (value.retainedCount(), 2u);
}

TEST (PreviewEngineQueue, SixtyFourCommandsFitThenStopsAndReleasesAreKeptAsFlags)
{
    Engine engine;
    engine.play();
    // Empties the queue of the play command; otherwise only 63 of the auditions below would fit.
    drain (engine);
    ASSERT_TRUE (engine.playing);

    for (int i = 0; i < 64; ++i)
        engine.audition ({ 60 });
    EXPECT_EQ (engine.commands.getFreeSpace(), 0);

    engine.stop();           // 65th: kept as a flag
    engine.releaseAudition(); // 66th: kept as a flag
    EXPECT_TRUE (engine.stopPending.isSet());
    EXPECT_TRUE (engine.releasePending.isSet());
    EXPECT_FALSE (engine.isPlaying());

    // The flags take effect after the 64 auditions queued before them, so the last event is the
    // off of the last audition.
    const auto out = drain (engine);
    EXPECT_FALSE (engine.playing);
    EXPECT_EQ (engine.counts[Engine::Audition][60], 0) << "the pending release ran after the auditions";
    EXPECT_EQ (out.back(), off (0, 60));
}

TEST (PreviewEngineQueue, PlayAndAuditionAreLostWhenTheQueueIsFull)
{
    Engine engine;
    for (int i = 0; i < 64; ++i)
        engine.releaseAudition();
    engine.play();
    engine.audition ({ 70 });
    // Counts the play and the audition although neither found room; the 64 releases add nothing.
    EXPECT_EQ (engine.previewRequestCount(), 2u);
    EXPECT_TRUE (engine.isPlaying()) << "the editor is told at once";

    // isPlaying() answers for the editor and was set at once, while engine.playing belongs to the
    // audio side and changes only if the command arrives.
    drain (engine);
    EXPECT_FALSE (engine.playing);
    EXPECT_EQ (engine.counts[Engine::Audition][70], 0);
}

TEST (PreviewEngineQueue, AllNotesOffIsKeptAsAFlagWhenTheQueueIsFull)
{
    Engine engine;
    engine.audition ({ 60, 64 });
    drain (engine);
    for (int i = 0; i < 64; ++i)
        engine.releaseAudition();
    engine.allNotesOff();
    EXPECT_TRUE (engine.allNotesOffPending.isSet());
    drain (engine);
    EXPECT_EQ (engine.counts[Engine::Audition][60], 0);
    EXPECT_FALSE (engine.allNotesOffPending.isSet());
}

TEST (PreviewEngineAudition, SkipsNotesOutsideMidiAndKeepsTheFirstSixteen)
{
    Engine engine;
    // After -5 and 200 are skipped, 60 and 30 to 49 remain, 21 pitches. The first sixteen are 60
    // and 30 to 44.
    std::vector<int> chord { -5, 60, 200 };
    for (int i = 0; i < 20; ++i)
        chord.push_back (30 + i);
    engine.audition (chord);
    const auto out = drain (engine);
    ASSERT_EQ (out.size(), 16u);
    EXPECT_EQ (out[0], on (0, 60));
    EXPECT_EQ (out[15], on (0, 44));
}

TEST (PreviewEngineAudition, RetriggersAPitchTheSequenceHoldsAndLeavesItSoundingOnRelease)
{
    Engine engine;
    // Set by hand, so the sequence holds 60 without having to play.
    engine.counts[Engine::Sequence][60] = 1;

    engine.audition ({ 60, 64 });
    // 60 already sounds, so it needs an off before its new on; 64 was silent and gets only an on.
    EXPECT_EQ (drain (engine), (std::vector<Written> { off (0, 60), on (0, 60), on (0, 64) }));
    EXPECT_EQ (engine.counts[Engine::Audition][60], 1);
    EXPECT_EQ (engine.counts[Engine::Sequence][60], 1);

    engine.releaseAudition();
    EXPECT_EQ (drain (engine), (std::vector<Written> { off (0, 64) })) << "60 is still held by the sequence";

    juce::MidiBuffer midi;
    // The last holder of 60 lets go here, and only now is its off written, at the sample passed
    // in.
    engine.releaseSource (Engine::Sequence, midi, 7);
    EXPECT_EQ (written (midi), (std::vector<Written> { off (7, 60) }));
}

TEST (PreviewEngineAudition, ANewAuditionReleasesThePreviousOne)
{
    Engine engine;
    engine.audition ({ 60, 64 });
    engine.audition ({ 64, 67 });
    // 64 is in both chords. The old chord is released in full first, so 64 ends and starts again
    // instead of being cut by a late off.
    EXPECT_EQ (drain (engine), (std::vector<Written> { on (0, 60), on (0, 64), off (0, 60), off (0, 64), on (0, 64), on (0, 67) }));
}

TEST (PreviewEngineAudition, BypassedAuditionsReleaseButSoundNothing)
{
    Engine engine;
    engine.audition ({ 60 });
    drain (engine);
    engine.audition ({ 62 });
    // The off is still written under bypass, or 60 would hang; 62 is not counted either, so no
    // later release owes it an off.
    EXPECT_EQ (drain (engine, true), (std::vector<Written> { off (0, 60) }));
    EXPECT_EQ (engine.counts[Engine::Audition][62], 0);
}

TEST (PreviewEngineCounts, SaturateAt255)
{
    Engine engine;
    juce::MidiBuffer midi;
    // 300 starts exceed the limit; a count that wrapped at 256 would end at 44 and lose track of
    // holders.
    for (int i = 0; i < 300; ++i)
        engine.noteOn (Engine::Audition, 60, 100, midi);
    EXPECT_EQ (engine.counts[Engine::Audition][60], 255);
}

TEST (PreviewEnginePendingRequest, RunsOnlyAfterTheCommandsQueuedBeforeIt)
{
    cb::PendingRequest request;
    EXPECT_FALSE (request.takeIfDue (100));

    // The number is a place in the command order: the request is due once that many commands have
    // run.
    request.request (5);
    EXPECT_TRUE (request.isSet());
    EXPECT_FALSE (request.takeIfDue (4)) << "a command queued before it has not run yet";
    EXPECT_TRUE (request.takeIfDue (5));
    EXPECT_FALSE (request.takeIfDue (5)) << "taken once";

    // A second request before the first was taken merges at the later place.
    request.request (3);
    request.request (7);
    EXPECT_FALSE (request.takeIfDue (5));
    EXPECT_TRUE (request.takeIfDue (9));
}

TEST (PreviewEngineQueue, AReleaseThatFoundTheQueueFullWaitsForTheAuditionsBeforeIt)
{
    Engine engine;
    // 63 releases and one audition fill the 64 places, so the release after them has to wait as a
    // flag.
    for (int i = 0; i < 63; ++i)
        engine.releaseAudition();
    engine.audition ({ 61, 65 });
    engine.releaseAudition(); // queue full: waits beside it
    ASSERT_TRUE (engine.releasePending.isSet());

    const auto out = drain (engine);
    EXPECT_EQ (engine.counts[Engine::Audition][61], 0);
    EXPECT_EQ (engine.counts[Engine::Audition][65], 0);
    // Run too early, the release would find nothing to release and leave 61 and 65 sounding.
    EXPECT_EQ (out, (std::vector<Written> { on (0, 61), on (0, 65), off (0, 61), off (0, 65) }));
}

// Following a host whose tempo moves and whose loop ends inside a block.

#include "PlaybackHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using namespace testing_support;

namespace
{
constexpr double sampleRate = 48000.0;

/** One bar: C–E for two beats, then G, with a C on beat 4. */
const std::vector<cb::NoteEvent> bar { { 0.0, 2.0, 60, 100 }, { 0.0, 2.0, 64, 90 }, { 2.0, 2.0, 67, 80 }, { 3.0, 1.0, 72, 70 } };

/** A note at a sample of the host's timeline rather than of one block. */
struct Heard
{
    int64_t sample = 0;
    bool on = false;
    int pitch = 0;
};

/** What the host reports at the start of a block. */
struct Report
{
    std::optional<double> bpm;
    std::optional<double> ppq;
    std::optional<int64_t> samples;
};

struct FollowingHost : Host
{
    FollowingHost() : Host (sampleRate)
    {
        processor.getParameters()[VantorChordsProcessor::parameterIds().indexOf ("follow")]->setValueNotifyingHost (1.0f);
        processor.engine.setSequence (notes (bar), 4.0, true);
        playHead.playing = true;
    }

    /** Plays blocks of the given size from the host's sample 0 on, each with
        what the script reports at its first sample. */
    std::vector<Heard> run (int64_t totalSamples, int blockSize, const std::function<Report (int64_t)>& script)
    {
        std::vector<Heard> heard;
        for (int64_t done = 0; done < totalSamples; done += blockSize)
        {
            const auto report = script (done);
            playHead.bpm = report.bpm;
            playHead.ppq = report.ppq;
            playHead.samples = report.samples;
            for (const auto& w : block ((int) std::min<int64_t> (blockSize, totalSamples - done)))
                heard.push_back ({ done + w.sample, w.on, w.pitch });
        }
        return heard;
    }
};

/** Fails on a note-on for a pitch that sounds, or a note-off for one that does not. */
void expectNoDoubledOrStrayNotes (const std::vector<Heard>& heard)
{
    std::set<int> sounding;
    for (const auto& h : heard)
    {
        if (h.on)
            EXPECT_TRUE (sounding.insert (h.pitch).second) << "a second note-on for " << h.pitch << " @" << h.sample;
        else
            EXPECT_EQ (sounding.erase (h.pitch), 1u) << "a note-off for silent " << h.pitch << " @" << h.sample;
    }
}

std::vector<Heard> attacks (const std::vector<Heard>& heard)
{
    std::vector<Heard> ons;
    std::copy_if (heard.begin(), heard.end(), std::back_inserter (ons), [] (const Heard& h) { return h.on; });
    return ons;
}

/** A linear tempo ramp over `length` samples of the host's time, and where it
    has got to in beats at a sample. */
struct Ramp
{
    double from, to;
    double length;

    double bpmAt (int64_t sample) const { return from + (to - from) * std::min (1.0, (double) sample / length); }

    double beatAt (int64_t sample) const
    {
        const auto t = (double) sample;
        return (from * t + (to - from) * t * t / (2.0 * length)) / (60.0 * sampleRate);
    }

    /** The sample at which the ramp reaches a beat. */
    double sampleOf (double beat) const
    {
        const auto a = (to - from) / (2.0 * length);
        return (-from + std::sqrt (from * from + 4.0 * a * beat * 60.0 * sampleRate)) / (2.0 * a);
    }
};
} // namespace

TEST (FollowHostTiming, ATempoRampAttacksEachChordOnce)
{
    // 60 to 180 bpm over seven beats. A host reports at each block's start
    // its tempo there and its position on the ramp, which the tempo at the
    // block's start does not quite reach by the block's end.
    const Ramp ramp { 60.0, 180.0, 7.0 * 60.0 * sampleRate / 120.0 };
    struct Case
    {
        const char* what;
        int blockSize;
        bool reportsBeats; // false: a time in samples only
        double withinSamples;
    };
    const Case cases[] {
        { "beats, blocks of 4096", 4096, true, 128.0 },
        { "beats, blocks of 1000", 1000, true, 32.0 },
        // Beats advance at each block's tempo, which trails the ramp a little.
        { "a time in samples, blocks of 4096", 4096, false, 1600.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FollowingHost host;
        const auto heard = host.run ((int64_t) ramp.length, c.blockSize, [&] (int64_t sample)
        {
            Report report { ramp.bpmAt (sample), std::nullopt, sample };
            if (c.reportsBeats)
                report.ppq = ramp.beatAt (sample);
            return report;
        });
        expectNoDoubledOrStrayNotes (heard);

        // Beats 0, 2, 3, 4 and 6 of the ramp: one attack each.
        const std::vector<std::pair<double, int>> due { { 0.0, 60 }, { 0.0, 64 }, { 2.0, 67 }, { 3.0, 72 }, { 4.0, 60 }, { 4.0, 64 }, { 6.0, 67 } };
        const auto ons = attacks (heard);
        ASSERT_EQ (ons.size(), due.size());
        for (size_t i = 0; i < due.size(); ++i)
        {
            EXPECT_EQ (ons[i].pitch, due[i].second) << "attack " << i;
            EXPECT_NEAR ((double) ons[i].sample, ramp.sampleOf (due[i].first), c.withinSamples) << "attack " << i;
        }
    }
}

TEST (FollowHostTiming, ATempoChangeKeepsTheTimelineBehindIt)
{
    // Blocks of 500 samples; the host plays the first beat at `before` and
    // goes on at `after` (in the reports, or in what it last reported).
    struct Case
    {
        const char* what;
        double before;
        std::optional<double> after; // nullopt: the reports stop naming a tempo
        bool reportsBeats;
    };
    const Case cases[] {
        { "a time in samples: 120, then 60 bpm", 120.0, 60.0, false },
        { "a time in samples: 90 bpm, then no tempo", 90.0, std::nullopt, false },
        { "beats: 90 bpm, then no tempo", 90.0, std::nullopt, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto firstBeat = 60.0 * sampleRate / c.before; // samples
        const auto later = 60.0 * sampleRate / c.after.value_or (c.before);
        const auto beatAt = [&] (int64_t sample)
        { return sample < firstBeat ? sample / firstBeat : 1.0 + (sample - firstBeat) / later; };

        FollowingHost host;
        const auto total = (int64_t) (firstBeat + 2.5 * later);
        const auto heard = host.run (total, 500, [&] (int64_t sample)
        {
            Report report { sample < firstBeat ? std::optional (c.before) : c.after, std::nullopt, sample };
            if (c.reportsBeats)
                report.ppq = beatAt (sample);
            return report;
        });

        // C–E from the start and held through the change, G from beat 2, the
        // C above from beat 3, at the tempo in force.
        const auto g = (int64_t) std::ceil (firstBeat + later - 1e-6);
        const auto c5 = (int64_t) std::ceil (firstBeat + 2.0 * later - 1e-6);
        ASSERT_EQ (heard.size(), 6u);
        const std::vector<std::tuple<int64_t, bool, int>> expected { { 0, true, 60 }, { 0, true, 64 }, { g, false, 60 }, { g, false, 64 }, { g, true, 67 }, { c5, true, 72 } };
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const auto& [sample, isOn, pitch] = expected[i];
            EXPECT_EQ (heard[i].pitch, pitch) << "event " << i;
            EXPECT_EQ (heard[i].on, isOn) << "event " << i;
            EXPECT_NEAR ((double) heard[i].sample, (double) sample, 1.0) << "event " << i;
        }
    }
}

TEST (FollowHostTiming, AHostLoopThatEndsInsideABlockWrapsAtItsSample)
{
    // The host reports its loop but plays across its end without splitting
    // the block: the loop's start takes over at that sample, nothing after
    // the loop's end sounds, and the next block (reported at the wrapped
    // position) goes on without a second attack.
    constexpr int beat = 24000; // samples at 120 bpm
    struct Case
    {
        const char* what;
        double loopStart, loopEnd;
        double from;
        int samples;
        std::vector<Written> block;
        double next; // where the host reports the next block
        std::vector<Written> nextBlock;
    };
    const Case cases[] {
        { "ends on the C above: G ends at the loop's end and C–E start there", 0.0, 3.0, 2.5, beat,
          { on (0, 67, 80), off (beat / 2, 67), on (beat / 2, 60, 100), on (beat / 2, 64, 90) }, 0.5, {} },
        { "the strip's own length: the first chord comes at the wrap, not a block late", 0.0, 4.0, 3.5, beat,
          { on (0, 67, 80), on (0, 72, 70), off (beat / 2, 67), off (beat / 2, 72), on (beat / 2, 60, 100), on (beat / 2, 64, 90) }, 0.5, {} },
        { "a chord on both sides of the wrap is held", 0.5, 1.5, 1.25, beat,
          { on (0, 60, 100), on (0, 64, 90) }, 1.25, {} },
        { "a loop shorter than the block wraps twice; its end at the block's end wraps in the next",
          1.75, 2.25, 1.75, 3 * beat / 2,
          { on (0, 60, 100), on (0, 64, 90),
            off (beat / 4, 60), off (beat / 4, 64), on (beat / 4, 67, 80),
            on (beat / 2, 60, 100), on (beat / 2, 64, 90), off (beat / 2, 67),
            off (3 * beat / 4, 60), off (3 * beat / 4, 64), on (3 * beat / 4, 67, 80),
            on (beat, 60, 100), on (beat, 64, 90), off (beat, 67),
            off (5 * beat / 4, 60), off (5 * beat / 4, 64), on (5 * beat / 4, 67, 80) },
          1.75, { on (0, 60, 100), on (0, 64, 90), off (0, 67) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FollowingHost host;
        host.playHead.bpm = 120.0;
        host.playHead.loop = juce::AudioPlayHead::LoopPoints { c.loopStart, c.loopEnd };
        host.playHead.ppq = c.from;
        EXPECT_EQ (host.block (c.samples), c.block);
        host.playHead.ppq = c.next;
        EXPECT_EQ (host.block (100), c.nextBlock);
    }
}

#include "plugin/HostFollower.h"

#include <algorithm>
#include <cmath>

namespace cb
{

namespace
{
// A block that starts no further than this from where the last one ended is
// always on course: the host's rounding.
constexpr double roundingSamples = 1.0;

// A host that changes tempo inside a block (automation, a ramp) lands a
// little away from where the tempo at the block's start took us: drift, at
// most this share of the time since the host last reported where it is,
// and never more than this much of a beat. Anything further is a jump.
constexpr double driftShareOfElapsed = 0.25;
constexpr double maxDriftBeats = 1.0 / 16.0;
} // namespace

std::optional<double> HostFollower::beatOf (const HostTransport& transport, double samplesPerBeat) const noexcept
{
    if (transport.beat)
        return transport.beat;
    if (! transport.timeInSamples)
        return std::nullopt;

    // A time that runs on from the last block continues its beat, whatever
    // the tempo did meanwhile; only a time that jumped is placed at today's
    // tempo.
    if (anchored && *transport.timeInSamples == anchorSample)
        return anchorBeat;
    return (double) *transport.timeInSamples / samplesPerBeat;
}

bool HostFollower::isJump (double reportedBeat, double samplesPerBeat) const noexcept
{
    const auto away = std::abs (reportedBeat - expectedBeat) * samplesPerBeat;
    const auto drift = std::min (samplesSinceReport * driftShareOfElapsed, maxDriftBeats * samplesPerBeat);
    return away > std::max (roundingSamples, drift);
}

std::optional<double> HostFollower::wrapAfter (double from, double fromSample, int numSamples, double samplesPerBeat) const noexcept
{
    // A loop shorter than a sample cannot be played.
    if (! hostLoop || from >= hostLoop->end || (hostLoop->end - hostLoop->start) * samplesPerBeat < 1.0)
        return std::nullopt;
    const auto wrap = fromSample + PreviewEngine::samplesUntil (hostLoop->end, from, samplesPerBeat);
    if (wrap >= (double) numSamples)
        return std::nullopt; // a host that splits its blocks at the loop's end says so in the next block
    return wrap;
}

double HostFollower::beatAfterBlock (double samplesPerBeat, int numSamples) const noexcept
{
    auto beat = blockBeat;
    auto sample = 0.0;
    while (const auto wrap = wrapAfter (beat, sample, numSamples, samplesPerBeat))
    {
        beat = hostLoop->start;
        sample = *wrap;
    }
    return beat + ((double) numSamples - sample) / samplesPerBeat;
}

void HostFollower::track (const HostTransport& transport, double samplesPerBeat, int numSamples) noexcept
{
    const auto wasTracking = tracking;
    if (transport.reported)
        hostLoop = transport.loop;

    const auto reportedBeat = beatOf (transport, samplesPerBeat);
    auto beat = reportedBeat;
    if (! beat && wasTracking)
        beat = expectedBeat; // the host reports only changes

    tracking = transport.playing && beat.has_value();
    jumped = tracking && wasTracking && reportedBeat && isJump (*reportedBeat, samplesPerBeat);
    if (reportedBeat)
        samplesSinceReport = 0.0;

    if (tracking)
    {
        blockBeat = *beat;
        expectedBeat = beatAfterBlock (samplesPerBeat, numSamples);
        samplesSinceReport += numSamples;
    }

    // The host's time in samples at this block: reported, or running on
    // from the last block when this one reported nothing.
    auto sample = transport.timeInSamples;
    if (! sample && ! transport.reported && anchored)
        sample = anchorSample;
    anchored = sample.has_value() && beat.has_value();
    if (anchored)
    {
        anchorSample = *sample + (tracking ? numSamples : 0);
        anchorBeat = tracking ? expectedBeat : *beat;
    }
}

void HostFollower::follow (const PreviewEngine::Compiled& loop, double samplesPerBeat, int numSamples,
                           PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    // The host's timeline replaces our own loop while it plays.
    engine.playing = false;

    if (! following || jumped || engine.needsResync)
        locate (blockBeat, 0, loop, samplesPerBeat, engine, midi);
    following = true;

    auto from = blockBeat;
    auto fromSample = 0.0;
    while (const auto wrap = wrapAfter (from, fromSample, numSamples, samplesPerBeat))
    {
        // Nothing past the host loop's end sounds: its start takes over at
        // the sample the host wraps on.
        render (from, fromSample, *wrap, loop, samplesPerBeat, engine, midi);
        from = hostLoop->start;
        fromSample = *wrap;
        locate (from, (int) fromSample, loop, samplesPerBeat, engine, midi);
    }
    render (from, fromSample, (double) numSamples, loop, samplesPerBeat, engine, midi);

    // Where the playhead is at the end of the block.
    engine.position = std::clamp (expectedBeat - (double) cycle * loop.length, 0.0, loop.length);
}

void HostFollower::stop (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    if (! following)
        return;
    following = false;
    engine.releaseSource (PreviewEngine::Sequence, midi, 0);
    engine.position = 0.0;
    engine.needsResync = true;
}

void HostFollower::locate (double hostBeat, int sampleOffset, const PreviewEngine::Compiled& loop, double samplesPerBeat,
                           PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    // Before the host's beat 0 (a count-in) nothing sounds yet: the first
    // repetition starts at beat 0.
    cycle = hostBeat > 0.0 ? (int64_t) std::floor (hostBeat / loop.length) : 0;
    engine.position = hostBeat - (double) cycle * loop.length;
    engine.chase (loop, samplesPerBeat, midi, sampleOffset);
}

void HostFollower::render (double from, double fromSample, double toSample, const PreviewEngine::Compiled& loop,
                           double samplesPerBeat, PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    const auto& events = loop.events;
    double previousEnd = -1.0;

    for (;;)
    {
        const auto cycleStart = (double) cycle * loop.length;
        for (; engine.nextEvent < events.size(); ++engine.nextEvent)
        {
            const auto& event = events[engine.nextEvent];
            const auto offset = fromSample + PreviewEngine::samplesUntil (cycleStart + event.beat, from, samplesPerBeat);
            if (offset >= toSample)
                break;
            engine.playEvent (event, midi, (int) offset);
        }

        const auto end = fromSample + PreviewEngine::samplesUntil (cycleStart + loop.length, from, samplesPerBeat);
        if (end >= toSample || end == previousEnd) // the second: a loop shorter than a sample
            break;
        previousEnd = end;

        // The strip's loop repeats inside this stretch.
        engine.releaseSource (PreviewEngine::Sequence, midi, (int) end);
        ++cycle;
        engine.nextEvent = 0;
    }
}

} // namespace cb

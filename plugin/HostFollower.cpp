#include "plugin/HostFollower.h"

#include <algorithm>
#include <cmath>

namespace cb
{

namespace
{
// A block that starts more than this far from where the last one ended is a
// jump; anything closer is the host's rounding and is absorbed without a
// chase (the event cursor neither repeats nor skips an event).
constexpr double jumpToleranceSamples = 1.0;
} // namespace

void HostFollower::track (const HostTransport& transport, double samplesPerBeat, int numSamples) noexcept
{
    const auto wasTracking = tracking;
    auto beat = transport.beat;
    if (! beat && wasTracking)
        beat = expectedBeat; // the host reports only changes

    tracking = transport.playing && beat.has_value();
    jumped = tracking && wasTracking && transport.beat.has_value()
             && std::abs (*transport.beat - expectedBeat) * samplesPerBeat > jumpToleranceSamples;

    if (tracking)
    {
        blockBeat = *beat;
        expectedBeat = blockBeat + (double) numSamples / samplesPerBeat;
    }
}

void HostFollower::follow (const PreviewEngine::Compiled& loop, double samplesPerBeat, int numSamples,
                           PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    // The host's timeline replaces our own loop while it plays.
    engine.playing = false;

    if (following && jumped)
        engine.releaseSource (PreviewEngine::Sequence, midi, 0);
    if (! following || jumped || engine.needsResync)
        locate (loop, samplesPerBeat, engine, midi);

    following = true;
    render (loop, samplesPerBeat, numSamples, engine, midi);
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

void HostFollower::locate (const PreviewEngine::Compiled& loop, double samplesPerBeat, PreviewEngine& engine,
                           juce::MidiBuffer& midi) noexcept
{
    // Before the host's beat 0 (a count-in) nothing sounds yet: the first
    // repetition starts at beat 0.
    cycle = blockBeat > 0.0 ? (int64_t) std::floor (blockBeat / loop.length) : 0;
    engine.position = blockBeat - (double) cycle * loop.length;
    engine.chase (loop, samplesPerBeat, midi);
}

void HostFollower::render (const PreviewEngine::Compiled& loop, double samplesPerBeat, int numSamples,
                           PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    const auto& events = loop.events;
    const auto n = (double) numSamples;
    double previousEnd = -1.0;

    for (;;)
    {
        const auto cycleStart = (double) cycle * loop.length;
        for (; engine.nextEvent < events.size(); ++engine.nextEvent)
        {
            const auto& event = events[engine.nextEvent];
            const auto offset = PreviewEngine::samplesUntil (cycleStart + event.beat, blockBeat, samplesPerBeat);
            if (offset >= n)
                break;
            engine.playEvent (event, midi, (int) offset);
        }

        const auto end = PreviewEngine::samplesUntil (cycleStart + loop.length, blockBeat, samplesPerBeat);
        if (end >= n || end == previousEnd) // the second: a loop shorter than a sample
            break;
        previousEnd = end;

        // The loop repeats inside this block.
        engine.releaseSource (PreviewEngine::Sequence, midi, (int) end);
        ++cycle;
        engine.nextEvent = 0;
    }

    // Where the playhead is at the end of the block.
    engine.position = std::clamp (expectedBeat - (double) cycle * loop.length, 0.0, loop.length);
}

} // namespace cb

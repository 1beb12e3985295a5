#pragma once

#include "plugin/PreviewEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>

namespace cb
{

/** A stretch of the host's timeline that the host plays over and over, in
    quarter notes. */
struct HostLoop
{
    double start = 0.0;
    double end = 0.0;
};

/** What the host's play head says at the start of one block. */
struct HostTransport
{
    /** Whether the host's transport runs. Hosts that report only changes
        (LV2) leave it as it was last reported. */
    bool playing = false;

    /** The host's position in quarter notes from its start, when this block
        reported one. */
    std::optional<double> beat;

    /** The host's position in samples, when this block reported one. */
    std::optional<int64_t> timeInSamples;

    /** The host's loop, when it reports that it loops. */
    std::optional<HostLoop> loop;

    /** Whether the play head answered at all this block; a block without an
        answer keeps the loop last reported. */
    bool reported = false;
};

/** Plays the strip's loop locked to the host's timeline: the host's beat 0 is
    the start of the progression, and the position in the loop is the host's
    beat modulo the loop's length.

    It tracks where the host is block by block, from the position each block
    reports or, for hosts that report only changes, from the last position
    and the tempo. Hosts that report only a time in samples move on from the
    last block at that block's tempo as long as their time runs on without a
    gap, so a tempo change does not rescale the timeline behind it.

    A reported position a little away from where the last block ended (the
    host changed tempo inside the block) is drift: the position is taken
    over and what sounds goes on sounding. A position further away (a
    locate, the host's own loop, a big step) is a jump: the notes that do
    not sound at the new position end there and those missing start, as
    when following starts in mid-bar; a note sounding on both sides is held.
    A host loop whose end falls inside a block wraps there, at its sample.
    Notes go through the preview engine's sequence source, so auditions,
    keys and the engine's own bookkeeping see them as the strip's.

    Audio thread only. */
class HostFollower
{
public:
    /** Learns where the host is at the start of this block and where it will
        be at the start of the next. Call once per block, bypassed or not. */
    void track (const HostTransport& transport, double samplesPerBeat, int numSamples) noexcept;

    /** Whether the host plays and its position is known for this block. */
    bool hostPlaysAtKnownBeat() const noexcept { return tracking; }

    /** Plays this block of the looping sequence at the host's position;
        starts following (with a chase) when it was not. */
    void follow (const PreviewEngine::Compiled& loop, double samplesPerBeat, int numSamples,
                 PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;

    /** Ends following: the notes it left sounding end at the block's start. */
    void stop (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;

    /** Ends following without writing anything, after everything was
        released another way (bypass). The next block chases again. */
    void forget() noexcept { following = false; }

    bool isFollowing() const noexcept { return following; }

    /** The host's beat at the start of this block (valid while tracking). */
    double beat() const noexcept { return blockBeat; }

private:
    std::optional<double> beatOf (const HostTransport& transport, double samplesPerBeat) const noexcept;
    bool isJump (double reportedBeat, double samplesPerBeat) const noexcept;

    /** The sample of this block at which the host's loop takes the playhead
        from `from` (at sample `fromSample`) back to the loop's start, if it
        does before the block ends. */
    std::optional<double> wrapAfter (double from, double fromSample, int numSamples, double samplesPerBeat) const noexcept;

    /** Where the host will be after this block, with its loop's wraps. */
    double beatAfterBlock (double samplesPerBeat, int numSamples) const noexcept;

    void locate (double hostBeat, int sampleOffset, const PreviewEngine::Compiled& loop, double samplesPerBeat,
                 PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;
    void render (double from, double fromSample, double toSample, const PreviewEngine::Compiled& loop,
                 double samplesPerBeat, PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;

    bool tracking = false;
    bool jumped = false;
    bool following = false;
    double blockBeat = 0.0;
    double expectedBeat = 0.0;     // where the next block should start
    double samplesSinceReport = 0; // of the host's timeline, since it last reported a position
    std::optional<HostLoop> hostLoop;
    int64_t cycle = 0;             // the loop repetition the engine's next event belongs to

    // Hosts that report only a time in samples: the sample and the beat at
    // which the next block starts when the host's time runs on.
    bool anchored = false;
    int64_t anchorSample = 0;
    double anchorBeat = 0.0;
};

} // namespace cb

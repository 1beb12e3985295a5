#pragma once

#include "plugin/PreviewEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>

namespace cb
{

/** What the host's play head says at the start of one block. */
struct HostTransport
{
    /** Whether the host's transport runs. Hosts that report only changes
        (LV2) leave it as it was last reported. */
    bool playing = false;

    /** The host's position in quarter notes from its start, when this block
        reported one. */
    std::optional<double> beat;
};

/** Plays the strip's loop locked to the host's timeline: the host's beat 0 is
    the start of the progression, and the position in the loop is the host's
    beat modulo the loop's length.

    It tracks where the host is block by block, from the position each block
    reports or, for hosts that report only changes, from the last position
    and the tempo. A position that does not continue from the last block (a
    locate, the host's own loop, a tempo change the host applied backwards)
    is a jump: the notes sounding end there and the chords that span the new
    position start at once, as when following starts in mid-bar. Notes go
    through the preview engine's sequence source, so auditions, keys and the
    engine's own bookkeeping see them as the strip's.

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
    void locate (const PreviewEngine::Compiled& loop, double samplesPerBeat, PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;
    void render (const PreviewEngine::Compiled& loop, double samplesPerBeat, int numSamples,
                 PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;

    bool tracking = false;
    bool jumped = false;
    bool following = false;
    double blockBeat = 0.0;
    double expectedBeat = 0.0; // where the next block should start
    int64_t cycle = 0;         // the loop repetition the engine's next event belongs to
};

} // namespace cb

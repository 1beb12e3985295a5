#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace cb
{

/** The notes being played into the plug-in, heard on the audio thread and
    read on the message thread, which names them and captures chords.

    The audio thread counts note-ons and note-offs per channel and pitch
    (drums on channel 10 aside) and publishes the sounding pitches as a
    128-bit set behind a sequence counter, with a running beat clock and
    whether the host plays: no locks, no allocation. */
class HeldNotes
{
public:
    /** Audio thread, once per block, before anything takes notes out of
        midi: follows its note-ons and note-offs and advances the clock by
        the block at this tempo. */
    void hear (const juce::MidiBuffer& midi, int numSamples, double samplesPerBeat, bool hostPlaying) noexcept;

    /** Audio thread: nothing sounds any more (the host stopped sending us
        blocks' worth of notes: a reset, a bypass). */
    void releaseAll() noexcept;

    /** What a reader sees at one moment. */
    struct Snapshot
    {
        std::array<uint64_t, 2> pitches {}; // bit p % 64 of word p / 64: MIDI note p sounds
        double beats = 0.0;                 // the clock at the end of the last block heard
        bool hostPlaying = false;
        uint32_t changes = 0;               // grows whenever the set of pitches changes

        bool sounds (int pitch) const noexcept
        {
            return pitch >= 0 && pitch < 128 && ((pitches[(size_t) (pitch / 64)] >> (pitch % 64)) & 1) != 0;
        }

        /** The sounding pitches, ascending. Allocates. */
        std::vector<int> list() const;
    };

    /** Any thread; never waits for the audio thread for long. */
    Snapshot snapshot() const noexcept;

private:
    void publish() noexcept;

    // Audio thread only.
    std::array<uint8_t, 16 * 128> counts {};
    std::array<uint16_t, 128> perPitch {};
    std::array<uint64_t, 2> sounding {};
    double clock = 0.0;
    uint32_t changeCount = 0;

    // Published: sequence is odd while the audio thread writes.
    std::atomic<uint32_t> sequence { 0 };
    std::atomic<uint64_t> low { 0 }, high { 0 };
    std::atomic<double> publishedBeats { 0.0 };
    std::atomic<bool> publishedHostPlaying { false };
    std::atomic<uint32_t> publishedChanges { 0 };
};

} // namespace cb

/*
 * Turns each block's note messages into a set of sounding pitches that other threads can read
 * without a lock. hear and releaseAll change plain counters, then publish copies the results into
 * atomics between two steps of the sequence. snapshot accepts a read only if the sequence was even
 * and unchanged around it, and otherwise tries again.
 */
#include "plugin/HeldNotes.h"

#include "engine/PlayedNote.h"

#include <cmath>

namespace cb
{

void HeldNotes::hear (const juce::MidiBuffer& midi, int numSamples, double samplesPerBeat, bool hostPlaying) noexcept
{
    const auto before = sounding;
    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();
        if (m.getChannel() == drumChannel || ! (m.isNoteOn() || m.isNoteOff()))
            continue;

        const auto pitch = m.getNoteNumber();
        // Channels count from 1: channel 2, pitch 60 is entry 188. The total keeps a pitch
        // sounding until every channel has let go.
        auto& count = counts[(size_t) ((m.getChannel() - 1) * 128 + pitch)];
        auto& total = perPitch[(size_t) pitch];
        if (m.isNoteOn())
        {
            // At 255 both counters stay put, so the byte cannot wrap and the total remains the
            // channels' sum.
            if (count < 255)
            {
                ++count;
                ++total;
            }
        }
        else if (count > 0)
        {
            --count;
            --total;
        }

        const auto bit = uint64_t (1) << (pitch % 64);
        auto& word = sounding[(size_t) (pitch / 64)];
        word = total > 0 ? (word | bit) : (word & ~bit);
    }

    if (samplesPerBeat > 0.0 && std::isfinite (samplesPerBeat) && numSamples > 0)
        clock += numSamples / samplesPerBeat;
    // Compared across the whole block, so a note that starts and ends inside it counts as no
    // change.
    if (sounding != before)
        ++changeCount;

    publishedHostPlaying.store (hostPlaying, std::memory_order_relaxed);
    publish();
}

void HeldNotes::releaseAll() noexcept
{
    // A bit is clear exactly when its pitch's total is 0, so the counters are already zero here.
    if (sounding[0] == 0 && sounding[1] == 0)
        return;
    counts.fill (0);
    perPitch.fill (0);
    sounding = {};
    ++changeCount;
    publish();
}

void HeldNotes::publish() noexcept
{
    const auto s = sequence.load (std::memory_order_relaxed);
    sequence.store (s + 1, std::memory_order_relaxed);
    // Keeps the odd sequence visible before any of the new values.
    std::atomic_thread_fence (std::memory_order_release);
    low.store (sounding[0], std::memory_order_relaxed);
    high.store (sounding[1], std::memory_order_relaxed);
    publishedBeats.store (clock, std::memory_order_relaxed);
    publishedChanges.store (changeCount, std::memory_order_relaxed);
    sequence.store (s + 2, std::memory_order_release);
}

HeldNotes::Snapshot HeldNotes::snapshot() const noexcept
{
    Snapshot snap;
    // The writer holds the sequence odd for a few stores; a reader that keeps
    // meeting it (a preempted audio thread) takes the last good read.
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const auto first = sequence.load (std::memory_order_acquire);
        if ((first & 1) != 0)
            continue;
        snap.pitches = { low.load (std::memory_order_relaxed), high.load (std::memory_order_relaxed) };
        snap.beats = publishedBeats.load (std::memory_order_relaxed);
        snap.changes = publishedChanges.load (std::memory_order_relaxed);
        // Keeps the loads above ahead of the second look at the sequence.
        std::atomic_thread_fence (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) == first)
            break;
    }
    snap.hostPlaying = publishedHostPlaying.load (std::memory_order_relaxed);
    return snap;
}

std::vector<int> HeldNotes::Snapshot::list() const
{
    std::vector<int> notes;
    for (int p = 0; p < 128; ++p)
        if (sounds (p))
            notes.push_back (p);
    return notes;
}

} // namespace cb

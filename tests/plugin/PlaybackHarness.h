/*
 * Stands in for a host, so that tests can run the processor one block at a time and compare the
 * notes it writes. Host owns the processor, a scripted play head and a MIDI buffer; a test sets
 * the play head's fields, calls block(), and gets the buffer's notes back as plain values. The
 * buffer serves for input and output, so its content after a call is the processor's output.
 */
#pragma once

#include "plugin/VantorChordsProcessor.h"

#include <optional>
#include <string>
#include <vector>

namespace testing_support
{

/** A MIDI message reduced to what the tests compare. */
struct Written
{
    int sample = 0;
    bool on = false;
    int pitch = 0;
    int velocity = 0;

    bool operator== (const Written& o) const
    {
        return sample == o.sample && on == o.on && pitch == o.pitch && velocity == o.velocity;
    }
};

inline std::ostream& operator<< (std::ostream& os, const Written& w)
{
    return os << (w.on ? "on(" : "off(") << w.pitch << " @" << w.sample << " v" << w.velocity << ")";
}

inline Written on (int sample, int pitch, int velocity = 100) { return { sample, true, pitch, velocity }; }
inline Written off (int sample, int pitch) { return { sample, false, pitch, 0 }; }

// Keeps the buffer's order and drops everything but notes; channels are not kept either.
inline std::vector<Written> written (const juce::MidiBuffer& midi)
{
    std::vector<Written> out;
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        if (m.isNoteOn())
            out.push_back (on (meta.samplePosition, m.getNoteNumber(), m.getVelocity()));
        else if (m.isNoteOff())
            out.push_back (off (meta.samplePosition, m.getNoteNumber()));
    }
    return out;
}

/** A play head that reports whatever the test sets. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    // Left empty, the field is missing from the answer, as with a host that does not report it.
    std::optional<double> bpm;
    bool playing = false;
    bool answers = true;
    std::optional<double> ppq;       // the musical position, when reported
    std::optional<int64_t> samples;  // the time in samples, when reported
    std::optional<LoopPoints> loop;  // the host's loop, when it loops

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! answers)
            return {};
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        info.setIsPlaying (playing);
        if (ppq)
            info.setPpqPosition (*ppq);
        if (samples)
            info.setTimeInSamples (*samples);
        if (loop)
        {
            info.setIsLooping (true);
            info.setLoopPoints (*loop);
        }
        return info;
    }
};

inline std::shared_ptr<const std::vector<cb::NoteEvent>> notes (std::vector<cb::NoteEvent> list)
{
    return std::make_shared<const std::vector<cb::NoteEvent>> (std::move (list));
}

/** Drives a processor block by block, as a host would. */
struct Host
{
    explicit Host (double sampleRate = 48000.0)
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, 512);
        playHead.bpm = 120.0;
        midi.ensureSize (4096);
    }

    // The play head is declared after the processor and so destroyed before it; detaching first
    // keeps the processor from holding a dead pointer.
    ~Host() { processor.setPlayHead (nullptr); }

    std::vector<Written> block (int numSamples, bool bypassed = false)
    {
        juce::AudioBuffer<float> buffer (0, numSamples);
        // Clears the buffer, so this path never feeds keys in; a caller with input fills midi and
        // calls the processor itself.
        midi.clear();
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        return written (midi);
    }

    VantorChordsProcessor processor;
    FakePlayHead playHead;
    juce::MidiBuffer midi;
};

} // namespace testing_support

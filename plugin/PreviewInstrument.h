#pragma once

#include "plugin/PreviewVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace cb
{

/** The Standalone app's built-in instrument: plays the MIDI the plug-in
    writes with a soft electric-piano voice, so the app is not silent.

    Note-ons and note-offs on any channel are played at their exact sample (a
    note-on at velocity 0 is a note-off); controllers 120 and 123 fade every
    voice out within 10 ms. Up to maxPolyphony notes sound at once; past that
    the quietest releasing voice, or else the oldest held one, is faded out
    for the new note. A pitch played again on the same channel while it still
    sounds fades the old note out under the new one.

    render() adds its stereo signal to the buffer (as juce::Synthesiser
    does), so the caller clears the buffer first when it carries nothing
    else. What it adds passes through a soft saturator that is exactly linear
    below 0.7 and never goes beyond +-1.

    Threads: prepare() on the message thread before playback; render() and
    reset() on the audio thread, never allocating, locking or waiting;
    setLevel() and setEnabled() from any thread, taking effect smoothly over
    30 ms at the next render. */
class PreviewInstrument
{
public:
    /** Notes sounding at once: a sixteen-note chord with a top line and the
        release tails of the chord before it. */
    static constexpr int maxPolyphony = 48;

    /** Voices in all: the slots above maxPolyphony hold stolen voices while
        they fade, so that stealing never has to cut one. */
    static constexpr int voiceSlots = 64;

    PreviewInstrument();

    /** Message thread, before playback: sets the sample rate (22050 to
        192000 Hz) and silences every voice. render() takes blocks of any
        size, so it needs no block size. */
    void prepare (double sampleRate);

    /** Audio thread: silences every voice at once, without a fade. */
    void reset() noexcept;

    /** Audio thread: plays the events of midi at sample positions in
        [startSample, startSample + numSamples) and adds the sound to those
        samples of out: left and right to its first two channels, their mean
        to a mono buffer, nothing to a buffer without channels (the voices
        still follow the MIDI). */
    void render (juce::AudioBuffer<float>& out, const juce::MidiBuffer& midi, int startSample, int numSamples) noexcept;

    /** Any thread: the output gain, linear (1 = as designed), 0 to 4. */
    void setLevel (float gain) noexcept;

    /** Any thread: turning off fades out what sounds and ignores new notes
        until turned on again. */
    void setEnabled (bool shouldPlay) noexcept;

    /** Audio thread: how many voices sound, fading ones included. */
    int activeVoices() const noexcept;

private:
    /** Voices render into these in pieces of this many samples. */
    static constexpr int chunkSize = 256;

    void handleEvent (const juce::uint8* data, int size) noexcept;
    void noteOn (int note, int channel, int velocity) noexcept;
    void noteOff (int note, int channel) noexcept;
    void fadeAll() noexcept;
    PreviewVoice* stealVictim() noexcept;
    PreviewVoice& freeVoice() noexcept;
    int voicesKeptSounding() const noexcept;
    void renderSpan (juce::AudioBuffer<float>& out, int startSample, int numSamples) noexcept;
    void mixInto (juce::AudioBuffer<float>& out, int startSample, int numSamples) noexcept;
    bool isMuted() const noexcept;

    std::array<PreviewVoice, voiceSlots> voices {};
    PreviewVoice::Timing timing;
    std::array<float, chunkSize> left {};
    std::array<float, chunkSize> right {};
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGain;
    uint32_t notesStarted = 0;
    bool enabledNow = true;

    std::atomic<float> level { 1.0f };
    std::atomic<bool> enabled { true };
};

} // namespace cb

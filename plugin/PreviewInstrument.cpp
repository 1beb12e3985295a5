/*
 * Plays MIDI notes through a fixed pool of voices and adds the result to an audio buffer. render
 * splits the block at each event, so notes start and stop on their exact sample, and renderSpan
 * sums the voices for each stretch, applies the smoothed gain and mixes it in. Level and on/off
 * are atomics that the setters write and render picks up at the start of a block; the voices and
 * the gain ramp are changed by prepare, reset and render without a lock, so those calls must not
 * overlap.
 */
#include "plugin/PreviewInstrument.h"

#include <algorithm>
#include <cmath>

namespace cb
{

namespace
{
// Changes of level and on/off are spread over this time, about 1440 samples at 48 kHz, to avoid
// clicks.
constexpr double gainRampSeconds = 0.03;
constexpr float maxLevel = 4.0f;
constexpr uint32_t goldenRatio32 = 0x9E3779B9u; // spreads consecutive seeds over the whole phase circle

static_assert (std::atomic<float>::is_always_lock_free, "setLevel must not lock");

/** Exactly linear up to the knee, then bends smoothly (slope 1 at the knee)
    towards +-1 without reaching beyond it. */
float saturate (float x) noexcept
{
    constexpr float knee = 0.7f;
    constexpr float headroom = 1.0f - knee;
    const auto magnitude = std::abs (x);
    if (magnitude <= knee)
        return x;
    const auto over = magnitude - knee;
    // An input of 0.5 passes unchanged; 1.0 is 0.3 over the knee and gives 0.7 + 0.3 / 2 = 0.85.
    // The min catches rounding that would land above 1.
    return std::copysign (std::min (1.0f, knee + over / (1.0f + over / headroom)), x);
}
} // namespace

PreviewInstrument::PreviewInstrument()
{
    // Gives the timing and gain valid values, so the object can render even before the host's rate
    // is known.
    prepare (48000.0);
}

void PreviewInstrument::prepare (double sampleRate)
{
    jassert (sampleRate > 0.0);
    sampleRate = sampleRate > 0.0 ? sampleRate : 44100.0; // as the processor does for a host that reports none
    timing = PreviewVoice::Timing::forSampleRate (sampleRate);
    enabledNow = enabled.load();
    outputGain.reset (sampleRate, gainRampSeconds);
    // Starts at the final gain without a ramp, as nothing is sounding that could click.
    outputGain.setCurrentAndTargetValue (enabledNow ? level.load() : 0.0f);
    // Voices are cut here because they were started with the timing of the former rate.
    reset();
}

void PreviewInstrument::reset() noexcept
{
    for (auto& voice : voices)
        voice.stop();
}

void PreviewInstrument::setLevel (float gain) noexcept
{
    level.store (juce::jlimit (0.0f, maxLevel, gain));
}

void PreviewInstrument::setEnabled (bool shouldPlay) noexcept
{
    // Switching off does not cut the voices: render ramps the gain down and renderSpan stops them
    // once it reaches 0. Switched on again before that, held notes come back.
    enabled.store (shouldPlay);
}

int PreviewInstrument::activeVoices() const noexcept
{
    return (int) std::count_if (voices.begin(), voices.end(), [] (const PreviewVoice& v) { return v.isActive(); });
}

void PreviewInstrument::render (juce::AudioBuffer<float>& out, const juce::MidiBuffer& midi, int startSample, int numSamples) noexcept
{
    jassert (out.getNumChannels() == 0 || startSample + numSamples <= out.getNumSamples());
    // The partials' decays approach zero; denormals there would cost far more than the voices.
    const juce::ScopedNoDenormals noDenormals;
    // Read once per block, so all notes of a block see the same state.
    enabledNow = enabled.load (std::memory_order_relaxed);
    outputGain.setTargetValue (enabledNow ? level.load (std::memory_order_relaxed) : 0.0f);

    const auto end = startSample + numSamples;
    // Events before startSample are skipped, and those at or after the end are left unhandled.
    auto event = midi.findNextSamplePosition (startSample);
    auto position = startSample;
    while (position < end)
    {
        // Handles all events due at this sample in buffer order before any sound is made. The next
        // event then lies beyond the position, so every pass renders at least one sample.
        for (; event != midi.cend() && (*event).samplePosition <= position; ++event)
            handleEvent ((*event).data, (*event).numBytes);
        const auto nextEvent = event != midi.cend() ? std::min ((*event).samplePosition, end) : end;
        // If chunkSize were 256, a block of 512 with one event at 100 would be rendered as 0-100,
        // 100-356 and 356-512.
        const auto spanEnd = std::min (nextEvent, position + chunkSize);
        renderSpan (out, position, spanEnd - position);
        position = spanEnd;
    }
}

void PreviewInstrument::handleEvent (const juce::uint8* data, int size) noexcept
{
    // Drops messages without two data bytes, such as program changes.
    if (size < 3)
        return;
    const auto status = data[0] & 0xf0;
    const auto channel = data[0] & 0x0f;
    const auto number = data[1] & 0x7f;
    const auto value = data[2] & 0x7f;
    // A note-on with velocity 0 falls through to the note-off branch, as MIDI defines it.
    if (status == 0x90 && value > 0)
        noteOn (number, channel, value);
    else if (status == 0x80 || status == 0x90)
        noteOff (number, channel);
    else if (status == 0xb0 && (number == 120 || number == 123)) // all sound off, all notes off
        fadeAll();
}

void PreviewInstrument::noteOn (int note, int channel, int velocity) noexcept
{
    // Only new notes are refused while switched off; note-offs still reach the voices that are
    // fading with the gain.
    if (! enabledNow)
        return;
    for (auto& voice : voices)
        if (voice.plays (note, channel) && voice.isActive())
            voice.fadeOut (timing); // the new note takes over under the fade

    // Fading voices do not count, so repeating a note at full polyphony takes no other voice: its
    // own predecessor has just left the count.
    if (voicesKeptSounding() >= maxPolyphony)
        if (auto* victim = stealVictim())
            victim->fadeOut (timing);

    // The victim's slot stays busy during its fade, so the new note goes into a spare one. The + 1
    // gives the first note a seed other than 0.
    freeVoice().start (note, channel, velocity, (notesStarted + 1) * goldenRatio32, notesStarted, timing);
    ++notesStarted;
}

void PreviewInstrument::noteOff (int note, int channel) noexcept
{
    for (auto& voice : voices)
        if (voice.plays (note, channel))
            voice.release();
}

void PreviewInstrument::fadeAll() noexcept
{
    for (auto& voice : voices)
        voice.fadeOut (timing);
}

int PreviewInstrument::voicesKeptSounding() const noexcept
{
    return (int) std::count_if (voices.begin(), voices.end(),
                                [] (const PreviewVoice& v) { return v.isActive() && ! v.isFading(); });
}

PreviewVoice* PreviewInstrument::stealVictim() noexcept
{
    // A voice whose key is already up is preferred, since its loss is heard least; the
    // longest-held note goes only when none is releasing. Null when neither kind exists.
    PreviewVoice* quietestReleasing = nullptr;
    PreviewVoice* oldestHeld = nullptr;
    for (auto& voice : voices)
    {
        if (voice.isReleasing() && (quietestReleasing == nullptr || voice.loudness() < quietestReleasing->loudness()))
            quietestReleasing = &voice;
        // Ages count back from the newest note, which keeps them right when the counter wraps.
        if (voice.isKeyDown() && (oldestHeld == nullptr
                                  || notesStarted - voice.startOrder() > notesStarted - oldestHeld->startOrder()))
            oldestHeld = &voice;
    }
    return quietestReleasing != nullptr ? quietestReleasing : oldestHeld;
}

PreviewVoice& PreviewInstrument::freeVoice() noexcept
{
    // Only when more voices were stolen within one fade than there are spare
    // slots: the quietest fading voice is cut.
    PreviewVoice* quietestFading = nullptr;
    for (auto& voice : voices)
    {
        if (! voice.isActive())
            return voice;
        if (voice.isFading() && (quietestFading == nullptr || voice.loudness() < quietestFading->loudness()))
            quietestFading = &voice;
    }
    // The first voice is the last resort, for when none is idle or fading. Whichever is chosen is
    // stopped, so the caller gets a silent slot.
    auto& chosen = quietestFading != nullptr ? *quietestFading : voices.front();
    chosen.stop();
    return chosen;
}

bool PreviewInstrument::isMuted() const noexcept
{
    // All three conditions are needed: a level of 0 while switched on must not count, or raising
    // it again would find the held notes gone.
    return ! enabledNow && ! outputGain.isSmoothing() && outputGain.getCurrentValue() <= 0.0f;
}

void PreviewInstrument::renderSpan (juce::AudioBuffer<float>& out, int startSample, int numSamples) noexcept
{
    if (activeVoices() == 0)
    {
        // Nothing to add; the gain ramp still moves on in time.
        if (outputGain.isSmoothing())
            for (int i = 0; i < numSamples; ++i)
                outputGain.getNextValue();
        return;
    }

    // The voices share these scratch buffers, so the last span must be wiped first.
    std::fill_n (left.begin(), numSamples, 0.0f);
    std::fill_n (right.begin(), numSamples, 0.0f);
    for (auto& voice : voices)
        if (voice.isActive())
            voice.render (left.data(), right.data(), numSamples);
    mixInto (out, startSample, numSamples);

    // Tested after mixing, when the ramp has moved on. Stopping the voices saves their work and
    // keeps old notes from returning when switched on later.
    if (isMuted())
        reset();
}

void PreviewInstrument::mixInto (juce::AudioBuffer<float>& out, int startSample, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // Advances once per sample for both sides, keeping them balanced during a ramp. Saturation
        // follows the gain, so it bounds what this instrument adds, not the sum already in the
        // buffer.
        const auto g = outputGain.getNextValue();
        left[(size_t) i] = saturate (left[(size_t) i] * g);
        right[(size_t) i] = saturate (right[(size_t) i] * g);
    }

    const auto channels = out.getNumChannels();
    // Mono gets the average, so 0.8 and 0.4 add 0.6. Channels beyond the second are left alone,
    // and with no channels the voices and ramp have still moved on.
    if (channels == 1)
    {
        auto* mono = out.getWritePointer (0, startSample);
        for (int i = 0; i < numSamples; ++i)
            mono[i] += 0.5f * (left[(size_t) i] + right[(size_t) i]);
    }
    else if (channels >= 2)
    {
        juce::FloatVectorOperations::add (out.getWritePointer (0, startSample), left.data(), numSamples);
        juce::FloatVectorOperations::add (out.getWritePointer (1, startSample), right.data(), numSamples);
    }
}

} // namespace cb

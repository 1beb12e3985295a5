/*
 * Times the rendering of one audio block while notes started before the timing are held, and
 * reports the cost as a share of the block's real duration.
 */
#include "plugin/PreviewInstrument.h"

#include <benchmark/benchmark.h>

namespace
{
/** The Standalone's instrument playing 32 held notes (two 16-note chords'
    worth) into a stereo block of 512 samples at 48 kHz. */
void BM_PreviewInstrument32Voices (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int voices = 32;

    cb::PreviewInstrument instrument;
    instrument.prepare (sampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer chord, none;
    // Keys 36 to 98 in steps of two, so no key repeats.
    for (int i = 0; i < voices; ++i)
        chord.addEvent (juce::MidiMessage::noteOn (1, 36 + i * 2, (juce::uint8) 100), 0);
    buffer.clear();
    // The note-ons are consumed here, outside the timed loop, which passes no MIDI events and so
    // no note-offs.
    instrument.render (buffer, chord, 0, blockSize);

    for (auto _ : state)
    {
        buffer.clear();
        instrument.render (buffer, none, 0, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    constexpr double blockSeconds = blockSize / sampleRate;
    // Read after the loop: a value below 32 means some voices had ended by then.
    state.counters["voices"] = instrument.activeVoices();
    // An inverted rate is time spent over audio time: 1000 blocks last about 10.67 s, so 0.1067 s
    // of work reads 0.01.
    state.counters["fraction_of_block_duration"] = benchmark::Counter (
        (double) state.iterations() * blockSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_PreviewInstrument32Voices)->Unit (benchmark::kMicrosecond);
} // namespace

#include "engine/EventAssembly.h"
#include "plugin/VantorChordsProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void setParameter (VantorChordsProcessor& p, const char* id, float denormalised)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (denormalised));
}

/** Sixteen slots cycling through a few chords, each with a short top line. */
cb::Strip denseStrip (double bars)
{
    cb::Strip strip;
    const int roots[] { 0, 9, 5, 7 };
    for (int i = 0; i < cb::Strip::maxSlots; ++i)
    {
        cb::StripSlot slot;
        slot.chord.rootOffset = roots[i % 4];
        slot.chord.quality = i % 2 == 0 ? cb::Quality::Major7 : cb::Quality::Minor9;
        slot.lengthBars = bars;
        slot.melody = { { 7, 0.0, 1.0, 100 }, { 12, 1.0, 1.0, 100 }, { 14, 2.0, 2.0, 100 } };
        strip.add (slot);
    }
    return strip;
}

void arpeggioSetup (VantorChordsProcessor& p)
{
    setParameter (p, "mode", 2.0f);       // Arp
    setParameter (p, "rate", 4.0f);       // 1/16T: 24 note-ons per bar
    setParameter (p, "arpOctaves", 3.0f);
}

/** Plays a dense looping arpeggio: 16 bars of 1/16T over three octaves at
    48 kHz in blocks of 512 samples, without the top line. */
void startDenseArpeggio (VantorChordsProcessor& p)
{
    arpeggioSetup (p);
    setParameter (p, "topline", 0.0f);
    p.strip = denseStrip (1.0);
    p.rebuildPreview();
    p.prepareToPlay (48000.0, 512);
    p.engine.play();
}

/** The audio block for a dense looping arpeggio: 16 bars of 1/16T over three
    octaves at 48 kHz in blocks of 512 samples. */
void BM_ProcessBlockDenseArpeggio (benchmark::State& state)
{
    VantorChordsProcessor p;
    startDenseArpeggio (p);

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    int64_t notesOn = 0;
    for (auto _ : state)
    {
        midi.clear();
        p.processBlock (buffer, midi);
        notesOn += midi.getNumEvents();
        benchmark::DoNotOptimize (midi);
    }

    constexpr double blockSeconds = 512.0 / 48000.0;
    state.counters["events_per_block"] = benchmark::Counter ((double) notesOn / (double) state.iterations());
    state.counters["fraction_of_block_duration"] = benchmark::Counter (
        (double) state.iterations() * blockSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ProcessBlockDenseArpeggio);

/** A host transport that plays on from beat 0 at 120 bpm, 512 samples a block. */
class RollingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition (beat);
        return info;
    }

    double beat = 0.0;
};

/** The same arpeggio followed from the host's timeline (Follow on): the cost
    of following next to our own loop above. */
void BM_ProcessBlockDenseArpeggioFollowingHost (benchmark::State& state)
{
    VantorChordsProcessor p;
    setParameter (p, "follow", 1.0f);
    startDenseArpeggio (p);
    RollingPlayHead head;
    p.setPlayHead (&head);

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    for (auto _ : state)
    {
        midi.clear();
        p.processBlock (buffer, midi);
        head.beat += 512.0 / 24000.0;
        benchmark::DoNotOptimize (midi);
    }
    p.setPlayHead (nullptr);
}
BENCHMARK (BM_ProcessBlockDenseArpeggioFollowingHost);

/** The same arpeggio block with 64 incoming key events (32 chords pressed
    and released on the strip's keys, Keys = Strip): the cost of key input
    next to the plain block above. */
void BM_ProcessBlockDenseArpeggioWith64Keys (benchmark::State& state)
{
    VantorChordsProcessor p;
    setParameter (p, "keys", 2.0f);
    startDenseArpeggio (p);

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer keys, midi;
    midi.ensureSize (65536);
    for (int k = 0; k < 32; ++k)
    {
        const auto note = 48 + (k * 5) % 26; // white and black keys of the strip's range
        keys.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), k * 8);
        keys.addEvent (juce::MidiMessage::noteOff (1, note), k * 8 + 256);
    }
    for (auto _ : state)
    {
        midi.clear();
        midi.addEvents (keys, 0, -1, 0);
        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (midi);
    }
    state.counters["key_events_per_block"] = 64;
}
BENCHMARK (BM_ProcessBlockDenseArpeggioWith64Keys);

/** The same 64 key events with Keys play set to Style: each held key loops
    its chord's 1/16T arpeggio over three octaves on the host's grid, beside
    the strip's own arpeggio. Next to the Chord figures above. */
void BM_ProcessBlockDenseArpeggioWith64KeysInStyle (benchmark::State& state)
{
    VantorChordsProcessor p;
    setParameter (p, "keys", 2.0f);
    setParameter (p, "keysPlay", 1.0f);
    startDenseArpeggio (p);
    RollingPlayHead head;
    p.setPlayHead (&head);

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer keys, midi;
    midi.ensureSize (65536);
    for (int k = 0; k < 32; ++k)
    {
        const auto note = 48 + (k * 5) % 26;
        keys.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), k * 8);
        keys.addEvent (juce::MidiMessage::noteOff (1, note), k * 8 + 256);
    }
    int64_t events = 0;
    for (auto _ : state)
    {
        midi.clear();
        midi.addEvents (keys, 0, -1, 0);
        p.processBlock (buffer, midi);
        head.beat += 512.0 / 24000.0;
        events += midi.getNumEvents();
        benchmark::DoNotOptimize (midi);
    }
    p.setPlayHead (nullptr);
    state.counters["key_events_per_block"] = 64;
    state.counters["events_out_per_block"] = benchmark::Counter ((double) events / (double) state.iterations());
}
BENCHMARK (BM_ProcessBlockDenseArpeggioWith64KeysInStyle);

/** The heaviest rebuild the UI can ask for: 16 two-bar slots, 1/16T
    arpeggio over three octaves, Wide spread, complexity 3, humanize 1,
    top line on. */
void BM_RebuildPreviewWorstCase (benchmark::State& state)
{
    VantorChordsProcessor p;
    arpeggioSetup (p);
    setParameter (p, "spread", 1.0f);
    setParameter (p, "complexity", 3.0f);
    setParameter (p, "humanize", 1.0f);
    setParameter (p, "topline", 1.0f);
    p.strip = denseStrip (2.0);
    p.rebuildPreview();

    for (auto _ : state)
    {
        p.rebuildPreview();
        // The audio thread acknowledges each sequence, so old ones are freed
        // as they would be while the host runs.
        p.engine.acknowledgedGeneration.store (p.engine.current.load()->generation);
    }
    state.counters["notes"] = (double) p.engine.current.load()->events.size() / 2.0;
}
BENCHMARK (BM_RebuildPreviewWorstCase)->Unit (benchmark::kMicrosecond);

void BM_EventsForWorstCase (benchmark::State& state)
{
    cb::ParamValues v;
    v.mode = 2;
    v.rate = 4;
    v.arpOctaves = 3;
    v.spread = 1.0f;
    v.complexity = 3;
    v.humanize = 1.0f;
    const auto strip = denseStrip (2.0);
    for (auto _ : state)
        benchmark::DoNotOptimize (cb::eventsFor (v, strip, 1));
}
BENCHMARK (BM_EventsForWorstCase)->Unit (benchmark::kMicrosecond);
} // namespace

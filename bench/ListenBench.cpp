#include "engine/ChordDetection.h"
#include "engine/NoteAnalysis.h"
#include "plugin/MidiFileNotes.h"

#include <benchmark/benchmark.h>

namespace
{

// Five minutes at 120 bpm (150 bars) on five tracks: held chords, a bass in
// eighths, a melody in eighths, a sixteenth-note arpeggio and drums.
juce::MemoryBlock fiveMinuteSong()
{
    constexpr int ticks = 480;
    const std::vector<std::vector<int>> progression { { 48, 52, 55, 59 }, { 45, 48, 52, 55 }, { 50, 53, 57, 60 }, { 43, 47, 50, 53 } };
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticks);
    std::array<juce::MidiMessageSequence, 5> tracks;
    auto note = [&] (int track, int channel, int pitch, double start, double length)
    {
        tracks[(size_t) track].addEvent (juce::MidiMessage::noteOn (channel, pitch, (juce::uint8) 90), start * ticks);
        tracks[(size_t) track].addEvent (juce::MidiMessage::noteOff (channel, pitch), (start + length) * ticks);
    };

    for (int bar = 0; bar < 150; ++bar)
    {
        const auto& chord = progression[(size_t) (bar % 4)];
        const double start = bar * 4.0;
        for (const int p : chord)
            note (0, 1, p, start, 4.0);
        for (int e = 0; e < 8; ++e)
        {
            note (1, 2, chord[0] - 12 + (e % 2) * 7, start + e * 0.5, 0.45);
            note (2, 3, chord[(size_t) (e % 4)] + 24 + (e == 3 ? 2 : 0), start + e * 0.5, 0.5);
        }
        for (int s = 0; s < 16; ++s)
        {
            note (3, 4, chord[(size_t) (s % 4)] + 12, start + s * 0.25, 0.2);
            note (4, 10, s % 4 == 0 ? 36 : 42, start + s * 0.25, 0.1);
        }
    }
    for (auto& t : tracks)
    {
        t.updateMatchedPairs();
        midi.addTrack (t);
    }
    juce::MemoryOutputStream out;
    midi.writeTo (out, 1);
    return out.getMemoryBlock();
}

// What "vantor-chords analyze" does with the file: read it, find the chords and the key.
void BM_AnalyzeFiveMinuteMultiTrackFile (benchmark::State& state)
{
    const auto file = fiveMinuteSong();
    size_t chords = 0;
    for (auto _ : state)
    {
        const auto read = cb::readMidiFileNotes (file);
        const auto analysis = cb::analyzeNotes (read.notes, read.endBeats);
        chords = analysis.chords.size();
        benchmark::DoNotOptimize (analysis);
    }
    state.counters["chords"] = (double) chords;
}
BENCHMARK (BM_AnalyzeFiveMinuteMultiTrackFile)->Unit (benchmark::kMillisecond);

// One chord as the plug-in names what is held: a spread Cmaj9 over its bass.
void BM_DetectOneChord (benchmark::State& state)
{
    const std::vector<cb::SoundingNote> notes { { 36, 1.0 }, { 52, 1.0 }, { 59, 1.0 }, { 62, 1.0 }, { 67, 1.0 } };
    for (auto _ : state)
        benchmark::DoNotOptimize (cb::detectChord (notes));
}
BENCHMARK (BM_DetectOneChord);

} // namespace

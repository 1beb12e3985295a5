// Counts every heap allocation and release made by this test binary, so the
// audio-thread code can be shown to make none.
#include "plugin/VantorChordsProcessor.h"
#include "../plugin/PlaybackHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> heapCalls { 0 };
thread_local bool counting = false;

void* allocate (std::size_t size)
{
    if (counting)
        ++heapCalls;
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (p != nullptr && counting)
        ++heapCalls;
    std::free (p);
}

/** Counts heap calls made on this thread while it lives. */
struct CountingScope
{
    CountingScope() { heapCalls = 0; counting = true; }
    ~CountingScope() { counting = false; }
    long calls() const { return heapCalls.load(); }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }

using namespace testing_support;

TEST (AudioThreadAllocations, CountingCatchesAnAllocation)
{
    CountingScope scope;
    auto* p = new int (3);
    delete p;
    EXPECT_EQ (scope.calls(), 2);
}

TEST (AudioThreadAllocations, ProcessBlockAndBypassAllocateNothing)
{
    Host host;
    auto& engine = host.processor.engine;
    std::vector<cb::NoteEvent> dense;
    for (int i = 0; i < 64; ++i)
        dense.push_back ({ i / 6.0, 0.1, 48 + i % 36, 100 });
    engine.setSequence (notes (dense), 8.0, true);

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (16384);
    auto run = [&] (int blocks, bool bypassed)
    {
        for (int i = 0; i < blocks; ++i)
        {
            midi.clear();
            if (bypassed)
                host.processor.processBlockBypassed (buffer, midi);
            else
                host.processor.processBlock (buffer, midi);
        }
    };

    engine.play();
    engine.audition ({ 60, 64, 67 });
    host.playHead.bpm = 133.0;
    {
        CountingScope scope;
        run (800, false); // several loops, with wraps and retriggers
        run (5, true);
        run (50, false);
        EXPECT_EQ (scope.calls(), 0);
    }

    // A sequence change, commands and the host transport starting.
    engine.setSequence (notes ({ { 0.0, 3.0, 60, 100 } }), 3.0, true);
    engine.releaseAudition();
    engine.stop();
    engine.play();
    engine.allNotesOff();
    engine.play();
    {
        CountingScope scope;
        run (10, false);
        host.playHead.playing = true;
        run (10, false);
        EXPECT_EQ (scope.calls(), 0);
    }
}

TEST (AudioThreadAllocations, EngineAudioSideCallsAllocateNothing)
{
    cb::PreviewEngine engine;
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    for (int i = 0; i < 60; ++i)
        engine.audition ({ 60 + i % 12, 64, 67 });
    engine.stop();

    CountingScope scope;
    engine.drainCommands (midi, false);
    engine.noteOn (cb::PreviewEngine::Sequence, 40, 100, midi);
    cb::PreviewEngine::Command c;
    c.kind = cb::PreviewEngine::Command::AllNotesOff;
    engine.handleCommand (c, midi, false);
    engine.releaseSource (cb::PreviewEngine::Audition, midi, 3);
    engine.releaseEverything (midi, 0);
    EXPECT_EQ (scope.calls(), 0);
}

TEST (AudioThreadAllocations, KeyInputAllocatesNothing)
{
    Host host;
    auto& processor = host.processor;
    processor.strip = cb::toStrip (VantorChordsProcessor::library().entries[0]);
    processor.stripChanged();
    processor.engine.play();

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    auto run = [&] (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            midi.clear();
            // 64 key events a block: chords down and up on every white key,
            // a black key and a controller passing through.
            for (int k = 0; k < 32; ++k)
            {
                const auto note = 48 + (k * 7) % 26;
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), k * 8);
                midi.addEvent (juce::MidiMessage::noteOff (1, note), k * 8 + 200);
            }
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 5);
            processor.processBlock (buffer, midi);
        }
    };

    for (const auto mode : { cb::KeysMode::Pads, cb::KeysMode::Strip, cb::KeysMode::Off })
    {
        auto* keys = processor.apvts.getParameter ("keys");
        keys->setValueNotifyingHost (keys->convertTo0to1 ((float) mode));
        processor.timerCallback();
        CountingScope scope;
        run (200);
        midi.clear();
        processor.processBlockBypassed (buffer, midi);
        run (10);
        EXPECT_EQ (scope.calls(), 0) << "keys mode " << (int) mode;
    }
}

// Counts every heap allocation and release made by this test binary, so the
// audio-thread code can be shown to make none.
#include "plugin/PreviewInstrument.h"
#include "plugin/VantorChordsProcessor.h"
#include "../plugin/PlaybackHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Replaces the binary's global operator new and delete with versions that add to one shared
// counter while the calling thread has its flag set. A test builds its processor, engine or
// instrument first, with the buffers and parameters it needs, then opens a CountingScope, drives
// the audio-side calls through it and expects a count of zero. Queued commands and timer rebuilds
// are mostly issued before a scope opens, so their own allocations stay out of the count while the
// blocks that pick them up are measured. The first test expects two calls, which shows that a zero
// elsewhere means something.
std::atomic<long> heapCalls { 0 };
// One flag per thread, false until a scope sets it, so heap calls made by other threads during a
// scope do not disturb the count.
thread_local bool counting = false;

// Takes its memory from std::malloc, since using new here would call back into itself. The count
// goes up before the request, so one that fails is counted too.
void* allocate (std::size_t size)
{
    if (counting)
        ++heapCalls;
    // malloc (0) may return null, but operator new must return a usable pointer even for size 0,
    // so one byte is asked for instead.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Deleting null releases nothing and is not counted. The std::free here matches the std::malloc in
// allocate, so the replaced operators have to stay together as a set.
void release (void* p) noexcept
{
    if (p != nullptr && counting)
        ++heapCalls;
    std::free (p);
}

/** Counts heap calls made on this thread while it lives. */
struct CountingScope
{
    // Zeroes the count before turning it on. Scopes must follow one another, not nest: an inner
    // one would wipe the outer count and, on leaving, switch counting off for both.
    CountingScope() { heapCalls = 0; counting = true; }
    ~CountingScope() { counting = false; }
    long calls() const { return heapCalls.load(); }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms must report failure as null, so the bad_alloc that allocate throws is caught
// here.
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
    // Through a volatile pointer: an optimiser may drop a new/delete pair
    // whose memory nothing reads, and then nothing would be counted.
    int* volatile p = new int (3);
    delete p;
    // One call for the new and one for the delete. This also proves that releases count, not just
    // allocations.
    EXPECT_EQ (scope.calls(), 2);
}

TEST (AudioThreadAllocations, ProcessBlockAndBypassAllocateNothing)
{
    Host host;
    auto& engine = host.processor.engine;
    std::vector<cb::NoteEvent> dense;
    // Starts are a sixth apart and each note lasts 0.1, so there is a gap after every note.
    // Pitches climb from 48 to 83 and then start over.
    for (int i = 0; i < 64; ++i)
        dense.push_back ({ i / 6.0, 0.1, 48 + i % 36, 100 });
    engine.setSequence (notes (dense), 8.0, true);

    // No audio channels, just a length of 512 samples: these blocks carry MIDI only.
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
        // play() and audition() were called before this point, so the blocks below meet them with
        // counting already on.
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

TEST (AudioThreadAllocations, FollowingTheHostAllocatesNothing)
{
    Host host;
    // Looks the parameter up by position, which relies on parameterIds() and getParameters()
    // keeping the same order.
    host.processor.getParameters()[VantorChordsProcessor::parameterIds().indexOf ("follow")]->setValueNotifyingHost (1.0f);
    auto& engine = host.processor.engine;
    std::vector<cb::NoteEvent> dense;
    // At 0.4 long and a sixth apart, each note overlaps the next two (starts at +0.167 and
    // +0.333), so a jump in position finds several notes sounding.
    for (int i = 0; i < 64; ++i)
        dense.push_back ({ i / 6.0, 0.4, 48 + i % 36, 100 });
    engine.setSequence (notes (dense), 8.0, true);

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (16384);
    double beat = 0.0;
    auto run = [&] (int blocks, bool bypassed)
    {
        for (int i = 0; i < blocks; ++i)
        {
            // The position has to be set before the block is processed, as it is the block's own
            // start.
            host.playHead.ppq = beat;
            midi.clear();
            if (bypassed)
                host.processor.processBlockBypassed (buffer, midi);
            else
                host.processor.processBlock (buffer, midi);
            // Beats in one block at 48 kHz and 133 bpm: 512 / 21654 is about 0.0236, so 800 blocks
            // cover about 18.9 beats and pass the 8-beat length twice.
            beat += 512.0 / (48000.0 * 60.0 / 133.0);
        }
    };

    host.playHead.bpm = 133.0;
    host.playHead.playing = true;
    CountingScope scope;
    run (800, false); // start with a chase, several loops
    beat = 3.3;       // a locate: release and chase
    run (20, false);
    run (5, true);
    run (20, false);
    host.playHead.answers = false; // a host that reports only changes
    run (20, false);
    host.playHead.answers = true;

    // A tempo that drifts inside the blocks, a host loop that ends inside
    // them, and a host that reports only a time in samples.
    host.playHead.loop = juce::AudioPlayHead::LoopPoints { 1.0, 1.1 };
    // The loop is 0.1 beats long and a block about 0.0236, so the fifth block starts near 1.0946
    // and would end near 1.1182, with the loop end inside it.
    beat = 1.0;
    for (int i = 0; i < 40; ++i)
    {
        // Only the reported tempo changes. run() still advances the beat at 133 bpm, so tempo and
        // position drift apart.
        host.playHead.bpm = 133.0 + 0.5 * i;
        run (1, false);
        // Subtracts the loop length instead of going back to 1.0, which keeps the overshoot: 1.118
        // becomes 1.018.
        if (beat >= 1.1)
            beat -= 0.1;
    }
    host.playHead.loop.reset();
    // run() writes ppq before every block, so the loop below calls processBlock itself to keep the
    // position empty.
    host.playHead.ppq.reset();
    for (int64_t sample = 0; sample < 40 * 512; sample += 512)
    {
        host.playHead.samples = sample;
        host.playHead.bpm = 90.0 + (double) sample / 512.0;
        midi.clear();
        host.processor.processBlock (buffer, midi);
    }
    host.playHead.playing = false;
    run (2, false);
    EXPECT_EQ (scope.calls(), 0);
}

TEST (AudioThreadAllocations, EngineAudioSideCallsAllocateNothing)
{
    cb::PreviewEngine engine;
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    // Queued before counting starts and handled by drainCommands inside the scope. Some chords
    // repeat a pitch: i % 12 == 4 gives 64, 64, 67.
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
                // 7 and 26 share no factor, so the first 26 steps reach every pitch from 48 to 73
                // once and the last six repeat. Releases come 200 samples after each press, the
                // last at 448, still inside the block.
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
        // Applies the new mode before the scope opens, so what the timer allocates is not charged
        // to the audio blocks.
        processor.timerCallback();
        CountingScope scope;
        run (200);
        // The bypassed block gets no new keys, and the ten blocks after it test coming back from
        // bypass.
        midi.clear();
        processor.processBlockBypassed (buffer, midi);
        run (10);
        EXPECT_EQ (scope.calls(), 0) << "keys mode " << (int) mode;
    }
}

TEST (AudioThreadAllocations, PreviewInstrumentRenderAllocatesNothing)
{
    cb::PreviewInstrument instrument;
    instrument.prepare (44100.0);
    juce::AudioBuffer<float> stereo (2, 4096), mono (1, 4096), none (0, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (16384);
    // Chords past the polyphony (stealing), retriggers, velocity-0 and
    // plain note-offs, all notes off and a message the instrument ignores.
    for (int k = 0; k < 96; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1 + k % 4, 36 + k % 40, (juce::uint8) (1 + k)), k * 40);
    for (int k = 0; k < 24; ++k)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + k, (juce::uint8) 0), 3000 + k);
        midi.addEvent (juce::MidiMessage::noteOff (2, 41 + k), 3100 + k);
    }
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 5);
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 123, 0), 4000);

    CountingScope scope;
    for (auto* buffer : { &stereo, &mono, &none })
    {
        instrument.render (*buffer, midi, 0, 4096);
        // Renders the same span in pieces of 7. 585 pieces reach 4095, and std::min cuts the last
        // one to a single sample so it does not run past the buffer.
        for (int start = 0; start < 4096; start += 7)
            instrument.render (*buffer, midi, start, std::min (7, 4096 - start));
        instrument.setLevel (0.3f);
        instrument.render (*buffer, midi, 0, 1);
        instrument.setEnabled (false);
        instrument.render (*buffer, midi, 0, 512);
        instrument.setEnabled (true);
        instrument.render (*buffer, midi, 0, 4096);
        // Clears the state so the next buffer layout does not start with this one's voices.
        instrument.reset();
    }
    EXPECT_EQ (scope.calls(), 0);
}

TEST (AudioThreadAllocations, KeysPairedAcrossBypassAndMergedWithPlaybackAllocateNothing)
{
    Host host;
    auto& processor = host.processor;
    processor.strip = cb::toStrip (VantorChordsProcessor::library().entries[0]);
    processor.stripChanged();
    auto* keys = processor.apvts.getParameter ("keys");
    keys->setValueNotifyingHost (keys->convertTo0to1 (2.0f));
    processor.timerCallback();
    std::vector<cb::NoteEvent> dense;
    // The last start is 63 / 16 = 3.94 and its 0.2 length reaches past the sequence's 4.0, so a
    // note spans the end.
    for (int i = 0; i < 64; ++i)
        dense.push_back ({ i / 16.0, 0.2, 48 + i % 24, 100 });
    processor.engine.setSequence (notes (dense), 4.0, true);
    processor.engine.play();

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (262144);
    auto block = [&] (int presses, bool bypassed, int channels)
    {
        midi.clear();
        // Overlapping presses of the strip's keys on several channels: the
        // chords interleave with the sequence's notes of the same pitches.
        for (int k = 0; k < presses; ++k)
        {
            // Gives 48, 50, 52, 53 in turn, the first four white keys from 48.
            const auto note = 48 + (k % 4 == 3 ? 5 : (k % 4) * 2);
            const auto channel = 1 + k % channels;
            // Sample positions wrap after 300 presses, which keeps even 5000 presses inside the
            // block: the latest release falls at 499.
            midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), k % 300);
            midi.addEvent (juce::MidiMessage::noteOff (channel, note), 200 + k % 300);
        }
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
    };

    CountingScope scope;
    for (int i = 0; i < 100; ++i)
        block (32, false, 3);
    block (16, true, 3);
    // With 16 channels each channel always gets the same pitch, so 5000 presses pile about 312
    // deep on each of 16 keys.
    block (5000, false, 16); // past the room of one block's key events
    block (0, false, 1);
    EXPECT_EQ (scope.calls(), 0);
}

TEST (AudioThreadAllocations, PerformingAllocatesNothing)
{
    // Style keys on the host's grid and stopped, the bass channel, the scale
    // lock, bypass and every change of what the keys play.
    Host host;
    auto& processor = host.processor;
    processor.strip = cb::toStrip (VantorChordsProcessor::library().entries[0]);
    processor.stripChanged();
    // Takes values in the parameter's own units and runs the timer at once, so each setting is in
    // force before the next.
    const auto set = [&processor] (const char* id, float value)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        processor.timerCallback();
    };
    set ("keys", 2.0f);
    set ("keysPlay", 1.0f);
    set ("mode", 2.0f);
    set ("rate", 4.0f);
    set ("arpOctaves", 3.0f);
    set ("bassChannel", 2.0f);
    set ("scaleLock", 1.0f);
    set ("follow", 1.0f);
    processor.engine.play();
    processor.engine.audition ({ 60, 64, 67 });

    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    double beat = 0.0;
    auto run = [&] (int blocks, bool bypassed = false)
    {
        for (int i = 0; i < blocks; ++i)
        {
            midi.clear();
            for (int k = 0; k < 16; ++k)
            {
                // The pitches shift up a semitone each block. In block 0, pitch 48 goes down at
                // samples 0 and 240 (k = 0 and 12) and up at 308 (k = 8).
                const auto note = 48 + (k * 3 + i) % 12; // white keys play, black keys pass locked
                if ((i + k) % 3 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1 + k % 2, note, (juce::uint8) (40 + k)), k * 20);
                if ((i + k) % 3 == 2)
                    midi.addEvent (juce::MidiMessage::noteOff (1 + k % 2, note), 300 + k);
            }
            host.playHead.ppq = beat;
            if (bypassed)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            // 24000 samples make a beat at 120 bpm and 48 kHz, so a block advances about 0.0213
            // beats.
            beat += 512.0 / 24000.0;
        }
    };

    host.playHead.playing = true;
    {
        CountingScope scope;
        run (300);
        run (3, true);
        beat += 7.3; // a locate
        run (50);
        host.playHead.playing = false;
        run (100); // the plug-in's own grid
        EXPECT_EQ (scope.calls(), 0);
    }

    // A rebuilt table and a switch of what keys play, while keys are held.
    set ("rate", 1.0f);
    set ("keysPlay", 0.0f);
    {
        // A fresh scope, because the two set() calls above rebuild on this thread and may
        // allocate.
        CountingScope scope;
        run (30);
        EXPECT_EQ (scope.calls(), 0);
    }
}

TEST (AudioThreadAllocations, PublishingTheHeldNotesAllocatesNothing)
{
    Host host;
    auto& processor = host.processor;
    juce::AudioBuffer<float> buffer (0, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    {
        CountingScope scope;
        for (int block = 0; block < 100; ++block)
        {
            midi.clear();
            // Chords on three channels and drums, struck and released, the
            // same pitch twice over, and a chord left held at the end.
            for (int k = 0; k < 40; ++k)
            {
                const auto channel = 1 + k % 3;
                // k * 5 repeats every 12 steps, and so does the channel. In block 0, pitch 36 on
                // channel 1 is struck at 0, 48, 96 and 144 and released at 300, 348, 396 and 444.
                const auto note = 36 + (k * 5 + block) % 60;
                midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 90), k * 4);
                midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 0), k * 4 + 300);
                midi.addEvent (juce::MidiMessage::noteOn (10, 36 + k % 10, (juce::uint8) 100), k * 4 + 1);
            }
            // Struck at 500, after the block's last release at 456, so nothing lets this chord go.
            if (block == 99)
                for (const auto note : { 48, 52, 55 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 80), 500);
            processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (scope.calls(), 0);
    }
    // The channel 10 notes never get a note-off, yet the list must hold only the chord: drums do
    // not count as held. Read after the scope, since building these vectors allocates.
    EXPECT_EQ (processor.heldNotes.snapshot().list(), (std::vector<int> { 48, 52, 55 }));
}

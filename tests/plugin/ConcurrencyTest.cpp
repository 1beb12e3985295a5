#include "PlaybackHarness.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

using namespace testing_support;

namespace
{
/** Follows the written MIDI stream and notes every fault: a note-on for a
    pitch that is already sounding, or a note-off for one that is silent. */
struct SoundingNotes
{
    std::array<bool, 128> sounding {};
    int doubleOns = 0;
    int strayOffs = 0;

    void follow (const juce::MidiBuffer& midi)
    {
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            if (! m.isNoteOnOrOff())
                continue;
            auto& s = sounding[(size_t) m.getNoteNumber()];
            if (m.isNoteOn())
                doubleOns += s ? 1 : 0;
            else
                strayOffs += s ? 0 : 1;
            s = m.isNoteOn();
        }
    }

    int count() const { return (int) std::count (sounding.begin(), sounding.end(), true); }
};

std::vector<cb::NoteEvent> randomSequence (std::mt19937& rng)
{
    std::uniform_int_distribution<int> pitch (40, 90), count (0, 24);
    std::uniform_real_distribution<double> start (-0.5, 8.0), length (0.0, 3.0);
    std::vector<cb::NoteEvent> list;
    for (int i = count (rng); i > 0; --i)
        list.push_back ({ start (rng), length (rng), pitch (rng), 100 });
    return list;
}
} // namespace

TEST (PreviewEngineConcurrency, MessageAndAudioThreadsStayConsistentUnderStress)
{
    Host host;
    auto& engine = host.processor.engine;
    SoundingNotes notesOut;
    std::atomic<bool> running { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (0, 128);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);
        // Runs until the message side, which is bounded, has finished.
        while (running.load())
        {
            midi.clear();
            host.processor.processBlock (buffer, midi);
            notesOut.follow (midi);
        }
    });

    std::mt19937 rng (1234);
    std::uniform_int_distribution<int> action (0, 5), pitch (30, 100);
    for (int i = 0; i < 3000; ++i)
    {
        switch (action (rng))
        {
            case 0: engine.setSequence (notes (randomSequence (rng)), std::uniform_real_distribution<double> (0.0, 8.0) (rng), true); break;
            case 1: engine.play(); break;
            case 2: engine.stop(); break;
            case 3: engine.audition ({ pitch (rng), pitch (rng), pitch (rng) }); break;
            case 4: engine.releaseAudition(); break;
            default: engine.allNotesOff(); break;
        }
        if (i % 16 == 0)
            std::this_thread::yield();
    }

    engine.stop();
    engine.releaseAudition();
    running.store (false);
    audio.join();

    // One more block, on this thread now that the audio thread has gone, acts
    // on whatever commands are still queued.
    juce::AudioBuffer<float> buffer (0, 128);
    juce::MidiBuffer midi;
    host.processor.processBlock (buffer, midi);
    notesOut.follow (midi);

    EXPECT_EQ (notesOut.doubleOns, 0);
    EXPECT_EQ (notesOut.strayOffs, 0);
    EXPECT_EQ (notesOut.count(), 0) << "every note-on has been matched by a note-off";

    // The audio thread has acknowledged the current sequence: one more
    // replacement frees every older one.
    engine.setSequence (nullptr, 1.0, true);
    const auto acknowledged = engine.acknowledgedGeneration.load();
    EXPECT_LE (engine.retained.size(), 2u);
    for (const auto& compiled : engine.retained)
        EXPECT_GE (compiled->generation, acknowledged);
}

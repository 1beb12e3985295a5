#include "engine/EventAssembly.h"
#include "library/StripVoicing.h"
#include "plugin/MidiExport.h"
#include "plugin/PlaybackHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The voice leading parameter as the host sets it, heard through the
// processor's own playback, its drag-out export and its key chords.
namespace
{
using testing_support::Host;

class VoiceLeadingPlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // vantor-001: I bVI IV iv, one bar each; the second slot keeps an inversion of its own.
        processor.strip = cb::toStrip (VantorChordsProcessor::library().entries[0]);
        processor.strip.slots[1].inversionOverride = 1;
        setParameter ("topline", 0.0f); // chords only: each slot's note-ons are its chord
    }

    void setParameter (const char* id, float denormalised)
    {
        auto* p = processor.apvts.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (denormalised));
        processor.timerCallback(); // the 30 Hz rebuild
    }

    /** The pitches that start in each slot when the strip plays once from
        its start (every slot one bar: 96000 samples at 120 bpm, 48 kHz). */
    std::vector<std::vector<int>> playedChords()
    {
        constexpr int samplesPerSlot = 96000;
        constexpr int blockSize = 500; // divides a slot
        std::vector<std::vector<int>> chords (processor.strip.slots.size());

        processor.engine.play();
        for (int start = 0; start < (int) chords.size() * samplesPerSlot; start += blockSize)
            for (const auto& w : host.block (blockSize))
                if (w.on)
                    chords[(size_t) ((start + w.sample) / samplesPerSlot)].push_back (w.pitch);
        processor.engine.stop();
        host.block (blockSize);

        for (auto& chord : chords)
            std::sort (chord.begin(), chord.end());
        return chords;
    }

    std::vector<std::vector<int>> voicedChords()
    {
        const auto values = processor.paramValues();
        std::vector<std::vector<int>> chords;
        for (const auto& slot : cb::voiceStrip (processor.strip, values.root, static_cast<cb::Scale> (values.scale),
                                                values.complexity, cb::voicingFor (values)))
            chords.push_back (slot.notes);
        return chords;
    }

    std::vector<std::vector<int>> keyChords()
    {
        const auto* table = processor.keyChords.acquire();
        std::vector<std::vector<int>> chords;
        for (int i = 0; table != nullptr && i < table->slotCount; ++i)
        {
            const auto& chord = table->slots[(size_t) i];
            chords.emplace_back (chord.notes.begin(), chord.notes.begin() + chord.count);
        }
        return chords;
    }

    Host host;
    VantorChordsProcessor& processor = host.processor;
};
} // namespace

TEST_F (VoiceLeadingPlaybackTest, PlaybackExportAndKeysAllSoundTheLedVoicing)
{
    const auto before = playedChords();
    EXPECT_FALSE (processor.paramValues().voiceLeading);

    setParameter ("voiceLeading", 1.0f);
    ASSERT_TRUE (processor.paramValues().voiceLeading);
    const auto led = playedChords();

    EXPECT_EQ (led, voicedChords());
    EXPECT_EQ (keyChords(), led);
    EXPECT_EQ (cb::exportNotes (processor.strip, processor.paramValues(), processor.seed, cb::ExportTarget::strip())->notes,
               cb::eventsFor (processor.paramValues(), processor.strip, processor.seed));

    // The first slot keeps the global inversion and the second its own; the
    // slots after them move.
    ASSERT_EQ (led.size(), 4u);
    EXPECT_EQ (led[0], before[0]);
    EXPECT_EQ (led[1], before[1]);
    EXPECT_NE (led, before);

    // Off again: exactly the notes from before.
    setParameter ("voiceLeading", 0.0f);
    EXPECT_EQ (playedChords(), before);
    EXPECT_EQ (keyChords(), before);
}

TEST_F (VoiceLeadingPlaybackTest, OneSlotExportedSoundsAsItDoesInTheLedStrip)
{
    setParameter ("voiceLeading", 1.0f);
    const auto voiced = voicedChords();
    for (int i = 0; i < (int) processor.strip.slots.size(); ++i)
    {
        const auto exported = cb::exportNotes (processor.strip, processor.paramValues(), processor.seed,
                                               cb::ExportTarget::oneSlot (i));
        ASSERT_TRUE (exported.has_value());
        std::vector<int> pitches;
        for (const auto& note : exported->notes)
            pitches.push_back (note.pitch);
        std::sort (pitches.begin(), pitches.end());
        EXPECT_EQ (pitches, voiced[(size_t) i]) << "slot " << i;
    }
}

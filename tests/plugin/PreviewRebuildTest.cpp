/*
 * Drives a processor directly, without a host, and checks when its preview sequence is rebuilt and
 * what it then holds. Parameter changes merely mark the preview dirty until timerCallback runs,
 * while stripChanged and rebuildPreview act at once; the result is read through engine.current,
 * whose generation counts the rebuilds. Two further tests cover the shared chord library and its
 * handling of unusable documents.
 */
#include "engine/EventAssembly.h"
#include "plugin/VantorChordsProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct ChangeCounter : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
};

cb::StripSlot slot (int rootOffset, cb::Quality quality, double bars)
{
    cb::StripSlot s;
    s.chord.rootOffset = rootOffset;
    s.chord.quality = quality;
    s.lengthBars = bars;
    return s;
}

class PreviewRebuildTest : public ::testing::Test
{
protected:
    VantorChordsProcessor processor;
    ChangeCounter changes;

    void SetUp() override { processor.changeBroadcaster.addChangeListener (&changes); }
    // The listener is destroyed before the processor, being declared after it, so it must be
    // removed first or the broadcaster would keep a dangling pointer.
    void TearDown() override { processor.changeBroadcaster.removeChangeListener (&changes); }

    uint64_t generation() const { return processor.engine.current.load()->generation; }
    // Loads the pointer anew at each call; a reference kept across a rebuild would not follow to
    // the new sequence.
    const cb::PreviewEngine::Compiled& sequence() const { return *processor.engine.current.load(); }

    void setParameter (const char* id, float denormalised)
    {
        auto* p = processor.apvts.getParameter (id);
        // Hosts deal in values from 0 to 1, so the plain value is converted first.
        p->setValueNotifyingHost (p->convertTo0to1 (denormalised));
    }
};
} // namespace

TEST_F (PreviewRebuildTest, ConstructionBuildsAnEmptySequenceOfOneBeat)
{
    EXPECT_EQ (generation(), 1u);
    EXPECT_DOUBLE_EQ (sequence().length, 1.0);
    EXPECT_TRUE (sequence().loop);
    EXPECT_TRUE (sequence().events.empty());
    EXPECT_TRUE (processor.strip.slots.empty());
    EXPECT_EQ (processor.seed, 1u);
}

TEST_F (PreviewRebuildTest, ABurstOfParameterChangesGivesOneRebuildAndOneChangeMessage)
{
    const auto before = generation();
    setParameter ("mode", 2.0f);
    setParameter ("rate", 1.0f);
    setParameter ("gate", 0.5f);
    setParameter ("octave", -1.0f);
    EXPECT_TRUE (processor.paramsDirty.load());
    EXPECT_EQ (generation(), before) << "parameter changes alone do not rebuild";

    processor.timerCallback();
    // The flag is already cleared, so this second tick must not rebuild again.
    processor.timerCallback();
    // Change messages are asynchronous; this delivers a pending one now, without a running message
    // loop.
    processor.changeBroadcaster.dispatchPendingMessages();

    EXPECT_EQ (generation(), before + 1);
    EXPECT_EQ (changes.count, 1);
    EXPECT_FALSE (processor.paramsDirty.load());
}

TEST_F (PreviewRebuildTest, StripChangesRebuildAtOnceWithTheLoopLengthOfTheSlots)
{
    processor.strip.add (slot (0, cb::Quality::Major, 0.5));
    processor.strip.add (slot (5, cb::Quality::Major, 1.0));
    processor.strip.add (slot (7, cb::Quality::Major, 2.0));
    processor.stripChanged();
    processor.changeBroadcaster.dispatchPendingMessages();

    // Lengths are in beats, four to the bar: 0.5 + 1 + 2 = 3.5 bars, or 14 beats.
    EXPECT_DOUBLE_EQ (sequence().length, 14.0);
    EXPECT_FALSE (sequence().events.empty());
    EXPECT_EQ (changes.count, 1);
}

TEST_F (PreviewRebuildTest, SequenceHoldsTheNotesOfEventsFor)
{
    processor.strip.add (slot (0, cb::Quality::Major, 1.0));
    processor.seed = 77;
    setParameter ("humanize", 0.5f);
    processor.rebuildPreview();

    const auto expected = cb::eventsFor (processor.paramValues(), processor.strip, 77);
    // Each note becomes an on and an off event. Comparing with a separate eventsFor call uses the
    // same seed, 77.
    ASSERT_EQ (sequence().events.size(), expected.size() * 2);
    size_t ons = 0;
    for (const auto& e : sequence().events)
        ons += e.off ? 0 : 1;
    EXPECT_EQ (ons, expected.size());
}

TEST_F (PreviewRebuildTest, AnEmptyStripPlaysSilence)
{
    processor.engine.play();
    // No audio channels: the check concerns MIDI alone.
    juce::AudioBuffer<float> buffer (0, 48000);
    juce::MidiBuffer midi;
    for (int i = 0; i < 4; ++i)
        processor.processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_TRUE (processor.engine.isPlaying());
}

TEST (ProcessorLibrary, IsSharedAndLoadsTheEmbeddedDocument)
{
    const auto& library = VantorChordsProcessor::library();
    EXPECT_EQ (&library, &VantorChordsProcessor::library());
    EXPECT_EQ (library.entries.size(), 220u);
}

TEST (ProcessorLibrary, AMalformedDocumentGivesAnEmptyLibrary)
{
    // Empty text, cut-off JSON, an entry with just a numeric id, and an object without entries.
    for (const char* json : { "", "{", "[{\"id\": 3}]", "{}" })
    {
        SCOPED_TRACE (json);
        EXPECT_TRUE (VantorChordsProcessor::libraryFrom (json).entries.empty());
    }
}

#include "engine/Chord.h"
#include "engine/EventAssembly.h"
#include "engine/HarmonicMoves.h"
#include "engine/Voicing.h"
#include "plugin/SavedState.h"
#include "plugin/VantorChordsProcessor.h"
#include "support/ProcessorState.h"

#include <gtest/gtest.h>

using namespace testing_support;

// What the pads offer, saved with the project as an optional attribute that
// a save leaves out for In key, so that older projects and projects that
// never touched the switch keep their bytes.
namespace
{
void choose (VantorChordsProcessor& processor, cb::PadSource source)
{
    processor.padSources.setSource (source);
    processor.publishPads();
}
} // namespace

TEST (PadSourceState, TheSourceRoundTripsWithTheProjectByteForByte)
{
    for (const auto source : { cb::PadSource::next, cb::PadSource::colour })
    {
        VantorChordsProcessor processor;
        choose (processor, source);
        const auto first = save (processor);
        EXPECT_EQ (xmlOf (first)->getIntAttribute ("padSource"), static_cast<int> (source));

        VantorChordsProcessor again;
        load (again, first);
        EXPECT_EQ (again.padSources.source(), source);
        EXPECT_EQ (again.padSources.pads(), processor.padSources.pads()) << "the loaded source's pads are made";
        EXPECT_EQ (save (again), first);
    }
}

TEST (PadSourceState, AProjectThatNeverTouchedTheSwitchSavesAsBefore)
{
    VantorChordsProcessor processor;
    const auto saved = save (processor);
    EXPECT_FALSE (xmlOf (saved)->hasAttribute ("padSource"));

    // The same bytes as the document without any pad source at all.
    juce::MemoryBlock before;
    juce::AudioProcessor::copyXmlToBinary (
        *SavedState::document (processor.apvts.copyState(), processor.stateExchange.saved(), 0).createXml(), before);
    EXPECT_EQ (saved, before);

    // Back on In key after a visit to Colour: the attribute goes again.
    choose (processor, cb::PadSource::colour);
    choose (processor, cb::PadSource::inKey);
    EXPECT_EQ (save (processor), saved);
}

TEST (PadSourceState, AnOlderProjectOpensOnInKey)
{
    VantorChordsProcessor old;
    const auto saved = save (old);

    VantorChordsProcessor processor;
    choose (processor, cb::PadSource::next);
    load (processor, saved);
    EXPECT_EQ (processor.padSources.source(), cb::PadSource::inKey);
    EXPECT_EQ (processor.padSources.pads().size(), 14u);
    EXPECT_TRUE (processor.padSources.pads().front().reason.empty());
    EXPECT_EQ (save (processor), saved);
}

TEST (PadSourceState, UnreadableSourcesOpenOnInKey)
{
    const struct { const char* text; cb::PadSource source; } cases[] {
        { "1", cb::PadSource::next },    { "2", cb::PadSource::colour }, { "0", cb::PadSource::inKey },
        { "3", cb::PadSource::inKey },   { "-1", cb::PadSource::inKey }, { "99999999999", cb::PadSource::inKey },
        { "next", cb::PadSource::inKey }, { "", cb::PadSource::inKey },  { " 2", cb::PadSource::colour },
    };
    for (const auto& c : cases)
    {
        VantorChordsProcessor processor;
        choose (processor, cb::PadSource::next);
        load (processor, framed (juce::String ("<PARAMS seed=\"3\" padSource=\"") + c.text + "\"/>"));
        EXPECT_EQ (processor.padSources.source(), c.source) << c.text;

        // Whatever loads saves in the form it reads back as.
        const auto saved = save (processor);
        VantorChordsProcessor again;
        load (again, saved);
        EXPECT_EQ (save (again), saved) << c.text;
    }
}

TEST (PadSourceState, ColourPadsReachTheKeysWithoutAnEditor)
{
    VantorChordsProcessor processor;
    choose (processor, cb::PadSource::colour);
    const auto& pads = processor.padSources.pads();
    ASSERT_EQ (pads.size(), 14u);
    EXPECT_EQ (pads[0].pad.base, cb::colourChords (cb::Scale::Minor, 14)[0].chord); // the default key, A minor
    EXPECT_EQ (pads[0].reason, "from major");

    // The keys' table sounds the colour chords, voiced as the pads are.
    const auto* table = processor.keyChords.acquire();
    ASSERT_NE (table, nullptr);
    const auto values = processor.paramValues();
    for (size_t i = 0; i < pads.size(); ++i)
    {
        const auto notes = cb::voiceChord (cb::absoluteChord (pads[i].pad.chord, values.root), cb::voicingFor (values));
        const auto& keyed = table->pads[i];
        EXPECT_EQ (std::vector<int> (keyed.notes.begin(), keyed.notes.begin() + keyed.count), notes) << "pad " << i;
    }
}

// A library preview with voice leading on, heard through the processor's
// real processBlock: it plays the chords as the strip would.

#include "tests/ui/library/LibraryDrawerTestSupport.h"

#include "engine/EventAssembly.h"
#include "library/StripVoicing.h"
#include "plugin/PlaybackHarness.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace library_drawer_test;

namespace
{
constexpr int samplesPerBar = 96000; // 120 BPM at 48 kHz
constexpr int blockSize = 480;

/** The pitches started in each bar of a preview, counted from its first note. */
std::vector<std::vector<int>> previewedChords (testing_support::Host& host, int bars)
{
    std::vector<std::vector<int>> chords ((size_t) bars);
    std::optional<int> first;
    for (int start = 0; start < (bars + 1) * samplesPerBar; start += blockSize)
        for (const auto& w : host.block (blockSize))
            if (w.on)
            {
                const auto at = start + w.sample;
                first = first.value_or (at);
                const auto bar = (at - *first) / samplesPerBar;
                if (bar < bars)
                    chords[(size_t) bar].push_back (w.pitch);
            }
    for (auto& chord : chords)
        std::sort (chord.begin(), chord.end());
    return chords;
}
} // namespace

TEST (LibraryDrawerVoiceLeadingTest, APreviewSoundsTheChordsAsTheStripWouldVoiceThem)
{
    testing_support::Host host;
    auto& processor = host.processor;
    LibraryDrawer drawer { processor };
    drawer.setBounds (0, 0, 900, 416);

    // Golden Hour, I V vi IV: four triads of a bar each.
    const auto& entry = entryWithId ("pop-001");
    changeParameter (processor, "topline", 0.0f);
    changeParameter (processor, "complexity", 0.0f);
    const auto preview = [&]
    {
        MouseEvents (showOnly (drawer, entry)).click (previewButton);
        EXPECT_EQ (drawer.previewEntry, &entry);
        return previewedChords (host, 4);
    };
    const auto plain = preview();

    changeParameter (processor, "voiceLeading", 1.0f);
    const auto led = preview();

    const auto values = processor.paramValues();
    std::vector<std::vector<int>> voiced;
    for (const auto& slot : cb::voiceStrip (cb::toStrip (entry), values.root, entry.scale, values.complexity,
                                            cb::voicingFor (values)))
        voiced.push_back (slot.notes);
    EXPECT_EQ (led, voiced);
    EXPECT_EQ (led.front(), plain.front()) << "the first chord keeps the global inversion";
    EXPECT_NE (led, plain);
}

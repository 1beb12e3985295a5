#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"

#include <benchmark/benchmark.h>

namespace
{
/** Sixteen chords of mixed lengths, with a melody on some, in an editor
    whose clock has settled. */
struct FullStrip
{
    FullStrip()
    {
        for (int i = 0; i < 16; ++i)
        {
            cb::StripSlot slot;
            slot.chord.rootOffset = (i * 5) % 12;
            slot.chord.quality = i % 3 == 0 ? cb::Quality::Minor : cb::Quality::Major;
            slot.lengthBars = i % 4 == 0 ? 2.0 : (i % 4 == 1 ? 0.5 : 1.0);
            if (i % 2 == 0)
                slot.melody = { { 0, 0.0, 1.0, 100 }, { 4, 1.0, 1.0, 100 }, { 7, 2.0, 2.0, 100 } };
            processor.strip.add (slot);
        }
        processor.stripChanged();
        editor.changeListenerCallback (&processor.changeBroadcaster);
        for (auto i = 0; i < 120; ++i)
            editor.frameCallback (t += 1.0 / 60.0);
    }

    /** Software paint of the strip's area, as a window repaints it. */
    void paintStrip()
    {
        juce::Graphics g (image);
        g.reduceClipRegion (editor.strip.getBounds());
        editor.paintEntireComponent (g, true);
    }

    VantorChordsProcessor processor;
    VantorChordsEditor editor { processor };
    juce::Image image { juce::Image::RGB, 900, 560, true };
    double t = 0.0;
};

// A frame of the strip at rest: the tick finds nothing to move, so nothing is painted.
void BM_ChordStripFrameAtRest (benchmark::State& state)
{
    FullStrip f;
    int64_t repaints = 0;
    for (auto _ : state)
    {
        const auto moved = f.editor.strip.tickAnimations (1.0f / 60.0f);
        repaints += moved ? 1 : 0;
        if (moved)
            f.paintStrip();
    }
    state.counters["repaints"] = benchmark::Counter ((double) repaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_ChordStripFrameAtRest);

// A frame with all sixteen cards in motion: sliding, fading in and
// cross-fading their names and lengths (a library load or a key change while
// the strip plays), with one card selected, one hovered, one lifted and one
// playing; then the strip's area is painted in software.
void BM_ChordStripFrameAllMoving (benchmark::State& state)
{
    FullStrip f;
    auto& strip = f.editor.strip;
    for (auto _ : state)
    {
        for (auto& card : strip.cards())
        {
            card.x.value = card.x.target - 8.0f;
            card.appear.value = 0.5f;
            card.name.mix.value = card.lengthText.mix.value = 0.5f;
        }
        strip.cards()[1].selected.value = 0.5f;
        strip.cards()[2].hover.value = 0.5f;
        strip.cards()[3].lift.value = 0.5f;
        strip.cards()[4].playing.value = 0.5f;
        benchmark::DoNotOptimize (strip.tickAnimations (1.0f / 60.0f));
        f.paintStrip();
    }
}
BENCHMARK (BM_ChordStripFrameAllMoving);
} // namespace

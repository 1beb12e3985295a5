#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// Paints what a window would repaint after the frame: the given area of the
// editor, in software, into a 900 x 560 image.
void renderArea (VantorChordsEditor& editor, juce::Image& image, juce::Rectangle<int> area)
{
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    editor.paintEntireComponent (g, true);
}

// One frame of an editor at rest: the clock's tick and whatever it repaints
// (nothing, so nothing is rendered).
void BM_EditorFrameAtRest (benchmark::State& state)
{
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    juce::Image image (juce::Image::RGB, 900, 560, true);
    auto t = 0.0;
    for (auto i = 0; i < 120; ++i)
        editor.frameCallback (t += 1.0 / 60.0);

    int64_t repaints = 0;
    for (auto _ : state)
    {
        const auto repainted = editor.frameCallback (t += 1.0 / 60.0);
        repaints += repainted;
        if (repainted > 0)
            renderArea (editor, image, editor.getLocalBounds());
    }
    state.counters["repaints"] = benchmark::Counter ((double) repaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_EditorFrameAtRest);

// One frame while every animated widget of the editor moves: the wordmark,
// both boxes and the button ease out of a hover, the button's toggle flips
// and the host hint fades. Rendered either as the header (where they all
// live) or as the whole window.
void BM_EditorFrameMoving (benchmark::State& state)
{
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    juce::Image image (juce::Image::RGB, 900, 560, true);
    const auto area = state.range (0) == 0 ? editor.header.getBounds() : editor.getLocalBounds();
    auto& header = editor.header;
    auto t = 0.0;
    auto on = false;

    int64_t repaints = 0;
    for (auto _ : state)
    {
        header.wordmark.hover.value = 0.5f;
        header.keyBox.hoverAnim.value = 0.5f;
        header.scaleBox.hoverAnim.value = 0.5f;
        header.libraryButton.hoverAnim.value = 0.5f;
        header.libraryButton.setToggleState (on = ! on, juce::dontSendNotification);
        editor.hostHint.shown.value = 0.5f;

        repaints += editor.frameCallback (t += 1.0 / 60.0);
        renderArea (editor, image, area);
    }
    state.counters["repaints"] = benchmark::Counter ((double) repaints, benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_EditorFrameMoving)->Arg (0)->Arg (1)->ArgNames ({ "wholeWindow" });
} // namespace

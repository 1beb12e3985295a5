#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/library/LibraryDrawerOpening.h"
#include "ui/pads/PadGridPad.h"

#include <benchmark/benchmark.h>

#include <cstdint>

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

/** Set as the editor's cached image, sees every repaint that reaches the
    editor from its children, in the editor's coordinates: what a window's
    peer would collect (JUCE records nothing for a component without one). */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& target) : owner (target) {}

    void paint (juce::Graphics&) override {}
    void releaseResources() override {}

    bool invalidateAll() override
    {
        return invalidate (owner.getLocalBounds());
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        region.add (area);
        ++requests;
        return false; // nothing further up to tell
    }

    void clear()
    {
        region.clear();
        requests = 0;
    }

    juce::Component& owner;
    juce::RectangleList<int> region;
    int requests = 0;
};

/** An editor painted as its window paints it at a size: a frame ticks the
    clock, then renders in software only the region that asked to be
    repainted, into an image of the window's size. */
struct EditorWindow
{
    explicit EditorWindow (float editorScale)
    {
        editor.setEditorScale (editorScale);
        image = juce::Image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
        editor.setVisible (true); // as on the desktop: hidden components drop their repaints
        editor.setCachedComponentImage (recorder = new RepaintRecorder (editor));
        settle();
    }

    void settle()
    {
        for (auto i = 0; i < 120; ++i)
            editor.frameCallback (t += 1.0 / 60.0);
    }

    /** One display frame; returns the physical pixels repainted. */
    int64_t frame()
    {
        recorder->clear();
        frameRepaints += editor.frameCallback (t += 1.0 / 60.0);
        requests += recorder->requests;
        if (recorder->region.isEmpty())
            return 0;

        juce::Graphics g (image);
        g.reduceClipRegion (recorder->region);
        editor.paintEntireComponent (g, true);

        // The region is in the editor's own pixels, the content's scale applied.
        int64_t pixels = 0;
        for (const auto& r : recorder->region)
            pixels += (int64_t) r.getWidth() * r.getHeight();
        repaintedPixels += pixels;
        return pixels;
    }

    void report (benchmark::State& state) const
    {
        using benchmark::Counter;
        state.counters["repaints"] = Counter ((double) requests, Counter::kAvgIterations);
        state.counters["tickedRepaints"] = Counter ((double) frameRepaints, Counter::kAvgIterations);
        state.counters["repaintedPixels"] = Counter ((double) repaintedPixels, Counter::kAvgIterations);
    }

    VantorChordsProcessor processor;
    VantorChordsEditor editor { processor };
    juce::Image image;
    RepaintRecorder* recorder = nullptr; // owned by the editor
    double t = 0.0;
    int64_t requests = 0, frameRepaints = 0, repaintedPixels = 0;
};

float scaleArgument (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

// A frame of the settled editor at a display scale: nothing asks to be
// repainted, so nothing is rendered.
void BM_EditorFrameAtRestScaled (benchmark::State& state)
{
    EditorWindow window (scaleArgument (state));
    for (auto _ : state)
        benchmark::DoNotOptimize (window.frame());
    window.report (state);
}
BENCHMARK (BM_EditorFrameAtRestScaled)->Arg (100)->Arg (200)->ArgNames ({ "scalePercent" });

/** Every view of the editor halfway through a change: eight cards sliding
    and fading in with their names cross-fading, every pad cross-fading to
    the chords of another scale, the style panel switching from held chords
    to ARP, and the library drawer opening over them. */
struct EverythingMoving
{
    explicit EverythingMoving (EditorWindow& w) : window (w)
    {
        auto& processor = window.processor;
        for (int i = 0; i < 8; ++i)
        {
            cb::StripSlot slot;
            slot.chord.rootOffset = (i * 5) % 12;
            slot.chord.quality = i % 3 == 0 ? cb::Quality::Minor : cb::Quality::Major;
            processor.strip.add (slot);
        }
        processor.stripChanged();
        window.editor.changeListenerCallback (&processor.changeBroadcaster);

        setParameter ("scale", 1.0f);
        window.editor.pads.refresh (true);
        setParameter ("mode", 1.0f);
        window.editor.header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    }

    void setParameter (const juce::String& id, float normalised)
    {
        auto* parameter = window.processor.apvts.getParameter (id);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }

    /** Puts every animation back halfway, as if the changes were a few frames old. */
    void rewind()
    {
        auto& editor = window.editor;
        for (auto& card : editor.strip.cards())
        {
            card.x.value = card.x.target - 24.0f;
            card.appear.value = 0.5f;
            card.name.mix.value = 0.5f;
        }
        for (auto* pad : editor.pads.pads)
            pad->name.mix.value = pad->roman.mix.value = 0.5f;

        auto& style = editor.style;
        for (auto& record : style.managed)
        {
            record.alpha.value = 0.5f;
            record.x.value = record.x.target - (record.shown ? 16.0f : 0.0f);
        }
        style.heldHint.value = 0.5f;
        style.modeSwitch.indicator.value = 1.0f;
        for (auto& amount : style.modeSwitch.chosenAmounts)
            amount.value = 0.5f;

        editor.library.opening().amount().value = 0.5f;
    }

    EditorWindow& window;
};

// One frame with every view moving, painted as the window repaints it: the
// region that asked for a repaint, at a display scale.
void BM_EditorFrameEverythingMoving (benchmark::State& state)
{
    EditorWindow window (scaleArgument (state));
    EverythingMoving scene (window);
    window.settle();
    window.requests = window.frameRepaints = window.repaintedPixels = 0;

    for (auto _ : state)
    {
        scene.rewind();
        benchmark::DoNotOptimize (window.frame());
    }
    window.report (state);
}
BENCHMARK (BM_EditorFrameEverythingMoving)->Arg (100)->Arg (200)->ArgNames ({ "scalePercent" });

// The style panel alone switching from held chords to ARP, halfway, with
// the drawer closed: what a mode click repaints and costs.
void BM_EditorFrameStyleSwitching (benchmark::State& state)
{
    EditorWindow window (scaleArgument (state));
    auto* mode = window.processor.apvts.getParameter ("mode");
    mode->setValueNotifyingHost (1.0f);
    window.requests = window.frameRepaints = window.repaintedPixels = 0;

    auto& style = window.editor.style;
    for (auto _ : state)
    {
        for (auto& record : style.managed)
        {
            record.alpha.value = 0.5f;
            record.x.value = record.x.target - (record.shown ? 16.0f : 0.0f);
        }
        style.heldHint.value = 0.5f;
        style.modeSwitch.indicator.value = 1.0f;
        benchmark::DoNotOptimize (window.frame());
    }
    window.report (state);
}
BENCHMARK (BM_EditorFrameStyleSwitching)->Arg (100)->Arg (200)->ArgNames ({ "scalePercent" });
} // namespace

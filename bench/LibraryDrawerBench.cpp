#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/library/LibraryDrawer.h"
#include "ui/library/LibraryDrawerOpening.h"

#include <benchmark/benchmark.h>

namespace
{
// What a user types, one keystroke per iteration: a name, or a chord as it
// reads in the current key (the slowest search, every chord of every entry
// is named). Each keystroke changes the text and refilters the whole library.
void BM_LibraryRefilterPerKeystroke (benchmark::State& state)
{
    VantorChordsProcessor processor;
    LibraryDrawer drawer (processor);
    drawer.setBounds (0, 0, 900, 416);

    const juce::String typed = state.range (0) == 0 ? "golden hour" : "abmaj7";
    auto length = 0;
    for (auto _ : state)
    {
        length = length % typed.length() + 1;
        drawer.searchBox.setText (typed.substring (0, length), false);
        drawer.refilter (true);
        benchmark::DoNotOptimize (drawer.filtered.data());
    }
    state.counters["entries"] = (double) VantorChordsProcessor::library().entries.size();
}
BENCHMARK (BM_LibraryRefilterPerKeystroke)->Arg (0)->Arg (1)->ArgNames ({ "chordSearch" })->Unit (benchmark::kMicrosecond);

// The drawer's backdrop from a 900 x 560 snapshot of the editor: converted,
// shrunk to a quarter and blurred twice.
void BM_LibraryBackdrop (benchmark::State& state)
{
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    const auto snapshot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

    for (auto _ : state)
    {
        auto backdrop = LibraryDrawer::Opening::blurredBackdrop (snapshot);
        benchmark::DoNotOptimize (backdrop.getPixelData());
    }
    state.counters["width"] = snapshot.getWidth();
    state.counters["height"] = snapshot.getHeight();
}
BENCHMARK (BM_LibraryBackdrop)->Unit (benchmark::kMicrosecond);

// A click on LIBRARY as the editor handles it: the snapshot of the area the
// drawer covers (rendering the editor behind it), then the backdrop; and the
// click that closes it again.
void BM_LibraryOpenFromButton (benchmark::State& state)
{
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    auto& button = editor.header.libraryButton;

    for (auto _ : state)
    {
        button.setToggleState (true, juce::sendNotificationSync);
        benchmark::DoNotOptimize (editor.library.opening().backdrop().getPixelData());
        button.setToggleState (false, juce::sendNotificationSync);
    }
}
BENCHMARK (BM_LibraryOpenFromButton)->Unit (benchmark::kMicrosecond);
} // namespace

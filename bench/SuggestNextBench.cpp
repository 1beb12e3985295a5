#include "library/PadSourcePads.h"
#include "library/SuggestNext.h"
#include "plugin/VantorChordsProcessor.h"

#include <benchmark/benchmark.h>

namespace
{

// Counting the built-in library's transitions: what the first Next pads or
// the first suggest command pay once.
void BM_CorpusOfTheLibrary (benchmark::State& state)
{
    const auto& library = VantorChordsProcessor::library();
    for (auto _ : state)
        benchmark::DoNotOptimize (cb::corpusOf (library));
    state.SetItemsProcessed (state.iterations() * (int64_t) library.entries.size());
}
BENCHMARK (BM_CorpusOfTheLibrary)->Unit (benchmark::kMicrosecond);

// The Next pads after a strip of range(0) chords, as every strip edit makes
// them while the pads show Next.
void BM_NextPads (benchmark::State& state)
{
    const auto& corpus = VantorChordsProcessor::nextChordCorpus();
    const auto& entry = VantorChordsProcessor::library().entries[1]; // eight chords
    std::vector<cb::RelChord> chords (entry.chords.begin(), entry.chords.begin() + state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (cb::padsFor (cb::PadSource::next, entry.scale, 1, corpus, chords));
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_NextPads)->Arg (0)->Arg (1)->Arg (8)->Unit (benchmark::kMicrosecond);

} // namespace

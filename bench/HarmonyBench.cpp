#include "engine/Naming.h"
#include "engine/Palette.h"
#include "engine/Voicing.h"

#include <benchmark/benchmark.h>

namespace
{

// One palette per call, for each scale and complexity level.
void BM_BuildPalette (benchmark::State& state)
{
    const auto scale = static_cast<cb::Scale> (state.range (0));
    const auto level = static_cast<int> (state.range (1));

    for (auto _ : state)
        benchmark::DoNotOptimize (cb::buildPalette (scale, level));

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_BuildPalette)->ArgsProduct ({ benchmark::CreateDenseRange (0, 7, 1), benchmark::CreateDenseRange (0, 3, 1) });

// Every quality on every root per iteration; items = voiced chords.
void BM_VoiceChord (benchmark::State& state)
{
    cb::VoicingParams params;
    params.spread = static_cast<float> (state.range (0)) * 0.25f;
    params.inversion = 1;

    for (auto _ : state)
    {
        for (int q = 0; q < cb::numQualities; ++q)
            for (int root = 0; root < 12; ++root)
                benchmark::DoNotOptimize (cb::voiceChord ({ root, static_cast<cb::Quality> (q), -1 }, params));
    }

    state.SetItemsProcessed (state.iterations() * cb::numQualities * 12);
    state.SetLabel (cb::spreadLevelName (static_cast<int> (state.range (0))));
}
BENCHMARK (BM_VoiceChord)->DenseRange (0, 4, 1);

// The names of a whole palette, as the pad grid shows them.
void BM_PaletteNames (benchmark::State& state)
{
    const auto pads = cb::buildPalette (cb::Scale::Minor, 3);

    for (auto _ : state)
        for (const auto& pad : pads)
            benchmark::DoNotOptimize (cb::chordNameInKey (pad.chord, 9, cb::Scale::Minor));

    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (pads.size()));
}
BENCHMARK (BM_PaletteNames);

} // namespace

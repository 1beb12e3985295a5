/*
 * Moves a melody onto another chord by a shortest-path search over the notes in time order. Each
 * note gets a short list of allowed pitches, drawn from the strong or the elsewhere set according
 * to its beat. A forward pass finds the cheapest way to each pitch that keeps the direction of
 * every step, and a walk back from the best final pitch writes the result into a copy of the line.
 */
#include "engine/MelodyFit.h"

#include "engine/PitchClass.h"
#include "engine/Quality.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace cb
{

namespace
{
    constexpr int furthestMove = 4;               // semitones a note may move
    constexpr int lowestSemis = -36, highestSemis = 48; // what a saved slot holds
    constexpr double beatTolerance = 0.000001;

    int stepSign (int from, int to) { return (to > from) - (to < from); }

    /** The way to a candidate: notes moved, then how far the steps drifted. */
    struct Cost
    {
        // The maximum marks a candidate no path has reached, so any real cost compares lower and
        // replaces it.
        int moved = std::numeric_limits<int>::max();
        int drift = 0;

        bool reachable() const { return moved != std::numeric_limits<int>::max(); }
        bool operator< (const Cost& other) const
        {
            return moved != other.moved ? moved < other.moved : drift < other.drift;
        }
    };

    /** The allowed pitches near the note, lowest first. */
    std::vector<int> candidatesFor (int semis, const std::array<bool, 12>& allowed)
    {
        std::vector<int> pitches;
        // Both limits apply: 47 gives 43 to 48. A note far enough outside the slot range gets no
        // candidates, which makes the whole fit fail.
        for (int p = std::max (semis - furthestMove, lowestSemis); p <= std::min (semis + furthestMove, highestSemis); ++p)
            if (allowed[(size_t) mod12 (p)])
                pitches.push_back (p);
        return pitches;
    }
}

MelodyTones melodyTonesFor (const RelChord& chord, Scale scale)
{
    MelodyTones tones;
    for (const auto interval : qualityIntervals (chord.quality))
        tones.strong[(size_t) mod12 (chord.rootOffset + interval)] = true;
    if (chord.hasBass())
        tones.strong[(size_t) mod12 (chord.bassOffset)] = true;

    std::array<bool, 12> inScale {};
    for (const auto interval : scaleIntervals (scale))
        inScale[(size_t) mod12 (interval)] = true;

    // A chord tone outside the scale replaces the scale tones beside it.
    tones.elsewhere = tones.strong;
    for (int pc = 0; pc < 12; ++pc)
    {
        if (! inScale[(size_t) pc] || tones.strong[(size_t) pc])
            continue;

        const auto alteredBeside = [&] (int other)
        { return tones.strong[(size_t) mod12 (other)] && ! inScale[(size_t) mod12 (other)]; };
        // With chord tone 8 over a major scale, 7 and 9 drop out unless the chord holds them
        // itself.
        if (! alteredBeside (pc - 1) && ! alteredBeside (pc + 1))
            tones.elsewhere[(size_t) pc] = true;
    }
    return tones;
}

bool isStrongBeat (double startBeats)
{
    const auto halves = startBeats / 2.0;
    // Doubling turns the distance back into beats: start 3 gives 1.5 halves, a full beat away from
    // even, so it is not strong.
    return std::abs (halves - std::round (halves)) * 2.0 < beatTolerance;
}

std::vector<MelodyNote> fitMelody (const std::vector<MelodyNote>& line, const RelChord& chord, Scale scale)
{
    if (line.empty())
        return {};

    // The contour is a matter of time order; notes keep their stored order.
    std::vector<size_t> order (line.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    // Notes that start together keep their stored order, and the step between them counts as part
    // of the contour too.
    std::stable_sort (order.begin(), order.end(), [&] (size_t a, size_t b) { return line[a].start < line[b].start; });

    const auto tones = melodyTonesFor (chord, scale);
    std::vector<std::vector<int>> candidates;
    for (const auto index : order)
    {
        const auto& note = line[index];
        candidates.push_back (candidatesFor (note.semis, isStrongBeat (note.start) ? tones.strong : tones.elsewhere));
    }

    // The cheapest way to each candidate of each note that keeps every step's direction so far.
    std::vector<std::vector<Cost>> costs (order.size());
    std::vector<std::vector<int>> cameFrom (order.size());
    for (size_t k = 0; k < order.size(); ++k)
    {
        const auto original = line[order[k]].semis;
        costs[k].assign (candidates[k].size(), {});
        cameFrom[k].assign (candidates[k].size(), -1);

        for (size_t j = 0; j < candidates[k].size(); ++j)
        {
            const auto pitch = candidates[k][j];
            const auto moved = std::abs (pitch - original);
            if (k == 0)
            {
                costs[k][j] = { moved, 0 };
                continue;
            }

            const auto previousOriginal = line[order[k - 1]].semis;
            for (size_t i = 0; i < candidates[k - 1].size(); ++i)
            {
                const auto& before = costs[k - 1][i];
                const auto previous = candidates[k - 1][i];
                // Equal signs also mean that a repeated pitch must stay repeated.
                if (! before.reachable() || stepSign (previous, pitch) != stepSign (previousOriginal, original))
                    continue;

                // For an original step 0 to 4 fitted as 1 to 3, the two moves add 2 and the drift
                // adds 2.
                const Cost through { before.moved + moved,
                                     before.drift + std::abs ((pitch - previous) - (original - previousOriginal)) };
                // On a tie the earlier, lower predecessor stays.
                if (through < costs[k][j])
                {
                    costs[k][j] = through;
                    cameFrom[k][j] = (int) i;
                }
            }
        }
    }

    const auto& last = costs.back();
    const auto best = std::min_element (last.begin(), last.end());
    // A note without candidates anywhere in the line leaves the last costs empty or unreachable,
    // so this one test covers every failure.
    if (best == last.end() || ! best->reachable())
        return {};

    auto fitted = line;
    auto j = (int) std::distance (last.begin(), best);
    for (auto k = order.size(); k-- > 0;)
    {
        fitted[order[k]].semis = candidates[k][(size_t) j];
        // The first note's -1 lands in j only after its last use as an index.
        j = cameFrom[k][(size_t) j];
    }
    return fitted;
}

} // namespace cb

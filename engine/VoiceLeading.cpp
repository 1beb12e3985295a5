/*
 * Chooses inversions and octaves for a strip of chords so that the summed voice movement is
 * smallest. Each chord first gets a list of possible placings, then a forward pass keeps the
 * cheapest total for each placing, and a backward pass follows the stored predecessors to the
 * winners. Fixed chords have a single placing but still count in the totals, so their neighbours
 * lead into and out of them. No state outlives a call.
 */
#include "engine/VoiceLeading.h"

#include "engine/Quality.h"
#include "engine/Voicing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace cb
{

namespace
{
    // Marks a matching that cannot exist yet; it is carried along unchanged, with no distance
    // added.
    constexpr int unreachable = std::numeric_limits<int>::max() / 2;

    /** Each note of the larger chord goes to a note of the smaller one, in
        order and leaving none of the smaller unused; the cheapest total. */
    int matchedDistance (const std::vector<int>& smaller, const std::vector<int>& larger)
    {
        // best[i]: cheapest matching of the larger chord's notes so far whose
        // last note went to smaller[i], with smaller[0..i] all used.
        std::vector<int> best (smaller.size(), unreachable);
        // The lowest notes must pair up, since the order is kept and no note is skipped. Both
        // lists must be sorted and non-empty, the smaller one first.
        best[0] = std::abs (larger[0] - smaller[0]);

        for (size_t j = 1; j < larger.size(); ++j)
        {
            // Runs downwards because best[i - 1] must still hold the value for the previous larger
            // note. For {60, 64, 67} against {60, 64, 67, 70} the first three pair at no cost and
            // 70 joins 67, giving 3.
            for (size_t i = std::min (j, smaller.size() - 1) + 1; i-- > 0;)
            {
                const auto stay = best[i];
                const auto step = i > 0 ? best[i - 1] : unreachable;
                const auto before = std::min (stay, step);
                best[i] = before >= unreachable ? unreachable : before + std::abs (larger[j] - smaller[i]);
            }
        }
        return best.back();
    }

    std::vector<int> octaveBelow (std::vector<int> notes)
    {
        for (auto& n : notes)
            n -= 12;
        return notes;
    }

    // Works on its own copy of params and records the inversion as given, so -1 stays -1 in the
    // result.
    LedVoicing voicedAsUsual (const Chord& chord, VoicingParams params, int32_t inversion)
    {
        params.inversion = inversion;
        return { inversion, 0, voiceChord (chord, params) };
    }
}

int voiceMovement (std::vector<int> from, std::vector<int> to)
{
    if (from.empty() || to.empty())
        return 0;

    std::sort (from.begin(), from.end());
    std::sort (to.begin(), to.end());
    return from.size() <= to.size() ? matchedDistance (from, to) : matchedDistance (to, from);
}

int registerFloor (const VoicingParams& params)
{
    auto rootPosition = params;
    rootPosition.inversion = 0;

    int floor = std::numeric_limits<int>::max();
    for (int root = 0; root < 12; ++root)
        floor = std::min (floor, voiceChord ({ root, Quality::Major, -1 }, rootPosition).front());
    return floor;
}

std::vector<LedVoicing> leadCandidates (const Chord& chord, const VoicingParams& params, int floor)
{
    // Inversions past the chord's size repeat earlier ones.
    const auto inversions = (int32_t) qualityIntervals (chord.quality).size();
    // The lowered copies are not folded into the MIDI range again, so the limit may not drop below
    // 0 even when floor does.
    const auto lowest = std::max (0, floor);

    std::vector<LedVoicing> candidates;
    candidates.reserve ((size_t) inversions * 2);
    for (int32_t inversion = 0; inversion < inversions; ++inversion)
    {
        auto usual = voicedAsUsual (chord, params, inversion);
        const auto lowerFits = usual.notes.front() - 12 >= lowest;
        // Copied before usual is moved into the list, which would leave its notes unusable.
        auto lower = lowerFits ? octaveBelow (usual.notes) : std::vector<int>();
        candidates.push_back (std::move (usual));
        if (lowerFits)
            candidates.push_back ({ inversion, -1, std::move (lower) });
    }
    return candidates;
}

std::vector<LedVoicing> voiceChordSequence (const std::vector<Chord>& chords,
                                            const std::vector<std::optional<int32_t>>& fixedInversions,
                                            const VoicingParams& params)
{
    const auto floor = params.voiceLeading ? registerFloor (params) : 0;

    // The places each chord may take: one for a fixed chord.
    std::vector<std::vector<LedVoicing>> options;
    options.reserve (chords.size());
    for (size_t i = 0; i < chords.size(); ++i)
    {
        const auto fixed = i < fixedInversions.size() ? fixedInversions[i] : std::nullopt;
        if (fixed.has_value())
            options.push_back ({ voicedAsUsual (chords[i], params, *fixed) });
        else if (! params.voiceLeading || i == 0)
            options.push_back ({ voicedAsUsual (chords[i], params, params.inversion) });
        else
            options.push_back (leadCandidates (chords[i], params, floor));
    }

    // Cheapest total movement up to each option, and the option before it.
    std::vector<std::vector<int>> cost (options.size());
    std::vector<std::vector<size_t>> previous (options.size());
    for (size_t i = 0; i < options.size(); ++i)
    {
        // Only the first chord starts at 0; for later chords the maximum lets the first
        // predecessor tried set a real cost.
        cost[i].assign (options[i].size(), i == 0 ? 0 : std::numeric_limits<int>::max());
        previous[i].assign (options[i].size(), 0);
        if (i == 0)
            continue;

        for (size_t c = 0; c < options[i].size(); ++c)
            for (size_t p = 0; p < options[i - 1].size(); ++p)
            {
                // From C {48, 52, 55} to F in close voicing, root position {53, 57, 60} costs 15,
                // while the second inversion an octave down, {48, 53, 57}, costs 3 and wins.
                const auto total = cost[i - 1][p] + voiceMovement (options[i - 1][p].notes, options[i][c].notes);
                if (total < cost[i][c]) // strictly: the earlier, lower inversion wins a tie
                {
                    cost[i][c] = total;
                    previous[i][c] = p;
                }
            }
    }

    std::vector<LedVoicing> voiced (options.size());
    if (options.empty())
        return voiced;

    const auto& last = cost.back();
    // min_element returns the first minimum, so the order of the candidates settles ties here too.
    auto chosen = (size_t) (std::min_element (last.begin(), last.end()) - last.begin());
    for (size_t i = options.size(); i-- > 0;)
    {
        // Moving is fine because all costs are known by now and each chord's list is visited once.
        voiced[i] = std::move (options[i][chosen]);
        chosen = previous[i][chosen];
    }
    return voiced;
}

} // namespace cb

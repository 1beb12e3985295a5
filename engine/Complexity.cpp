#include "engine/Complexity.h"

#include "engine/PitchClass.h"
#include "engine/Quality.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <vector>

namespace cb
{

namespace
{
    struct ScaleView
    {
        const std::array<int, 7>& steps;
        int rootOffset;

        // Index in the scale of a pitch class (relative to the tonic), or -1.
        int indexOf (int pc) const
        {
            for (int i = 0; i < 7; ++i)
                if (steps[(std::size_t) i] == mod12 (pc))
                    return i;
            return -1;
        }

        // Whether an interval above the chord root lands on the scale.
        bool contains (int interval) const { return indexOf (rootOffset + interval) >= 0; }
    };

    bool has (const std::vector<int>& intervals, std::initializer_list<int> wanted)
    {
        for (const int w : wanted)
            if (std::find (intervals.begin(), intervals.end(), w) != intervals.end())
                return true;
        return false;
    }

    // A note a semitone (plus octaves) above an existing lower chord tone.
    bool clashes (const std::vector<int>& intervals, int c)
    {
        for (const int u : intervals)
            if (u < c && mod12 (c - u) == 1)
                return true;
        return false;
    }

    // The third stacked on the reference interval h: the diatonic third when
    // h's note is in the scale, else the first of h+3 / h+4 that fits.
    std::optional<int> chooseThird (const std::vector<int>& intervals, const ScaleView& scale, int h)
    {
        const int d = mod12 (scale.rootOffset + h);
        const int i = scale.indexOf (d);
        if (i >= 0)
        {
            const int t = mod12 (scale.steps[(std::size_t) ((i + 2) % 7)] - d);
            if ((t == 3 || t == 4) && ! clashes (intervals, h + t))
                return h + t;
            return std::nullopt;
        }

        for (const int c : { h + 3, h + 4 })
            if (scale.contains (c) && ! clashes (intervals, c))
                return c;

        return std::nullopt;
    }

    enum class StepResult { skipped, added, stopped };

    StepResult stackStep (int step, std::vector<int>& intervals, Quality& quality, const ScaleView& scale)
    {
        const int largest = *std::max_element (intervals.begin(), intervals.end());
        std::optional<int> c;

        if (step == 1)
        {
            if (has (intervals, { 9, 10, 11 }))
                return StepResult::skipped;

            const int fifth = has (intervals, { 6 }) ? 6 : has (intervals, { 8 }) ? 8 : 7;
            c = chooseThird (intervals, scale, fifth);

            // A minor chord off the tonic takes a minor seventh, never a major one
            // (a diminished triad keeps whatever its scale gives it).
            if (c && *c == 11 && has (intervals, { 3 }) && ! has (intervals, { 6 }) && scale.rootOffset != 0)
                c = 10;
        }
        else if (step == 2)
        {
            if (has (intervals, { 13, 14 }))
                return StepResult::skipped;

            c = chooseThird (intervals, scale, largest);
        }
        else
        {
            if (has (intervals, { 17, 18, 20, 21 }))
                return StepResult::skipped;

            if (has (intervals, { 3 }))
                c = chooseThird (intervals, scale, largest);          // the eleventh
            else if (scale.contains (21) && ! clashes (intervals, 21))
                c = 21;                                               // the thirteenth
        }

        if (! c)
            return StepResult::stopped;

        auto extended = intervals;
        extended.push_back (*c);
        const auto match = matchQuality (extended);
        if (! match)
            return StepResult::stopped;

        intervals = std::move (extended);
        quality = *match;
        return StepResult::added;
    }
}

RelChord applyComplexity (const RelChord& chord, Scale scale, int level)
{
    RelChord result = chord;
    if (level <= 0)
        return result;

    level = std::min (level, maxComplexity);

    const ScaleView view { scaleIntervals (scale), mod12 (chord.rootOffset) };

    if (chord.quality == Quality::Sus2 || chord.quality == Quality::SevenSus4)
        return result;

    if (chord.quality == Quality::Sus4)
    {
        if (view.contains (10))
            result.quality = Quality::SevenSus4;
        return result;
    }

    if (mod12 (chord.rootOffset) == 0 && chord.quality == Quality::Major && isMinorType (scale))
    {
        if (level >= 2 && view.indexOf (2) >= 0)
            result.quality = Quality::Add9;
        return result;
    }

    std::vector<int> intervals = qualityIntervals (chord.quality);
    Quality quality = chord.quality;  // an unknown value stays as it is unless extended

    for (int step = 1; step <= level; ++step)
        if (stackStep (step, intervals, quality, view) == StepResult::stopped)
            break;

    result.quality = quality;
    return result;
}

} // namespace cb

#include "engine/ChordSegmentation.h"

#include "engine/ChordDetection.h"
#include "engine/PitchClass.h"
#include "engine/Quality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace cb
{

namespace
{
    // Onsets closer than this are one attack (a strum, a sloppy chord).
    constexpr double attackSpread = 0.1;
    // What one more chord costs, against the cost of what a chord leaves
    // unexplained: a one-beat passing note costs less than a chord of its
    // own, a bar of another chord more.
    constexpr double chordCost = 3.0;
    constexpr double unexplainedCost = 4.0;
    // Per beat and chord tone that does not sound in a half bar where a
    // whole chord sounds (three pitch classes or more, held or broken): two
    // chords in a row are not one chord that holds both.
    constexpr double absentToneCost = 1.0;
    constexpr double absentFifthCost = 0.3;
    constexpr double cellBeats = 2.0;
    // The longest stretch, in attacks, that is named as one chord; a longer
    // chord is named in parts that are then joined.
    constexpr size_t maxAttacksPerChord = 64;

    struct CleanNote
    {
        double start, end;
        int pitch;
        double loudness;
    };

    double snapToBeat (double t)
    {
        const double beat = std::round (t);
        return std::abs (t - beat) < beatSnap ? beat : t;
    }

    std::vector<CleanNote> cleanNotes (const PlayedNotes& notes)
    {
        std::vector<CleanNote> clean;
        clean.reserve (notes.size());
        for (const auto& n : notes)
        {
            if (n.channel == drumChannel || n.pitch < 0 || n.pitch > 127)
                continue;
            if (! std::isfinite (n.start) || ! std::isfinite (n.length) || ! (n.length > 0.0))
                continue;

            const double start = snapToBeat (n.start);
            double end = snapToBeat (n.start + n.length);
            if (end <= start)
                end = start + n.length;
            const double loudness = 0.5 + 0.5 * std::clamp ((int) n.velocity, 1, 127) / 127.0;
            clean.push_back ({ start, end, (int) n.pitch, loudness });
        }
        std::sort (clean.begin(), clean.end(), [] (const CleanNote& a, const CleanNote& b) { return a.start < b.start; });
        return clean;
    }

    std::vector<double> attackTimes (const std::vector<CleanNote>& notes)
    {
        std::vector<double> attacks;
        for (const auto& n : notes)
            if (attacks.empty() || n.start - attacks.back() >= attackSpread)
                attacks.push_back (n.start);
        return attacks;
    }

    /** The time from one attack to the next. Its weights are scaled to add
        up to its duration, so that a broken chord weighs as much as the same
        chord held and a passing note under a full chord weighs little. */
    struct Stretch
    {
        PitchTable pitches {};
        double start = 0.0, duration = 0.0;
        int present = 0; // the pitch classes that count in this stretch alone
    };

    std::vector<Stretch> stretchesBetween (const std::vector<double>& bounds, const std::vector<CleanNote>& notes)
    {
        std::vector<Stretch> stretches (bounds.size() - 1);
        for (const auto& n : notes)
        {
            auto k = (size_t) (std::upper_bound (bounds.begin(), bounds.end(), n.start) - bounds.begin());
            k = k == 0 ? 0 : k - 1;
            for (; k + 1 < bounds.size() && bounds[k] < n.end; ++k)
            {
                const double overlap = std::min (n.end, bounds[k + 1]) - std::max (n.start, bounds[k]);
                if (overlap > 0.0)
                    stretches[k].pitches[(size_t) n.pitch] += overlap * n.loudness;
            }
        }

        for (size_t k = 0; k < stretches.size(); ++k)
        {
            auto& s = stretches[k];
            s.start = bounds[k];
            s.duration = bounds[k + 1] - bounds[k];
            double total = 0.0;
            for (const double w : s.pitches)
                total += w;
            if (total > 0.0)
                for (auto& w : s.pitches)
                    w *= s.duration / total;

            s.present = presentMask (pitchWeightsFrom (s.pitches).weight);
        }
        return stretches;
    }

    int pitchClassCount (int mask)
    {
        int count = 0;
        for (int pc = 0; pc < 12; ++pc)
            count += (mask >> pc) & 1;
        return count;
    }

    int chordTones (const Chord& chord)
    {
        int mask = 0;
        for (const int interval : qualityIntervals (chord.quality))
            mask |= 1 << mod12 (chord.root + interval);
        return mask;
    }

    // What naming stretches first..last as one chord costs.
    struct Named
    {
        std::optional<Chord> chord;
        double cost = 0.0;
    };

    Named nameStretches (const std::vector<Stretch>& stretches, size_t first, size_t last, const PitchTable& merged)
    {
        const auto fit = bestChordFit (pitchWeightsFrom (merged));
        Named named;
        if (! fit.has_value())
        {
            for (const double w : merged)
                named.cost += unexplainedCost * w;
            return named;
        }

        named.chord = fit->chord;
        named.cost = unexplainedCost * fit->unexplained;

        const int tones = chordTones (fit->chord);
        const int fifth = 1 << mod12 (fit->chord.root + 7);
        auto chargeAbsentTones = [&] (int cellPresent, double cellDuration)
        {
            if (pitchClassCount (cellPresent) < 3)
                return;
            const int absent = tones & ~cellPresent;
            for (int pc = 0; pc < 12; ++pc)
                if ((absent >> pc) & 1)
                    named.cost += cellDuration * ((1 << pc) == fifth ? absentFifthCost : absentToneCost);
        };

        double cell = std::floor (stretches[first].start / cellBeats);
        int cellPresent = 0;
        double cellDuration = 0.0;
        for (size_t k = first; k <= last; ++k)
        {
            const auto& s = stretches[k];
            const double sCell = std::floor (s.start / cellBeats);
            if (sCell != cell)
            {
                chargeAbsentTones (cellPresent, cellDuration);
                cell = sCell;
                cellPresent = 0;
                cellDuration = 0.0;
            }
            cellPresent |= s.present;
            cellDuration += s.duration;
        }
        chargeAbsentTones (cellPresent, cellDuration);
        return named;
    }
}

std::vector<DetectedChord> segmentChords (const PlayedNotes& input, double endBeats)
{
    const auto notes = cleanNotes (input);
    if (notes.empty())
        return {};

    auto bounds = attackTimes (notes);
    double end = std::isfinite (endBeats) ? endBeats : 0.0;
    for (const auto& n : notes)
        end = std::max (end, n.end);
    bounds.push_back (end);

    const auto stretches = stretchesBetween (bounds, notes);
    const size_t count = stretches.size();

    // Fewest-cost split of the attacks into chords: best[j] covers stretches 0..j-1.
    std::vector<double> best (count + 1, std::numeric_limits<double>::infinity());
    std::vector<size_t> from (count + 1, 0);
    std::vector<std::optional<Chord>> chordOf (count + 1);
    best[0] = 0.0;

    for (size_t j = 1; j <= count; ++j)
    {
        PitchTable merged {};
        const size_t first = j > maxAttacksPerChord ? j - maxAttacksPerChord : 0;
        for (size_t i = j; i-- > first;)
        {
            for (size_t p = 0; p < merged.size(); ++p)
                merged[p] += stretches[i].pitches[p];
            const auto named = nameStretches (stretches, i, j - 1, merged);
            const double cost = best[i] + named.cost + chordCost;
            if (cost < best[j])
            {
                best[j] = cost;
                from[j] = i;
                chordOf[j] = named.chord;
            }
        }
    }

    std::vector<DetectedChord> parts;
    for (size_t j = count; j > 0; j = from[j])
        if (chordOf[j].has_value())
            parts.push_back ({ bounds[from[j]], bounds[j] - bounds[from[j]], *chordOf[j] });
    std::reverse (parts.begin(), parts.end());

    // One chord per change: equal neighbours join, and a stretch that named
    // nothing belongs to the chord before it.
    std::vector<DetectedChord> chords;
    for (const auto& part : parts)
    {
        if (! chords.empty() && chords.back().chord == part.chord)
            continue;
        chords.push_back (part);
    }
    for (size_t i = 0; i < chords.size(); ++i)
        chords[i].length = (i + 1 < chords.size() ? chords[i + 1].start : end) - chords[i].start;
    return chords;
}

} // namespace cb

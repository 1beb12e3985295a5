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
    constexpr double passingCost = 1.0; // for notes too weak to count as chord tones
    // Per beat and chord tone that does not sound in a half bar where a
    // whole chord sounds (three pitch classes or more, held or broken): two
    // chords in a row are not one chord that holds both.
    constexpr double absentToneCost = 1.0;
    constexpr double absentFifthCost = 0.3;
    constexpr double cellBeats = 2.0;
    // Per beat of a block chord struck over another bass than the chord's:
    // the same notes over a new bass are a new chord (Cm11, then Ebmaj13),
    // while a walking bass under a held chord is not.
    constexpr double newBassCost = 2.0;
    constexpr int blockChordNotes = 3;
    // Per beat of a half bar whose lowest note the chord does not hold: a
    // broken chord's bass moving to a note outside it is a new chord.
    constexpr double foreignBassCost = 2.0;
    // The longest stretch, in attacks, that is named as one chord; a longer
    // chord is named in parts that are then joined.
    constexpr size_t maxAttacksPerChord = 64;

    // Where the notes leave the start of a chord open (a broken chord whose
    // first notes fit both chords), it goes to the beat, then to the half bar.
    constexpr double offBeatCost = 1.0;
    constexpr double offHalfBarCost = 0.3;

    double startCost (double start, bool first)
    {
        if (first)
            return 0.0;
        if (std::abs (start - std::round (start)) > 1.0e-9)
            return offBeatCost;
        return std::fmod (std::round (start), 2.0) != 0.0 ? offHalfBarCost : 0.0;
    }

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

    /** The time from one attack to the next. Its pitch-class weights are
        scaled so that its strongest pitch class weighs its duration: a
        broken chord weighs as much as the same chord held, and a doubled
        note no more than a single one. */
    struct Stretch
    {
        PitchTable pitches {};             // time x loudness, for the bass
        std::array<double, 12> classes {}; // scaled weights, for the chord
        double start = 0.0, duration = 0.0;
        int present = 0;     // the pitch classes that count in this stretch alone
        int bass = -1;       // pitch class of its own bass
        int lowest = -1;     // its own bass as a pitch
        int attacks = 0;     // notes struck at its start
    };

    std::vector<Stretch> stretchesBetween (const std::vector<double>& bounds, const std::vector<CleanNote>& notes)
    {
        std::vector<Stretch> stretches (bounds.size() - 1);
        for (const auto& n : notes)
        {
            auto k = (size_t) (std::upper_bound (bounds.begin(), bounds.end(), n.start) - bounds.begin());
            k = k == 0 ? 0 : k - 1;
            if (k < stretches.size())
                ++stretches[k].attacks;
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
            // A pitch class sounds as loud as its loudest octave, and the
            // loudest pitch class weighs the stretch's duration.
            for (size_t p = 0; p < s.pitches.size(); ++p)
                s.classes[p % 12] = std::max (s.classes[p % 12], s.pitches[p]);
            const double strongest = *std::max_element (s.classes.begin(), s.classes.end());
            if (strongest > 0.0)
                for (auto& w : s.classes)
                    w *= s.duration / strongest;
            const auto weights = pitchWeightsFrom (s.pitches);
            s.present = presentMask (s.classes);
            s.lowest = weights.lowestPitch;
            s.bass = weights.lowestPitch < 0 ? -1 : mod12 (weights.lowestPitch);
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

    Named nameStretches (const std::vector<Stretch>& stretches, size_t first, size_t last,
                         const PitchTable& mergedPitches, const std::array<double, 12>& mergedClasses)
    {
        auto weights = pitchWeightsFrom (mergedPitches);
        weights.weight = mergedClasses;
        const auto fit = bestChordFit (weights);
        Named named;
        if (! fit.has_value())
        {
            for (const double w : mergedClasses)
                named.cost += unexplainedCost * w;
            return named;
        }

        named.chord = fit->chord;
        named.cost = unexplainedCost * fit->unexplainedCounting
                   + passingCost * (fit->unexplained - fit->unexplainedCounting);

        const int tones = chordTones (fit->chord);
        const int bass = fit->chord.hasBass() ? fit->chord.bass : fit->chord.root;
        for (size_t k = first; k <= last; ++k)
            if (stretches[k].attacks >= blockChordNotes && stretches[k].bass >= 0 && stretches[k].bass != bass)
                named.cost += newBassCost * stretches[k].duration;

        const int fifth = 1 << mod12 (fit->chord.root + 7);
        auto chargeAbsentTones = [&] (int cellPresent, double cellDuration, int cellLowest)
        {
            if (cellLowest >= 0 && ((tones >> mod12 (cellLowest)) & 1) == 0 && mod12 (cellLowest) != bass)
                named.cost += foreignBassCost * cellDuration;
            if (pitchClassCount (cellPresent) < 3)
                return;
            const int absent = tones & ~cellPresent;
            for (int pc = 0; pc < 12; ++pc)
                if ((absent >> pc) & 1)
                    named.cost += cellDuration * ((1 << pc) == fifth ? absentFifthCost : absentToneCost);
        };

        double cell = std::floor (stretches[first].start / cellBeats);
        int cellPresent = 0, cellLowest = -1;
        double cellDuration = 0.0;
        for (size_t k = first; k <= last; ++k)
        {
            const auto& s = stretches[k];
            const double sCell = std::floor (s.start / cellBeats);
            if (sCell != cell)
            {
                chargeAbsentTones (cellPresent, cellDuration, cellLowest);
                cell = sCell;
                cellPresent = 0;
                cellLowest = -1;
                cellDuration = 0.0;
            }
            cellPresent |= s.present;
            if (s.lowest >= 0 && (cellLowest < 0 || s.lowest < cellLowest))
                cellLowest = s.lowest;
            cellDuration += s.duration;
        }
        chargeAbsentTones (cellPresent, cellDuration, cellLowest);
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
        PitchTable mergedPitches {};
        std::array<double, 12> mergedClasses {};
        const size_t first = j > maxAttacksPerChord ? j - maxAttacksPerChord : 0;
        for (size_t i = j; i-- > first;)
        {
            for (size_t p = 0; p < mergedPitches.size(); ++p)
                mergedPitches[p] += stretches[i].pitches[p];
            for (size_t pc = 0; pc < 12; ++pc)
                mergedClasses[pc] += stretches[i].classes[pc];
            const auto named = nameStretches (stretches, i, j - 1, mergedPitches, mergedClasses);
            const double cost = best[i] + named.cost + chordCost + startCost (bounds[i], i == 0);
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

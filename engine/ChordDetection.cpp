/*
 * Finds the chord that a set of weighted pitches most resembles. Notes are summed into a table by
 * pitch, which is folded into twelve pitch-class weights plus a bass. Each quality is then tried
 * on each sounding root, every reading gets a cost, and the cheapest wins, with fixed rules for
 * ties. Too little sound yields no chord. The one thing kept between calls is a constant table of
 * chord shapes.
 */
#include "engine/ChordDetection.h"

#include "engine/PitchClass.h"
#include "engine/Quality.h"

#include <algorithm>
#include <cmath>

namespace cb
{

namespace
{
    // What a sounding tone outside the chord costs, per unit of its share of
    // what sounds, and what a chord tone that does not sound costs.
    constexpr double extraCost = 2.0;
    constexpr double missingCost = 0.5;
    // A chord keeps its character without the fifth: Cmaj7 lacking its G costs 0.15, lacking its E
    // 0.5.
    constexpr double missingFifthCost = 0.15;
    // A slash bass outside the chord is a little worse than one inside it, so
    // Em7/D reads as that, not as Em/D.
    constexpr double foreignBassCost = 0.1;
    constexpr double tieTolerance = 1.0e-9;

    struct QualityShape
    {
        Quality quality;
        int mask = 0;      // pitch classes above the root
        int extensionMask = 0; // those only held as a ninth, eleventh or thirteenth
        int toneCount = 0;
        bool hasFifth = false;
    };

    // Built from the quality table on the first call, which allocates; later calls return the same
    // vector. An interval of 14 sets bit 2 in both masks, so a ninth counts as a tone and is also
    // known to be an extension.
    const std::vector<QualityShape>& shapes()
    {
        static const std::vector<QualityShape> table = []
        {
            std::vector<QualityShape> t;
            for (const auto& row : qualityTable())
            {
                QualityShape s { row.quality };
                for (const int interval : row.intervals)
                    s.mask |= 1 << mod12 (interval);
                for (const int interval : row.intervals)
                    if (interval > 11)
                        s.extensionMask |= 1 << mod12 (interval);
                s.toneCount = (int) row.intervals.size();
                s.hasFifth = (s.mask & (1 << 7)) != 0;
                t.push_back (s);
            }
            return t;
        }();
        return table;
    }

    // Rotates a 12-bit mask up by root, which must be 0..11. A major triad, bits 0, 4 and 7, at
    // root 7 becomes bits 7, 11 and 2: G, B and D.
    int rotateToRoot (int mask, int root)
    {
        const int full = (mask << 12) | mask;
        return (full >> (12 - root)) & 0xfff;
    }

    struct Candidate
    {
        ChordFit fit;
        bool rootIsLowest = false;
        int toneCount = 0;
    };

    // Whether a is the better reading: lower badness, then the tie rules.
    bool better (const Candidate& a, const Candidate& b)
    {
        // Costs are sums of doubles, so equal readings can differ by rounding; without the
        // tolerance that noise would bypass the tie rules below.
        if (std::abs (a.fit.badness - b.fit.badness) > tieTolerance)
            return a.fit.badness < b.fit.badness;
        if (a.rootIsLowest != b.rootIsLowest)
            return a.rootIsLowest;
        if (a.toneCount != b.toneCount)
            return a.toneCount < b.toneCount;
        if (a.fit.chord.quality != b.fit.chord.quality)
            return (int) a.fit.chord.quality < (int) b.fit.chord.quality;
        return a.fit.chord.root < b.fit.chord.root;
    }
}

int presentMask (const std::array<double, 12>& weight)
{
    const double strongest = *std::max_element (weight.begin(), weight.end());
    // In silence the threshold would be zero and every class would pass it.
    if (! (strongest > 0.0))
        return 0;

    int mask = 0;
    for (int pc = 0; pc < 12; ++pc)
        if (weight[(size_t) pc] >= presentShare * strongest)
            mask |= 1 << pc;
    return mask;
}

std::optional<ChordFit> bestChordFit (const PitchWeights& pitches)
{
    // The bass sounds, however little it weighs.
    const int present = presentMask (pitches.weight) | (pitches.lowestPitch >= 0 ? 1 << mod12 (pitches.lowestPitch) : 0);
    int presentCount = 0;
    double presentWeight = 0.0;
    for (int pc = 0; pc < 12; ++pc)
    {
        if ((present >> pc) & 1)
        {
            ++presentCount;
            presentWeight += pitches.weight[(size_t) pc];
        }
    }
    // All-zero weights leave at most the bass present, so they also end here, before presentWeight
    // is used as a divisor.
    if (presentCount < 2 || pitches.lowestPitch < 0)
        return std::nullopt;

    const int bass = mod12 (pitches.lowestPitch);
    std::optional<Candidate> best;

    for (int root = 0; root < 12; ++root)
    {
        // The root itself has to sound, so rootless voicings are read from another root.
        if (((present >> root) & 1) == 0)
            continue;

        for (const auto& shape : shapes())
        {
            int tones = rotateToRoot (shape.mask, root);
            // A bass standing alone below the chord is not its added tone.
            const bool bassOnlyExtends = pitches.bassAlone && bass != root
                                      && ((rotateToRoot (shape.extensionMask, root) >> bass) & 1);
            // With a lone D under C, E, G and B, Cmaj9 loses its D here and costs 0.5 + 0.1, so
            // Cmaj7/D wins at 0.1.
            if (bassOnlyExtends)
                tones &= ~(1 << bass);
            // The bass is written after the slash if need be, so it is never charged as an extra
            // tone.
            const int explained = tones | (1 << bass);

            Candidate c;
            c.fit.chord = { root, shape.quality, bass == root ? -1 : bass };
            c.rootIsLowest = bass == root;
            c.toneCount = shape.toneCount;

            double extraShare = 0.0;
            for (int pc = 0; pc < 12; ++pc)
            {
                if ((explained >> pc) & 1)
                    continue;
                // Counts faint classes too, while the cost and unexplainedCounting take only those
                // that are present.
                c.fit.unexplained += pitches.weight[(size_t) pc];
                if ((present >> pc) & 1)
                {
                    extraShare += pitches.weight[(size_t) pc] / presentWeight;
                    c.fit.unexplainedCounting += pitches.weight[(size_t) pc];
                }
            }

            double missing = 0.0;
            for (int interval = 0; interval < 12; ++interval)
            {
                const int pc = mod12 (root + interval);
                if (((shape.mask >> interval) & 1) == 0)
                    continue;
                // A bass barred from being the extension leaves that tone missing, although its
                // class sounds.
                if (((present >> pc) & 1) != 0 && ! (bassOnlyExtends && pc == bass))
                    continue;
                ++c.fit.missingTones;
                missing += interval == 7 ? missingFifthCost : missingCost;
            }

            // For equal C, E and G over C, C major costs 0. E minor over C lacks only its fifth,
            // 0.15, and has a foreign bass, 0.1, so it costs 0.25.
            c.fit.badness = extraCost * extraShare + missing + (((tones >> bass) & 1) ? 0.0 : foreignBassCost);

            if (! best.has_value() || better (c, *best))
                best = c;
        }
    }

    return best->fit;
}

PitchWeights pitchWeightsFrom (const PitchTable& pitches)
{
    PitchWeights p;
    double strongest = 0.0;
    for (int pitch = 0; pitch < 128; ++pitch)
    {
        p.weight[(size_t) mod12 (pitch)] += pitches[(size_t) pitch];
        strongest = std::max (strongest, pitches[(size_t) pitch]);
    }
    if (! (strongest > 0.0))
        return p;

    // Both thresholds here are relative to the strongest single pitch, not to the folded class
    // weights that presentMask compares.
    const double enough = presentShare * strongest;
    for (int pitch = 0; pitch < 128 && p.lowestPitch < 0; ++pitch)
        if (pitches[(size_t) pitch] >= bassShare * strongest)
            p.lowestPitch = pitch;

    if (p.lowestPitch >= 0)
    {
        p.bassAlone = true;
        // Looks for the bass's class in higher octaves: for a bass of 36, a strong enough 48 or 60
        // means it is doubled and may count as an added tone.
        for (int pitch = p.lowestPitch + 12; pitch < 128; pitch += 12)
            if (pitches[(size_t) pitch] >= enough)
                p.bassAlone = false;
    }
    return p;
}

PitchWeights pitchWeightsOf (const std::vector<SoundingNote>& notes)
{
    PitchTable table {};
    // The range check keeps the table index valid; repeated notes on one pitch add up.
    for (const auto& n : notes)
        if (n.pitch >= 0 && n.pitch <= 127 && n.weight > 0.0)
            table[(size_t) n.pitch] += n.weight;
    return pitchWeightsFrom (table);
}

std::optional<Chord> detectChord (const std::vector<SoundingNote>& notes)
{
    const auto fit = bestChordFit (pitchWeightsOf (notes));
    if (! fit.has_value())
        return std::nullopt;
    return fit->chord;
}

} // namespace cb

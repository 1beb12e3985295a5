/*
 * Finds the key that best explains a list of timed chords and rewrites chords relative to a key.
 * detectKey weighs the twelve pitch classes by how long they sound, then scores each tonic in each
 * scale by the share of that sound inside the scale, plus evidence that the chords treat the tonic
 * as home. chordInKey turns a chord into offsets from the tonic, and chordNameIn names it from
 * those.
 */
#include "engine/KeyDetection.h"

#include "engine/ChordNumeral.h"
#include "engine/Naming.h"
#include "engine/PitchClass.h"
#include "engine/Quality.h"

#include <array>

namespace cb
{

namespace
{
    // Evidence for the tonic, added to the share of what sounds in the scale.
    constexpr double firstChordOnTonic = 0.2;
    // Relative keys such as C major and A minor hold the same notes and have the same rarity, so
    // only these weights separate them. Together they add at most 0.85, against at most 1 for the
    // share in the scale.
    constexpr double lastChordOnTonic = 0.2;
    constexpr double timeOnTonic = 0.15;
    constexpr double bassOnTonic = 0.1;
    constexpr double tonicThirdFits = 0.2;

    // Preference among scales that fit equally well: the common keys first.
    double rarity (Scale scale)
    {
        switch (scale)
        {
            case Scale::Major:
            case Scale::Minor:         return 0.0;
            case Scale::HarmonicMinor: return 0.02;
            case Scale::Dorian:
            case Scale::Mixolydian:    return 0.03;
            case Scale::Lydian:
            case Scale::Phrygian:      return 0.06;
            case Scale::MelodicMinor:
            default:                   return 0.08;
        }
    }

    int toneMask (const Chord& chord)
    {
        // A slash bass that is already a chord tone sets the same bit, so it is not weighed twice.
        int mask = chord.hasBass() ? 1 << mod12 (chord.bass) : 0;
        for (const int interval : qualityIntervals (chord.quality))
            mask |= 1 << mod12 (chord.root + interval);
        return mask;
    }

    bool hasInterval (Quality quality, int interval)
    {
        for (const int i : qualityIntervals (quality))
            if (i == interval)
                return true;
        return false;
    }

    double keyScore (const std::vector<DetectedChord>& chords, const std::array<double, 12>& profile,
                     double total, int tonic, Scale scale)
    {
        const auto& steps = scaleIntervals (scale);
        int scaleMask = 0;
        for (const int step : steps)
            scaleMask |= 1 << mod12 (tonic + step);

        double inScale = 0.0;
        for (int pc = 0; pc < 12; ++pc)
            if ((scaleMask >> pc) & 1)
                inScale += profile[(size_t) pc];

        const int third = steps[2]; // 3 or 4 above the tonic
        double duration = 0.0, onTonic = 0.0, bassTonic = 0.0, thirdFits = 0.0;
        for (const auto& c : chords)
        {
            duration += c.length;
            const int bass = c.chord.hasBass() ? c.chord.bass : c.chord.root;
            if (mod12 (bass) == tonic)
                bassTonic += c.length;
            if (c.chord.root != tonic)
                continue;
            onTonic += c.length;
            if (hasInterval (c.chord.quality, third))
                thirdFits += c.length;
        }

        // C F G C as major triads of equal length scores 1.0 + 0.2 + 0.2 + 0.075 + 0.05 + 0.2 =
        // 1.725 in C major, and 1.0 in A minor, which has no chord on its tonic.
        double score = inScale / total - rarity (scale);
        if (chords.front().chord.root == tonic)
            score += firstChordOnTonic;
        if (chords.back().chord.root == tonic)
            score += lastChordOnTonic;
        if (duration > 0.0)
            score += timeOnTonic * onTonic / duration + bassOnTonic * bassTonic / duration;
        // The share is taken within the time on the tonic, so even a short tonic chord with the
        // right third earns the full 0.2.
        if (onTonic > 0.0)
            score += tonicThirdFits * thirdFits / onTonic;
        return score;
    }
}

MusicalKey detectKey (const std::vector<DetectedChord>& chords)
{
    std::array<double, 12> profile {};
    double total = 0.0;
    for (const auto& c : chords)
    {
        const int mask = toneMask (c.chord);
        const double length = c.length > 0.0 ? c.length : 0.0;
        for (int pc = 0; pc < 12; ++pc)
            if ((mask >> pc) & 1)
            {
                profile[(size_t) pc] += length;
                total += length;
            }
    }
    // keyScore relies on this check: it reads the first and last chord and divides by total.
    if (chords.empty() || ! (total > 0.0))
        return {};

    MusicalKey best;
    double bestScore = -1.0e9;
    for (int s = 0; s < numScales; ++s)
        for (int tonic = 0; tonic < 12; ++tonic)
        {
            const double score = keyScore (chords, profile, total, tonic, static_cast<Scale> (s));
            // The margin keeps rounding noise from deciding. On a tie the earlier candidate stays,
            // in the order of the Scale values and then of tonics from 0 up.
            if (score > bestScore + 1.0e-9)
            {
                bestScore = score;
                best = { tonic, static_cast<Scale> (s) };
            }
        }
    return best;
}

RelChord chordInKey (const Chord& chord, const MusicalKey& key)
{
    RelChord rel;
    rel.rootOffset = mod12 (chord.root - key.tonic);
    rel.quality = chord.quality;
    // Real offsets lie in 0 to 11, so -1 can stand for no slash bass. A C bass (0) in the key of D
    // (2) gives -2, which wraps to 10.
    rel.bassOffset = chord.hasBass() ? mod12 (chord.bass - key.tonic) : -1;
    rel.roman = numeralFor (rel.rootOffset, rel.quality, key.scale);
    return rel;
}

std::string chordNameIn (const Chord& chord, const MusicalKey& key)
{
    return chordNameInKey (chordInKey (chord, key), key.tonic, key.scale);
}

} // namespace cb

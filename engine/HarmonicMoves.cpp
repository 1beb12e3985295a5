/*
 * Works out which chords can follow or colour a chord or a key, from the intervals of qualities
 * and the triads of scales. Extended qualities are reduced to a ChordKind and roots to 0 to 11
 * semitones above the tonic, so that chords can be compared with the scale's own triads. Those
 * triads sit in a table built on first use, which the lookups for resolutions, borrowed chords and
 * secondary dominants share. colourChords ends the chain: it gathers candidates in order of
 * preference and filters them against the key.
 */
#include "engine/HarmonicMoves.h"

#include "engine/ChordNumeral.h"
#include "engine/PitchClass.h"
#include "engine/ScaleTriad.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cb
{

namespace
{
    // A dominant seventh on a root whose major triad is in the scale.
    constexpr int32_t dominantApart = 6;

    bool hasInterval (Quality quality, int interval)
    {
        const auto& intervals = qualityIntervals (quality);
        return std::find (intervals.begin(), intervals.end(), interval) != intervals.end();
    }

    bool inScale (int pitch, Scale scale)
    {
        const auto& steps = scaleIntervals (scale);
        return std::find (steps.begin(), steps.end(), mod12 (pitch)) != steps.end();
    }

    std::vector<RelChord> buildTriads (Scale scale)
    {
        std::vector<RelChord> triads;
        for (std::size_t i = 0; i < 7; ++i)
        {
            const auto triad = scaleTriad (scale, i);
            triads.push_back (writtenChord (triad.root, triad.quality, scale));
        }
        return triads;
    }

    // Built once per scale; any value outside the eight reads as Major, as everywhere.
    const std::vector<RelChord>& triadsOf (Scale scale)
    {
        // The static is initialised once, even when several threads call. buildTriads runs inside
        // that initialisation, so it must not call anything that reaches triadsOf again.
        static const auto table = []
        {
            std::array<std::vector<RelChord>, numScales> triads;
            for (int i = 0; i < numScales; ++i)
                triads[(size_t) i] = buildTriads (static_cast<Scale> (i));
            return triads;
        }();
        const auto index = static_cast<int> (scale);
        return table[(size_t) (index >= 0 && index < numScales ? index : 0)];
    }

    std::optional<RelChord> diatonicTriadOn (int rootOffset, Scale scale)
    {
        for (const auto& triad : triadsOf (scale))
            if (triad.rootOffset == mod12 (rootOffset))
                return triad;
        return std::nullopt;
    }

    // The scale's major or minor triad on the root: a chord something can resolve to.
    std::optional<RelChord> restingTriadOn (int rootOffset, Scale scale)
    {
        // Diminished and augmented triads are turned away here, so the vii° of a major key does
        // not become the target of a resolution or of a secondary dominant.
        const auto triad = diatonicTriadOn (rootOffset, scale);
        if (! triad.has_value() || (triad->quality != Quality::Major && triad->quality != Quality::Minor))
            return std::nullopt;
        return triad;
    }

    std::string plainNumeral (const RelChord& chord, Scale scale)
    {
        return numeralFor (chord.rootOffset, kindQuality (chordKind (chord.quality)), scale);
    }

    Suggestion offer (int rootOffset, Quality quality, Scale scale, std::string reason)
    {
        return { writtenChord (rootOffset, quality, scale), std::move (reason) };
    }

    // Targets of secondary chords, the most used first.
    const std::array<int, 11>& secondaryTargets (Scale scale)
    {
        // Offset 0 is in neither list, so the tonic's own dominant is not offered as a secondary
        // one.
        static constexpr std::array<int, 11> major { 7, 9, 2, 5, 4, 8, 10, 3, 1, 6, 11 };
        static constexpr std::array<int, 11> minor { 5, 7, 8, 10, 3, 2, 9, 4, 1, 6, 11 };
        return isMinorType (scale) ? minor : major;
    }
}

// The third decides first, and an altered fifth counts only when the perfect fifth is absent: 3
// and 6 without 7 is diminished, while 3, 6 and 7 together stay minor. A second or fourth makes a
// suspension only when there is no third. A quality with none of these reads as major.
ChordKind chordKind (Quality quality)
{
    if (hasInterval (quality, 4))
        return hasInterval (quality, 8) && ! hasInterval (quality, 7) ? ChordKind::augmented : ChordKind::major;
    if (hasInterval (quality, 3))
        return hasInterval (quality, 6) && ! hasInterval (quality, 7) ? ChordKind::diminished : ChordKind::minor;
    if (hasInterval (quality, 2))
        return ChordKind::sus2;
    if (hasInterval (quality, 5))
        return ChordKind::sus4;
    return ChordKind::major;
}

Quality kindQuality (ChordKind kind)
{
    switch (kind)
    {
        case ChordKind::minor:      return Quality::Minor;
        case ChordKind::diminished: return Quality::Diminished;
        case ChordKind::augmented:  return Quality::Augmented;
        case ChordKind::sus2:       return Quality::Sus2;
        case ChordKind::sus4:       return Quality::Sus4;
        case ChordKind::major:
        default:                    return Quality::Major;
    }
}

bool isDominantSeventh (Quality quality)
{
    return hasInterval (quality, 4) && hasInterval (quality, 10);
}

RelChord writtenChord (int rootOffset, Quality quality, Scale scale)
{
    RelChord chord;
    chord.rootOffset = mod12 (rootOffset);
    chord.quality = quality;
    chord.roman = numeralFor (chord.rootOffset, quality, scale);
    return chord;
}

std::vector<RelChord> diatonicTriads (Scale scale)
{
    return triadsOf (scale);
}

bool isDiatonic (int rootOffset, ChordKind kind, Scale scale)
{
    const auto triad = diatonicTriadOn (rootOffset, scale);
    return triad.has_value() && chordKind (triad->quality) == kind;
}

OfferKey offerKeyOf (const RelChord& chord, Scale scale)
{
    const auto root = mod12 (chord.rootOffset);
    const auto kind = chordKind (chord.quality);
    if (kind == ChordKind::major && isDominantSeventh (chord.quality) && isDiatonic (root, ChordKind::major, scale))
        return { root, dominantApart };
    return { root, static_cast<int32_t> (kind) };
}

bool actsAsDominant (const RelChord& chord, Scale scale)
{
    const auto root = mod12 (chord.rootOffset);
    if (chordKind (chord.quality) != ChordKind::major)
        return false;
    return isDominantSeventh (chord.quality) || root == 7 || ! isDiatonic (root, ChordKind::major, scale);
}

std::optional<Suggestion> resolutionOf (const RelChord& chord, Scale scale)
{
    const auto root = mod12 (chord.rootOffset);
    std::optional<RelChord> target;

    switch (chordKind (chord.quality))
    {
        case ChordKind::major:
            // The usual target is five semitones up: V on 7 gives 12, which wraps to the tonic,
            // and I7 gives 5, the IV. A plain major bII aims at 6, where a major key has no triad,
            // so it gets no resolution.
            if (actsAsDominant (chord, scale))
                // A dominant seventh on bII is the tritone substitute of V.
                target = restingTriadOn (root == 1 && isDominantSeventh (chord.quality) ? 0 : root + 5, scale);
            break;

        case ChordKind::diminished:
            // A leading-tone chord: the diminished seventh, vii°, or one from outside the scale.
            if (chord.quality == Quality::Diminished7 || root == 11 || ! isDiatonic (root, ChordKind::diminished, scale))
                target = restingTriadOn (root + 1, scale);
            break;

        case ChordKind::sus2:
        case ChordKind::sus4:
            target = restingTriadOn (root, scale);
            // When the scale has no major or minor triad on the root, as on the seventh degree of
            // a major key, the suspension still resolves, to a plain major chord.
            if (! target.has_value())
                target = writtenChord (root, Quality::Major, scale);
            break;

        case ChordKind::minor:
        case ChordKind::augmented:
        default:
            break;
    }

    if (! target.has_value())
        return std::nullopt;
    return Suggestion { *target, "resolves" };
}

std::vector<Suggestion> borrowedChords (Scale scale)
{
    // Roots in the order the borrowed chords are most used.
    static constexpr std::array<int, 7> fromMinor { 5, 8, 10, 3, 7, 2, 0 };
    static constexpr std::array<int, 7> fromMajor { 5, 7, 0, 2, 9, 4, 11 };

    std::vector<Suggestion> borrowed;
    const auto borrowFrom = [&] (Scale source)
    {
        const bool minor = source == Scale::Minor;
        for (const auto root : minor ? fromMinor : fromMajor)
        {
            // In major, the minor source gives a minor triad on 5. The key's own triad there is
            // major, so the kinds differ and iv is offered.
            const auto triad = diatonicTriadOn (root, source);
            if (triad.has_value() && ! isDiatonic (root, chordKind (triad->quality), scale))
                borrowed.push_back (offer (root, triad->quality, scale, minor ? "from minor" : "from major"));
        }
    };

    // The parallel scale first, then the plain scale of the mode's own family.
    const bool minorType = isMinorType (scale);
    borrowFrom (minorType ? Scale::Major : Scale::Minor);
    // For plain Major or Minor this second pass adds nothing, since the source is then the scale
    // itself.
    borrowFrom (minorType ? Scale::Minor : Scale::Major);
    return borrowed;
}

std::vector<Suggestion> secondaryDominants (Scale scale)
{
    std::vector<Suggestion> dominants;
    for (const auto target : secondaryTargets (scale))
    {
        const auto triad = restingTriadOn (target, scale);
        if (! triad.has_value())
            continue;

        // For V/V in major the root is 14 and the tones 14, 18, 21 and 24 wrap to 2, 6, 9 and 0. 6
        // is outside the scale, so the chord is offered. In natural minor, target 3 gives 10, 2, 5
        // and 8, all in the scale, and is skipped.
        const auto root = target + 7;
        const auto& tones = qualityIntervals (Quality::Dominant7);
        const bool ofTheKey = std::all_of (tones.begin(), tones.end(), [&] (int t) { return inScale (root + t, scale); });
        if (! ofTheKey)
            dominants.push_back (offer (root, Quality::Dominant7, scale, "V/" + triad->roman));
    }
    return dominants;
}

std::optional<Suggestion> tritoneSubstitute (const RelChord& chord, Scale scale)
{
    // A dominant with no resting triad to resolve to gets no substitute. For V the new root is 13,
    // which wraps to 1: bII7, which resolutionOf sends to the tonic as well.
    if (! actsAsDominant (chord, scale) || ! resolutionOf (chord, scale).has_value())
        return std::nullopt;
    return offer (chord.rootOffset + 6, Quality::Dominant7, scale, "tritone for " + plainNumeral (chord, scale));
}

std::optional<Suggestion> relativeChord (const RelChord& chord, Scale scale)
{
    const auto reason = "relative of " + plainNumeral (chord, scale);
    switch (chordKind (chord.quality))
    {
        case ChordKind::major: return offer (chord.rootOffset + 9, Quality::Minor, scale, reason);
        case ChordKind::minor: return offer (chord.rootOffset + 3, Quality::Major, scale, reason);
        default:               return std::nullopt;
    }
}

std::vector<Suggestion> colourChords (Scale scale, int maxCount)
{
    auto candidates = borrowedChords (scale);
    const auto dominants = secondaryDominants (scale);
    candidates.insert (candidates.end(), dominants.begin(), dominants.end());

    if (const auto sub = tritoneSubstitute (writtenChord (7, Quality::Dominant7, scale), scale))
        candidates.push_back (*sub);

    // Leading-tone sevenths: of V first, then of the other targets.
    candidates.push_back (offer (6, Quality::Diminished7, scale, "vii\xC2\xB0/V"));
    for (const auto target : secondaryTargets (scale))
        if (const auto triad = restingTriadOn (target, scale); triad.has_value() && target != 7)
            candidates.push_back (offer (target - 1, Quality::Diminished7, scale, "vii\xC2\xB0/" + triad->roman));

    // A colour may share its root and kind with another (the major I from
    // major beside I7 as V/iv in minor: two functions), never with the key.
    std::vector<OfferKey> ofTheKey;
    for (const auto& triad : triadsOf (scale))
        ofTheKey.push_back (offerKeyOf (triad, scale));

    std::vector<Suggestion> colours;
    for (const auto& candidate : candidates)
    {
        // The cap counts accepted chords, so the order of the candidates decides which are lost
        // when maxCount is small. A maxCount of 0 or less gives an empty list.
        if ((int) colours.size() >= maxCount)
            break;
        const bool inKey = std::find (ofTheKey.begin(), ofTheKey.end(), offerKeyOf (candidate.chord, scale)) != ofTheKey.end();
        const bool twice = std::any_of (colours.begin(), colours.end(), [&] (const Suggestion& s) { return s.chord == candidate.chord; });
        if (! inKey && ! twice)
            colours.push_back (candidate);
    }
    return colours;
}

} // namespace cb

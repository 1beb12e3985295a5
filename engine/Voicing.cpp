/*
 * Turns a chord into MIDI notes: the quality's intervals are stacked on the root, inverted, given
 * a bass where needed and folded into range. The spread level picks one of two builders, a close
 * stack or an upper structure over a separate bass. Both invert before adding the bass, so
 * inversion never moves the bass note. Either may leave 0..127, which is why voiceChord ends with
 * the fold.
 */
#include "engine/Voicing.h"

#include "engine/Complexity.h"
#include "engine/PitchClass.h"
#include "engine/Quality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace cb
{

namespace
{
    // Octave shifts beyond this put every note far outside 0..127; the fold
    // then gives the same notes as this shift, so clamping only avoids
    // overflow and long folding loops.
    constexpr int maxOctaveShift = 16;

    constexpr int closeBase = 48;

    std::vector<int> voiceClose (const Chord& chord, const std::vector<int>& intervals, int octave, int inversion)
    {
        std::vector<int> notes;
        notes.reserve (intervals.size() + 1);

        const int base = closeBase + 12 * octave + mod12 (chord.root);
        for (const int e : intervals)
            notes.push_back (base + e);

        notes = invertNotes (std::move (notes), inversion);

        if (chord.hasBass())
        {
            // Highest pitch strictly below the lowest note with the bass class.
            const int lowest = notes.front();
            // For C major {48, 52, 55} over G, 48 - 7 is 41, which is 5 modulo 12, so the bass is
            // 43. A bass of the same class as the lowest note gives 0 and goes a full octave down
            // instead.
            const int below = mod12 (lowest - mod12 (chord.bass));
            notes.insert (notes.begin(), lowest - (below == 0 ? 12 : below));
        }

        return notes;
    }

    std::vector<int> voiceSpread (const Chord& chord, const std::vector<int>& intervals, int octave,
                                  int inversion, SpreadLevel level)
    {
        const int root = mod12 (chord.root);

        // Roots C..F go an octave higher, so the base lies within MIDI 54..65.
        const int base = root + 12 * octave + 48 + (root < 6 ? 12 : 0);

        // With four or more tones and no slash bass the bass note carries the root.
        const bool omitRoot = ! chord.hasBass() && intervals.size() >= 4;

        std::vector<int> upper;
        upper.reserve (intervals.size());
        for (const int e : intervals)
            if (! (omitRoot && e == 0))
                upper.push_back (base + e);

        // The inversion wraps at the number of upper notes, which is one fewer than the chord's
        // tones when the root was left out.
        upper = invertNotes (std::move (upper), inversion);

        if (level != SpreadLevel::Bass)
        {
            // Index 0 is never raised, so the lowest upper note, from which the bass is placed,
            // stays put.
            for (std::size_t i = 1; i < upper.size(); i += 2)
                upper[i] += 12;
            std::sort (upper.begin(), upper.end());
        }

        // Bass 8..19 semitones below the lowest upper note.
        const int bassPc = chord.hasBass() ? mod12 (chord.bass) : root;
        const int start = upper.front() - 8;
        // Steps down from start to the nearest note of the bass class. C7 has the upper notes {64,
        // 67, 70}, so start is 56 and b is 48.
        const int b = start - mod12 (start - bassPc);

        std::vector<int> notes;
        notes.reserve (upper.size() + 2);

        switch (level)
        {
            case SpreadLevel::Deep:
                notes.push_back (b - 12);
                break;

            case SpreadLevel::Wide:
            {
                notes.push_back (b - 12);
                const bool hasFifth = std::find (intervals.begin(), intervals.end(), 7) != intervals.end();
                // b - 5 lies a fifth above b - 12: for C7, 36 and 43. A slash bass, or a chord
                // without the interval 7, gets the octave b instead.
                notes.push_back (! chord.hasBass() && hasFifth ? b - 5 : b);
                break;
            }

            case SpreadLevel::Close:
            case SpreadLevel::Bass:
            case SpreadLevel::Open:
            default:
                notes.push_back (b);
                break;
        }

        notes.insert (notes.end(), upper.begin(), upper.end());
        return notes;
    }
}

SpreadLevel spreadLevel (float spread)
{
    if (! (spread > 0.0f))  // also catches NaN
        return SpreadLevel::Close;

    // Halves round away from zero, so the levels change at 0.125, 0.375, 0.625 and 0.875. The cap
    // at 1 keeps the result within the enum.
    return static_cast<SpreadLevel> (std::lround (std::min (spread, 1.0f) * 4.0f));
}

const char* spreadLevelName (int level)
{
    static constexpr std::array<const char*, 5> names { "Close", "Bass", "Open", "Deep", "Wide" };
    return names[(std::size_t) std::clamp (level, 0, 4)];
}

std::vector<int> invertNotes (std::vector<int> notes, int inversion)
{
    std::sort (notes.begin(), notes.end());
    if (notes.empty())
        return notes;

    const int k = static_cast<int> (notes.size());
    // The remainder of a negative number is negative in C++, hence the added k: for three notes,
    // -1 becomes 2, and {48, 52, 55} turns into {55, 60, 64}.
    const int r = ((inversion % k) + k) % k;
    for (int i = 0; i < r; ++i)
        notes[(std::size_t) i] += 12;

    std::sort (notes.begin(), notes.end());
    return notes;
}

std::vector<int> foldIntoMidiRange (std::vector<int> notes)
{
    std::sort (notes.begin(), notes.end());
    notes.erase (std::unique (notes.begin(), notes.end()), notes.end());
    if (notes.empty())
        return notes;

    auto shift = [&notes] (int semis)
    {
        for (auto& n : notes)
            n += semis;
    };

    while (notes.front() < 0)
        shift (12);

    // Goes down only while the lowest note has an octave to spare, so it cannot undo the loop
    // above. {120, 124, 131} becomes {108, 112, 119}.
    while (notes.back() > 127 && notes.front() >= 12)
        shift (-12);

    // If the top is still too high here, the lowest note is within 0..11, so at least that one
    // survives.
    while (! notes.empty() && notes.back() > 127)
        notes.pop_back();

    return notes;
}

std::vector<int> voiceChord (const Chord& chord, const VoicingParams& params)
{
    const auto& intervals = qualityIntervals (chord.quality);
    const int octave = std::clamp (static_cast<int> (params.octave), -maxOctaveShift, maxOctaveShift);
    const auto level = spreadLevel (params.spread);

    auto notes = level == SpreadLevel::Close
                   ? voiceClose (chord, intervals, octave, params.inversion)
                   : voiceSpread (chord, intervals, octave, params.inversion, level);

    return foldIntoMidiRange (std::move (notes));
}

std::vector<int> voiceInKey (const RelChord& chord, int key, Scale scale, int complexity,
                             const VoicingParams& params)
{
    // Complexity comes first because it needs the chord still relative to the scale; the key is
    // applied afterwards.
    return voiceChord (absoluteChord (applyComplexity (chord, scale, complexity), key), params);
}

} // namespace cb

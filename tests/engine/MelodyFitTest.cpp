#include "engine/MelodyFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using cb::MelodyNote;
using cb::Quality;
using cb::RelChord;
using cb::Scale;

/** [semis, start, length] as the library writes notes; velocities vary so
    that a lost one shows. */
std::vector<MelodyNote> line (const std::vector<std::vector<double>>& notes)
{
    std::vector<MelodyNote> result;
    int velocity = 90;
    for (const auto& n : notes)
        result.push_back ({ (int) n[0], n[1], n[2], velocity++ });
    return result;
}

std::vector<int> semisOf (const std::vector<MelodyNote>& notes)
{
    std::vector<int> result;
    for (const auto& n : notes)
        result.push_back (n.semis);
    return result;
}

RelChord chord (int root, Quality quality, int bass = -1) { return { root, quality, bass, "" }; }

TEST (MelodyFit, MovesEachNoteToTheNearestAllowedToneKeepingRhythmAndContour)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<double>> notes;
        RelChord chord;
        Scale scale;
        std::vector<int> expected; // empty: no line
    };

    const std::vector<Case> cases {
        // Starlight Bossa's V7b9 line (F, G#, B in A) under IVmaj7 (D F# A C#):
        // F on beat 1 becomes F#, G# off the beat is in the scale, B on beat 3
        // goes to the nearer chord tone below (A, as near as C# and lower).
        { "a V7b9 line under IVmaj7", { { 8, 0.0, 1.5 }, { 11, 1.5, 0.5 }, { 14, 2.0, 2.0 } },
          chord (5, Quality::Major7), Scale::Major, { 9, 11, 12 } },
        { "a line that fits stays as it is", { { 16, 0.0, 1.5 }, { 14, 1.5, 0.5 }, { 12, 2.0, 1.0 }, { 9, 3.0, 1.0 } },
          chord (2, Quality::Minor9), Scale::Major, { 16, 14, 12, 9 } },
        { "beats 1 and 3 of the second bar are strong too", { { 1, 4.0, 1.0 }, { 8, 6.0, 1.0 } },
          chord (0, Quality::Major), Scale::Major, { 0, 7 } },
        // Nearest chord tone 4 would turn the rising step into a repeat.
        { "the contour wins over the nearest tone", { { 4, 0.0, 2.0 }, { 5, 2.0, 2.0 } },
          chord (0, Quality::Major), Scale::Major, { 4, 7 } },
        { "a repeated note stays repeated", { { 5, 1.0, 1.0 }, { 5, 2.0, 1.0 } },
          chord (0, Quality::Major), Scale::Major, { 4, 4 } },
        // Over IV major in A minor (D F# A), F and G beside F# give way:
        // the F off the beat goes to E, the nearest of E and F# and lower.
        { "off the beat, the scale with the chord's tones in place", { { 8, 0.5, 0.5 } },
          chord (5, Quality::Major), Scale::Minor, { 7 } },
        { "off the beat, a scale tone away from the chord stays", { { 2, 0.5, 0.5 } },
          chord (5, Quality::Major), Scale::Minor, { 2 } },
        { "a slash bass is a chord tone", { { 10, 0.0, 4.0 } }, chord (0, Quality::Major, 10), Scale::Major, { 10 } },
        { "without the bass the note moves", { { 10, 0.0, 4.0 } }, chord (0, Quality::Major), Scale::Major, { 12 } },
        // Four rising notes on strong beats over a triad within reach of only 0 and 4.
        { "a contour no chord tone can follow gives no line",
          { { 0, 0.0, 1.0 }, { 1, 2.0, 1.0 }, { 2, 4.0, 1.0 }, { 3, 6.0, 1.0 } },
          chord (0, Quality::Major), Scale::Major, {} },
        { "the contour follows time, not stored order", { { 5, 2.0, 2.0 }, { 4, 0.0, 2.0 } },
          chord (0, Quality::Major), Scale::Major, { 7, 4 } },
        { "no line stays no line", {}, chord (0, Quality::Major), Scale::Major, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto original = line (c.notes);
        const auto fitted = cb::fitMelody (original, c.chord, c.scale);
        EXPECT_EQ (semisOf (fitted), c.expected);
        if (fitted.empty())
            continue;

        ASSERT_EQ (fitted.size(), original.size());
        for (size_t i = 0; i < fitted.size(); ++i)
        {
            EXPECT_EQ (fitted[i].start, original[i].start);
            EXPECT_EQ (fitted[i].length, original[i].length);
            EXPECT_EQ (fitted[i].velocity, original[i].velocity);
        }
    }
}

TEST (MelodyFit, StrongBeatsAreBeatsOneAndThreeOfEveryBar)
{
    const std::vector<std::pair<double, bool>> cases {
        { 0.0, true }, { 2.0, true }, { 4.0, true }, { 6.0, true }, { 2.0000000001, true },
        { 1.0, false }, { 3.0, false }, { 0.5, false }, { 1.75, false }, { 2.25, false },
    };
    for (const auto& [start, strong] : cases)
        EXPECT_EQ (cb::isStrongBeat (start), strong) << start;
}

TEST (MelodyFit, TonesOffTheBeatAreTheScaleWithTheChordsToneInPlace)
{
    // V7 in A harmonic minor lies in the scale: the tones are the scale's.
    const auto inScale = cb::melodyTonesFor (chord (7, Quality::Dominant7), Scale::HarmonicMinor);
    // V major in natural A minor brings G#: G and A beside it give way.
    const auto altered = cb::melodyTonesFor (chord (7, Quality::Major), Scale::Minor);

    std::vector<int> inScaleTones, alteredTones, strongTones;
    for (int pc = 0; pc < 12; ++pc)
    {
        if (inScale.elsewhere[(size_t) pc])
            inScaleTones.push_back (pc);
        if (altered.elsewhere[(size_t) pc])
            alteredTones.push_back (pc);
        if (altered.strong[(size_t) pc])
            strongTones.push_back (pc);
    }
    EXPECT_EQ (inScaleTones, (std::vector<int> { 0, 2, 3, 5, 7, 8, 11 }));
    EXPECT_EQ (strongTones, (std::vector<int> { 2, 7, 11 }));
    EXPECT_EQ (alteredTones, (std::vector<int> { 2, 3, 5, 7, 8, 11 }));
}

} // namespace

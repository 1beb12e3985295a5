/*
 * Checks how a chord becomes a sorted list of MIDI notes, from single hand-worked voicings up to a
 * sweep over qualities, roots, basses, spreads, inversions and octaves. The spread picks one of
 * five levels that decide where the bass sits and how the upper notes open out; inversion and
 * octave then vary the result, and folding brings it into 0 to 127. The small helpers build the
 * parameters and compare one chord at all five levels. Extreme integers and non-finite floats are
 * included, so wrapping and folding have to hold without overflow.
 */
#include "engine/Voicing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using cb::Chord;
using cb::Quality;
using Notes = std::vector<int>;

// Fields not set here keep their defaults. Spread comes first because nearly every case varies it.
cb::VoicingParams params (float spread, int inversion = 0, int octave = 0)
{
    cb::VoicingParams p;
    p.spread = spread;
    p.inversion = inversion;
    p.octave = octave;
    return p;
}

// Spread values selecting Close, Bass, Open, Deep, Wide.
const std::vector<float> levelSpreads { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

// The order of byLevel must follow levelSpreads, since expectLevels uses one index for both.
struct LevelRow
{
    const char* label;
    Chord chord;
    std::vector<Notes> byLevel;  // Close, Bass, Open, Deep, Wide
};

void expectLevels (const LevelRow& row, int octave = 0)
{
    SCOPED_TRACE (row.label);
    for (size_t level = 0; level < 5; ++level)
        EXPECT_EQ (cb::voiceChord (row.chord, params (levelSpreads[level], 0, octave)), row.byLevel[level])
            << cb::spreadLevelName ((int) level);
}

TEST (VoicingTest, FiveSpreadsOfTheExampleChords)
{
    // Reading the C major row: Bass puts 48 under 60 64 67; Open lifts every second upper note an
    // octave, 64 to 76; Deep lowers the bass to 36; Wide adds the fifth, 43, above it. In A m9 two
    // notes are lifted, 64 to 76 and 71 to 83. In C/E Wide adds 52, the octave of the bass 40,
    // although the chord has a perfect fifth.
    const std::vector<LevelRow> rows {
        { "C major", { 0, Quality::Major, -1 },
          { { 48, 52, 55 }, { 48, 60, 64, 67 }, { 48, 60, 67, 76 }, { 36, 60, 67, 76 }, { 36, 43, 60, 67, 76 } } },
        { "C maj7", { 0, Quality::Major7, -1 },
          { { 48, 52, 55, 59 }, { 48, 64, 67, 71 }, { 48, 64, 71, 79 }, { 36, 64, 71, 79 }, { 36, 43, 64, 71, 79 } } },
        { "A m9", { 9, Quality::Minor9, -1 },
          { { 57, 60, 64, 67, 71 }, { 45, 60, 64, 67, 71 }, { 45, 60, 67, 76, 83 }, { 33, 60, 67, 76, 83 },
            { 33, 40, 60, 67, 76, 83 } } },
        { "C/E", { 0, Quality::Major, 4 },
          { { 40, 48, 52, 55 }, { 52, 60, 64, 67 }, { 52, 60, 67, 76 }, { 40, 60, 67, 76 }, { 40, 52, 60, 67, 76 } } },
        // No perfect fifth: Wide doubles the bass at the octave.
        { "C dim", { 0, Quality::Diminished, -1 },
          { { 48, 51, 54 }, { 48, 60, 63, 66 }, { 48, 60, 66, 75 }, { 36, 60, 66, 75 }, { 36, 48, 60, 66, 75 } } },
    };

    for (const auto& row : rows)
        expectLevels (row);
}

TEST (VoicingTest, WideWithoutAFifthDoublesTheBass)
{
    // None of these four contains the interval 7: their fifths are 6 or 8.
    for (const auto q : { Quality::Diminished, Quality::Augmented, Quality::HalfDiminished7, Quality::Diminished7 })
    {
        const auto notes = cb::voiceChord ({ 2, q, -1 }, params (1.0f));
        // Guards the two index reads below, which would be undefined on a shorter list.
        ASSERT_GE (notes.size(), 2u);
        EXPECT_EQ (notes[1] - notes[0], 12) << static_cast<int> (q);
        EXPECT_EQ ((notes[0] % 12), 2) << static_cast<int> (q);
    }

    // With a fifth, Wide adds it above the low bass.
    const auto g7 = cb::voiceChord ({ 7, Quality::Dominant7, -1 }, params (1.0f));
    EXPECT_EQ (g7[1] - g7[0], 7);
}

TEST (VoicingTest, Inversions)
{
    const Chord c { 0, Quality::Major, -1 };
    // A triad has three inversions, so the index wraps: 3 gives the same notes as 0, and 4 the
    // same as 1.
    const std::vector<Notes> close { { 48, 52, 55 }, { 52, 55, 60 }, { 55, 60, 64 }, { 48, 52, 55 }, { 52, 55, 60 } };
    for (int inversion = 0; inversion <= 4; ++inversion)
        EXPECT_EQ (cb::voiceChord (c, params (0.0f, inversion)), close[(size_t) inversion]) << inversion;

    // Negative inversions wrap from the top: -1 is the 2nd inversion, -3 root position again.
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, -1)), close[2]);
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, -2)), close[1]);
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, -3)), close[0]);
    // C++ division truncates towards zero, so the remainder of a negative number is negative and
    // needs the + 3. For a 32-bit int the minimum leaves -2, giving inversion 1. Negating that
    // minimum instead would overflow.
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, std::numeric_limits<int>::min())),
               cb::voiceChord (c, params (0.0f, std::numeric_limits<int>::min() % 3 + 3)));

    // The upper notes are inverted before they are opened: 60 64 67 becomes 64 67 72, then the
    // middle 67 rises to 79. Opening first would give other notes.
    EXPECT_EQ (cb::voiceChord (c, params (0.5f, 1)), (Notes { 48, 64, 72, 79 }));

    // Spread levels invert the upper notes only: the bass stays the root.
    const auto bass1 = cb::voiceChord (c, params (0.25f, 1));
    EXPECT_EQ (bass1, (Notes { 48, 64, 67, 72 }));
}

TEST (VoicingTest, FourNoteChordsDropTheRootAboveTheBassOnly)
{
    const Chord cmaj7 { 0, Quality::Major7, -1 };
    // The bass at 48 already sounds the root, so 60 is left out above it; a plain triad keeps its
    // 60. Close has no separate bass, so the root has to stay there.
    EXPECT_EQ (cb::voiceChord (cmaj7, params (0.25f)), (Notes { 48, 64, 67, 71 }));
    EXPECT_EQ (cb::voiceChord (cmaj7, params (0.0f)), (Notes { 48, 52, 55, 59 }));

    // A slash bass keeps the root in the upper structure.
    EXPECT_EQ (cb::voiceChord ({ 0, Quality::Major7, 4 }, params (0.25f)), (Notes { 52, 60, 64, 67, 71 }));
}

TEST (VoicingTest, SlashBassInClose)
{
    // The bass takes the nearest pitch strictly below the lowest chord note. For bass 0 that is
    // 36, as 48 is already the chord's own root; for bass 7 it is 43.
    EXPECT_EQ (cb::voiceChord ({ 0, Quality::Major, 0 }, params (0.0f)), (Notes { 36, 48, 52, 55 }));
    EXPECT_EQ (cb::voiceChord ({ 0, Quality::Major, 7 }, params (0.0f)), (Notes { 43, 48, 52, 55 }));
    // Inverted first, then the bass goes below the new lowest note.
    EXPECT_EQ (cb::voiceChord ({ 0, Quality::Major, 7 }, params (0.0f, 1)), (Notes { 43, 52, 55, 60 }));
}

TEST (VoicingTest, OctaveShiftsAndFolding)
{
    const Chord g7 { 7, Quality::Dominant7, -1 };
    // Close G7 is 55 59 62 65, and two octaves down takes 24 from each note.
    EXPECT_EQ (cb::voiceChord (g7, params (0.0f, 0, -2)), (Notes { 31, 35, 38, 41 }));
    EXPECT_EQ (cb::voiceChord (g7, params (1.0f, 0, 2)), (Notes { 55, 62, 83, 89, 98 }));

    const Chord c { 0, Quality::Major, -1 };
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, 0, 1)), (Notes { 60, 64, 67 }));
    // Too high: folded down by whole octaves until the top fits.
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, 0, 7)), (Notes { 120, 124, 127 }));
    // Too low: folded up until the lowest note is at least 0.
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, 0, -5)), (Notes { 0, 4, 7 }));
    // Absurd shifts give the same folded notes and never overflow.
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, 0, 1000000)), (Notes { 120, 124, 127 }));
    // Multiplying this shift by 12 would overflow an int, so the shift has to be limited or
    // widened before it is applied.
    EXPECT_EQ (cb::voiceChord (c, params (0.0f, 0, std::numeric_limits<int>::min())), (Notes { 0, 4, 7 }));
    // Shifting and folding both move by whole octaves, so any shift far past the top ends on the
    // same notes; 20 is already far enough.
    EXPECT_EQ (cb::voiceChord (g7, params (1.0f, 0, std::numeric_limits<int>::max())),
               cb::voiceChord (g7, params (1.0f, 0, 20)));
}

TEST (VoicingTest, FoldDropsTopNotesOnlyWhenTheChordCannotFit)
{
    // Lowering by an octave would push 5 below 0, so nothing moves and 130 is dropped.
    EXPECT_EQ (cb::foldIntoMidiRange ({ 130, 5 }), (Notes { 5 }));
    // Raised once to 9 and 212. Lowering again would take the 9 back to -3, so the top note goes.
    EXPECT_EQ (cb::foldIntoMidiRange ({ -3, 200 }), (Notes { 9 }));
    // Lowered once to 0 and 128: the lowest may not go lower, so 128 goes.
    EXPECT_EQ (cb::foldIntoMidiRange ({ 12, 140 }), (Notes { 0 }));
    // Two steps down fit here, 12 and 128, then 0 and 116, so both notes survive.
    EXPECT_EQ (cb::foldIntoMidiRange ({ 24, 140 }), (Notes { 0, 116 }));
    // The result comes back sorted with repeats removed, which the ascending check on whole
    // voicings also demands.
    EXPECT_EQ (cb::foldIntoMidiRange ({ 60, 60, 64, 48 }), (Notes { 48, 60, 64 }));
    EXPECT_EQ (cb::foldIntoMidiRange ({}), Notes {});
}

TEST (VoicingTest, SpreadLevelsAndNames)
{
    struct Row { float spread; cb::SpreadLevel level; };
    // Levels change halfway between the quarter steps, and the halfway value belongs to the upper
    // level: 0.374 is Bass, 0.375 Open. Values outside 0 to 1 go to the nearest end. NaN fails
    // every ordered comparison and can't be converted to an integer, so it needs a defined answer,
    // Close.
    const std::vector<Row> rows {
        { -0.5f, cb::SpreadLevel::Close }, { 0.0f, cb::SpreadLevel::Close }, { 0.124f, cb::SpreadLevel::Close },
        { 0.125f, cb::SpreadLevel::Bass }, { 0.374f, cb::SpreadLevel::Bass }, { 0.375f, cb::SpreadLevel::Open },
        { 0.625f, cb::SpreadLevel::Deep }, { 0.875f, cb::SpreadLevel::Wide }, { 1.0f, cb::SpreadLevel::Wide },
        { 7.0f, cb::SpreadLevel::Wide }, { std::nanf (""), cb::SpreadLevel::Close },
        { std::numeric_limits<float>::infinity(), cb::SpreadLevel::Wide },
    };
    for (const auto& row : rows)
        EXPECT_EQ (cb::spreadLevel (row.spread), row.level) << row.spread;

    const std::vector<std::string> names { "Close", "Bass", "Open", "Deep", "Wide" };
    for (int level = 0; level < 5; ++level)
        EXPECT_EQ (cb::spreadLevelName (level), names[(size_t) level]);
    EXPECT_STREQ (cb::spreadLevelName (-1), "Close");
    EXPECT_STREQ (cb::spreadLevelName (7), "Wide");
}

TEST (VoicingTest, UnknownQualityVoicesAsMajorTriad)
{
    for (const float spread : levelSpreads)
        EXPECT_EQ (cb::voiceChord ({ 0, static_cast<Quality> (99), -1 }, params (spread)),
                   cb::voiceChord ({ 0, Quality::Major, -1 }, params (spread)));
}

TEST (VoicingTest, EveryVoicingIsAscendingInRangeAndNonEmpty)
{
    // The basses cover none, pitch class 0 (which is the root itself when root is 0), and notes 4
    // and 6 semitones above the root. Shifts reach 12 octaves, or 144 semitones, either way, so
    // folding is exercised at both ends.
    for (int q = 0; q < cb::numQualities; ++q)
        for (int root = 0; root < 12; ++root)
            for (const int bass : { -1, 0, (root + 4) % 12, (root + 6) % 12 })
                for (const float spread : levelSpreads)
                    for (int inversion = -4; inversion <= 4; ++inversion)
                        for (int octave = -12; octave <= 12; octave += 3)
                        {
                            const auto notes = cb::voiceChord ({ root, static_cast<Quality> (q), bass },
                                                               params (spread, inversion, octave));
                            // Must come first, since front() and back() are undefined on an empty
                            // vector.
                            ASSERT_FALSE (notes.empty());
                            ASSERT_GE (notes.front(), 0);
                            ASSERT_LE (notes.back(), 127);
                            for (size_t i = 1; i < notes.size(); ++i)
                            {
                                // Strictly less rules out repeated notes as well as wrong order,
                                // and it makes the two end checks above hold for every note
                                // between them.
                                ASSERT_LT (notes[i - 1], notes[i]);
                            }
                        }
}

TEST (VoicingTest, VoiceInKeyAppliesComplexityThenKey)
{
    // ii in C major at sevenths is Dm7; Bass spread drops the root above the bass.
    const cb::RelChord ii { 2, Quality::Minor, -1, "ii" };
    // The fourth argument is the complexity: 1 adds the seventh, 60, to the stored minor triad,
    // and 0 leaves the triad alone.
    EXPECT_EQ (cb::voiceInKey (ii, 0, cb::Scale::Major, 1, params (0.0f)), (Notes { 50, 53, 57, 60 }));
    EXPECT_EQ (cb::voiceInKey (ii, 0, cb::Scale::Major, 0, params (0.0f)), (Notes { 50, 53, 57 }));
    // The same numeral in A is Bm.
    EXPECT_EQ (cb::voiceInKey (ii, 9, cb::Scale::Major, 0, params (0.0f)), (Notes { 59, 62, 66 }));
}

} // namespace

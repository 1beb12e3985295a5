/*
 * Checks the chords offered around a key: borrowed chords, secondary dominants, resolutions,
 * substitutes, and the combined list of colour chords. Suggestions are flattened to one line of
 * numerals and one of reasons, so a single string comparison covers content, order and count
 * together. Roots are semitones above the tonic, not fixed pitches, and chords passed in are first
 * written for the scale in question.
 */
#include "engine/ChordNumeral.h"
#include "engine/HarmonicMoves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

using cb::Quality;
using cb::Scale;

// Only a plain dominant seventh gets a "7" here; other sevenths print like their triads. A test
// that has to tell those apart must look at the quality itself.
std::string numerals (const std::vector<cb::Suggestion>& suggestions)
{
    std::string text;
    for (const auto& s : suggestions)
        text += (text.empty() ? "" : " ") + s.chord.roman + (s.chord.quality == Quality::Dominant7 ? "7" : "");
    return text;
}

// Keeps the order of the suggestions, so the nth reason belongs to the nth numeral of the same
// list.
std::string reasons (const std::vector<cb::Suggestion>& suggestions)
{
    std::string text;
    for (const auto& s : suggestions)
        text += (text.empty() ? "" : ", ") + s.reason;
    return text;
}

TEST (HarmonicMoves, BorrowedChordsPerScale)
{
    const struct { Scale scale; const char* expected; const char* from; } cases[] {
        { Scale::Major,         "iv bVI bVII bIII v ii\xC2\xB0 i", "from minor" },
        { Scale::Minor,         "IV V I ii vi iii vii\xC2\xB0",    "from major" },
        // The parallel scale first (in Dorian IV and ii are the mode's own),
        // then the plain scale of the family (V in Mixolydian) after "|".
        { Scale::Lydian,        "iv bVI bVII bIII v ii\xC2\xB0 i | IV ii vii\xC2\xB0", "from minor" },
        { Scale::Mixolydian,    "iv bVI bIII ii\xC2\xB0 i | V iii vii\xC2\xB0", "from minor" },
        { Scale::Dorian,        "V I vi iii vii\xC2\xB0 | iv bVI ii\xC2\xB0", "from major" },
        { Scale::Phrygian,      "IV V I ii vi iii vii\xC2\xB0 | bVII v ii\xC2\xB0", "from major" },
        { Scale::HarmonicMinor, "IV I ii vi iii | bVII bIII v", "from major" },
        { Scale::MelodicMinor,  "I vi iii | iv bVI bVII bIII v ii\xC2\xB0", "from major" },
    };

    for (const auto& c : cases)
    {
        const auto borrowed = cb::borrowedChords (c.scale);
        std::string expected = c.expected;
        const auto bar = expected.find (" | ");
        const auto parallelCount = bar == std::string::npos ? borrowed.size() : (size_t) std::count (expected.begin(), expected.begin() + (long) bar, ' ') + 1;
        // Removes the space and the bar but leaves the space after it, so the two groups join into
        // one list with single spaces, as numerals() writes it.
        if (bar != std::string::npos)
            expected.erase (bar, 2);
        EXPECT_EQ (numerals (borrowed), expected) << cb::scaleName (c.scale);
        // The table names the reason of the first group only; chords after the bar must carry the
        // opposite one.
        const std::string other = std::string (c.from) == "from minor" ? "from major" : "from minor";
        for (size_t i = 0; i < borrowed.size(); ++i)
        {
            const auto& b = borrowed[i];
            EXPECT_EQ (b.reason, i < parallelCount ? c.from : other) << cb::scaleName (c.scale) << " " << b.chord.roman;
            // Holds for every row whatever its text says: a chord the scale already has is not
            // borrowed.
            EXPECT_FALSE (cb::isDiatonic (b.chord.rootOffset, cb::chordKind (b.chord.quality), c.scale)) << b.chord.roman;
        }
    }
}

TEST (HarmonicMoves, SecondaryDominantsPerScale)
{
    // Each dominant lies a fifth above its target, so adding 5 semitones to its root gives the
    // chord it leads to: II7 is 2 + 5 = 7, V; VII7 is 11 + 5 - 12 = 4, iii. The two strings of a
    // row must stay in step.
    const struct { Scale scale; const char* expected; const char* functions; } cases[] {
        { Scale::Major,         "II7 III7 VI7 I7 VII7", "V/V, V/vi, V/ii, V/IV, V/iii" },
        { Scale::Minor,         "I7 II7 bIII7 IV7",     "V/iv, V/v, V/bVI, V/bVII" },     // V/bIII is the key's own VII7
        { Scale::Mixolydian,    "II7 III7 VI7 IV7",     "V/v, V/vi, V/ii, V/bVII" },      // V/IV is the key's own I7
        { Scale::HarmonicMinor, "I7 II7 bIII7",         "V/iv, V/V, V/bVI" },
        { Scale::Dorian,        "I7 II7 bVII7 VI7",     "V/IV, V/v, V/bIII, V/ii" },
    };

    for (const auto& c : cases)
    {
        const auto dominants = cb::secondaryDominants (c.scale);
        EXPECT_EQ (numerals (dominants), c.expected) << cb::scaleName (c.scale);
        EXPECT_EQ (reasons (dominants), c.functions) << cb::scaleName (c.scale);
    }
}

TEST (HarmonicMoves, WhereChordsResolve)
{
    // The expected targets show several kinds of motion. Dominants fall a fifth (2 to 7), the
    // tritone substitute falls a semitone (1 to 0), diminished chords rise a semitone (6 to 7),
    // and a suspended chord on 7 stays on its root and settles into the plain chord.
    const struct { Scale scale; int root; Quality quality; const char* target; } cases[] {
        { Scale::Major, 7,  Quality::Major,       "I" },
        { Scale::Major, 7,  Quality::Dominant9,   "I" },
        { Scale::Major, 2,  Quality::Dominant7,   "V" },    // V/V
        { Scale::Major, 4,  Quality::Major,       "vi" },   // III from outside the key acts as V/vi
        { Scale::Major, 0,  Quality::Dominant7,   "IV" },   // V/IV
        { Scale::Major, 1,  Quality::Dominant7,   "I" },    // the tritone substitute of V
        { Scale::Major, 11, Quality::Diminished,  "I" },
        { Scale::Major, 6,  Quality::Diminished7, "V" },
        { Scale::Major, 1,  Quality::Diminished7, "ii" },
        { Scale::Major, 7,  Quality::SevenSus4,   "V" },
        { Scale::Minor, 7,  Quality::Major,       "i" },
        { Scale::Minor, 11, Quality::Diminished,  "i" },
        { Scale::Minor, 0,  Quality::Major,       "iv" },   // the major tonic as V/iv
        { Scale::Minor, 7,  Quality::Sus4,        "v" },
    };
    for (const auto& c : cases)
    {
        const auto resolution = cb::resolutionOf (cb::writtenChord (c.root, c.quality, c.scale), c.scale);
        // Must come before the result is read, as an empty optional has no chord to look at. A
        // failure ends the test, so later rows are then not checked.
        ASSERT_TRUE (resolution.has_value()) << cb::numeralFor (c.root, c.quality, c.scale);
        EXPECT_EQ (resolution->chord.roman, c.target) << cb::numeralFor (c.root, c.quality, c.scale);
        EXPECT_EQ (resolution->reason, "resolves");
    }

    // Chords at rest, and predominants, go nowhere in particular.
    const struct { Scale scale; int root; Quality quality; } atRest[] {
        { Scale::Major, 5, Quality::Major }, { Scale::Major, 9, Quality::Minor }, { Scale::Major, 10, Quality::Major },
        { Scale::Major, 0, Quality::Major7 }, { Scale::Minor, 2, Quality::Diminished }, { Scale::Minor, 10, Quality::Major },
        { Scale::Minor, 2, Quality::HalfDiminished7 }, { Scale::Major, 8, Quality::Augmented },
    };
    // The quality decides as much as the root: the major tonic with a major seventh rests here,
    // while with a dominant seventh it led to IV above.
    for (const auto& c : atRest)
        EXPECT_FALSE (cb::resolutionOf (cb::writtenChord (c.root, c.quality, c.scale), c.scale).has_value())
            << cb::numeralFor (c.root, c.quality, c.scale);
}

TEST (HarmonicMoves, Substitutes)
{
    // The substitute's root is six semitones away: 7 + 6 - 12 = 1. Both chords share the same
    // third and seventh, 11 and 5, with their roles swapped.
    const auto tritone = cb::tritoneSubstitute (cb::writtenChord (7, Quality::Dominant7, Scale::Major), Scale::Major);
    ASSERT_TRUE (tritone.has_value());
    EXPECT_EQ (tritone->chord, cb::writtenChord (1, Quality::Dominant7, Scale::Major));
    EXPECT_EQ (tritone->reason, "tritone for V");
    EXPECT_FALSE (cb::tritoneSubstitute (cb::writtenChord (5, Quality::Major, Scale::Major), Scale::Major).has_value());

    // A major chord goes three semitones down to its relative minor (5 to 2, IV to ii), a minor
    // chord three up to its relative major (0 to 3, i to bIII). Rows with a seventh show that it
    // affects neither the numeral nor the reason.
    const struct { Scale scale; int root; Quality quality; const char* relative; const char* reason; } relatives[] {
        { Scale::Major, 0, Quality::Major7, "vi", "relative of I" },
        { Scale::Major, 5, Quality::Major,  "ii", "relative of IV" },
        { Scale::Major, 9, Quality::Minor7, "I",  "relative of vi" },
        { Scale::Minor, 0, Quality::Minor,  "bIII", "relative of i" },
    };
    for (const auto& c : relatives)
    {
        const auto relative = cb::relativeChord (cb::writtenChord (c.root, c.quality, c.scale), c.scale);
        ASSERT_TRUE (relative.has_value());
        EXPECT_EQ (relative->chord.roman, c.relative);
        EXPECT_EQ (relative->reason, c.reason);
    }
    // A diminished chord is neither major nor minor and has no relative.
    EXPECT_FALSE (cb::relativeChord (cb::writtenChord (11, Quality::Diminished, Scale::Major), Scale::Major).has_value());
}

TEST (HarmonicMoves, ColourChordsFillThePadsWithChordsFromOutsideTheKey)
{
    // The order is part of the check: seven borrowed chords, then five secondary dominants, then
    // the tritone substitute and the diminished chord on the raised fourth, 14 in all.
    EXPECT_EQ (numerals (cb::colourChords (Scale::Major, 14)),
               "iv bVI bVII bIII v ii\xC2\xB0 i II7 III7 VI7 I7 VII7 bII7 #iv\xC2\xB0");
    // "from minor, " is 12 characters long, so 60 characters cover exactly the first five reasons,
    // including the last comma and space.
    EXPECT_EQ (reasons (cb::colourChords (Scale::Major, 14)).substr (0, 60),
               "from minor, from minor, from minor, from minor, from minor, ");

    // Casting the counter visits every scale only as long as the enum values run from 0 without
    // gaps.
    for (int s = 0; s < cb::numScales; ++s)
    {
        const auto scale = static_cast<Scale> (s);
        const auto colours = cb::colourChords (scale, 14);
        EXPECT_EQ (colours.size(), 14u) << cb::scaleName (scale) << ": " << numerals (colours);

        std::set<cb::OfferKey> ofTheKey;
        for (const auto& triad : cb::diatonicTriads (scale))
            ofTheKey.insert (cb::offerKeyOf (triad, scale));
        // insert() reports false in its second field when the same root and quality came before,
        // which catches a chord offered by two of the sources.
        std::set<std::pair<int, Quality>> chords;
        for (const auto& colour : colours)
        {
            EXPECT_FALSE (ofTheKey.count (cb::offerKeyOf (colour.chord, scale)))
                << cb::scaleName (scale) << ": " << colour.chord.roman << " is in the key";
            EXPECT_TRUE (chords.insert ({ colour.chord.rootOffset, colour.chord.quality }).second)
                << cb::scaleName (scale) << ": " << colour.chord.roman << " twice";
            EXPECT_EQ (colour.chord.roman, cb::numeralFor (colour.chord.rootOffset, colour.chord.quality, scale));
        }
    }
    // A smaller request must be cut to its size, though far more chords are available.
    EXPECT_EQ (cb::colourChords (Scale::Minor, 3).size(), 3u);
}

TEST (HarmonicMoves, OfferKeysKeepADominantSeventhOnAChordOfTheKeyApart)
{
    // Both steps use the same scale, so the keys compared below differ only through root and
    // quality.
    const auto key = [] (int root, Quality q) { return cb::offerKeyOf (cb::writtenChord (root, q, Scale::Major), Scale::Major); };
    EXPECT_EQ (key (7, Quality::Major), key (7, Quality::Major7));        // extensions aside, the same offer
    EXPECT_EQ (key (2, Quality::Major), key (2, Quality::Dominant7));     // V/V is the major chord on II
    EXPECT_FALSE (key (0, Quality::Major) == key (0, Quality::Dominant7)); // V/IV is not I
    EXPECT_FALSE (key (2, Quality::Minor) == key (2, Quality::Major));
}

} // namespace

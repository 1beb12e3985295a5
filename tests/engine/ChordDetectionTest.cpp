/*
 * Checks how cb::detectChord names a set of sounding notes, each a MIDI pitch with a weight, as a
 * root, a quality and a bass. Most cases are table rows that go through expectRows, which runs the
 * detector on the notes and compares the result with the expected chord. The tables cover voicings
 * and slash basses, missing fifths and brief notes, and sets that fit more than one chord. The
 * last test covers input that must give no chord at all. The tests share no state, so they can run
 * in any order.
 */
#include "engine/ChordDetection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using cb::Chord;
using cb::Quality;

std::string text (const Chord& c)
{
    return "root " + std::to_string (c.root) + " quality " + std::to_string ((int) c.quality)
         + " bass " + std::to_string (c.bass);
}

// Gives every pitch the same weight, so a row built with it tests pitches alone. Rows that need a
// brief note among held ones spell out their pairs instead, with 0.5 or 0.3 against 4.0.
std::vector<cb::SoundingNote> held (const std::vector<int>& pitches, double weight = 4.0)
{
    std::vector<cb::SoundingNote> notes;
    for (const int p : pitches)
        notes.push_back ({ p, weight });
    return notes;
}

struct Row
{
    const char* label;
    std::vector<cb::SoundingNote> notes;
    // Root and bass are pitch classes, 0 for C to 11 for B, and bass is -1 when the root itself is
    // lowest. For 52, 55, 60 the lowest note is 52, and 52 mod 12 = 4, so C major is expected with
    // bass 4.
    Chord expected;
};

void expectRows (const std::vector<Row>& rows)
{
    for (const auto& row : rows)
    {
        const auto found = cb::detectChord (row.notes);
        // Must come before the dereference below. A failed ASSERT returns from this helper, so the
        // rows after one without a chord are not checked, while a wrong chord only fails its own
        // row and the loop goes on.
        ASSERT_TRUE (found.has_value()) << row.label;
        EXPECT_EQ (*found, row.expected) << row.label << ": got " << text (*found);
    }
}

// Octave doublings must not change the name: 36, 55, 64, 72 reduce to 0, 7, 4, 0, still plain C.
// The last two rows differ only by 62: a D heard only as the bass gives C over D, and a second D
// above it makes the chord Add9 over D.
TEST (ChordDetectionTest, InversionsAndSpreadsNameTheSameChordWithItsBass)
{
    expectRows ({
        { "C root position",       held ({ 48, 52, 55 }),         { 0, Quality::Major, -1 } },
        { "C first inversion",     held ({ 52, 55, 60 }),         { 0, Quality::Major, 4 } },
        { "C second inversion",    held ({ 55, 60, 64 }),         { 0, Quality::Major, 7 } },
        { "C spread over octaves", held ({ 36, 55, 64, 72 }),     { 0, Quality::Major, -1 } },
        { "Am",                    held ({ 57, 60, 64 }),         { 9, Quality::Minor, -1 } },
        { "Cmaj7",                 held ({ 48, 52, 55, 59 }),     { 0, Quality::Major7, -1 } },
        { "Cmaj7/E",               held ({ 52, 55, 59, 60 }),     { 0, Quality::Major7, 4 } },
        { "Cmaj7/G",               held ({ 55, 59, 60, 64 }),     { 0, Quality::Major7, 7 } },
        { "Cmaj7/B",               held ({ 47, 48, 52, 55 }),     { 0, Quality::Major7, 11 } },
        { "G7 spread wide",        held ({ 31, 43, 59, 65, 74 }), { 7, Quality::Dominant7, -1 } },
        { "Dm9",                   held ({ 50, 53, 57, 60, 64 }), { 2, Quality::Minor9, -1 } },
        { "C13",                   held ({ 48, 52, 55, 58, 62, 69 }), { 0, Quality::Dominant13, -1 } },
        { "Cm11",                  held ({ 48, 51, 55, 58, 62, 65 }), { 0, Quality::Minor11, -1 } },
        { "Bø7",                   held ({ 47, 50, 53, 57 }),     { 11, Quality::HalfDiminished7, -1 } },
        { "Gsus4",                 held ({ 43, 48, 50 }),         { 7, Quality::Sus4, -1 } },
        { "G7sus4",                held ({ 43, 48, 50, 53 }),     { 7, Quality::SevenSus4, -1 } },
        { "Cm(maj7)",              held ({ 48, 51, 55, 59 }),     { 0, Quality::MinorMajor7, -1 } },
        { "C7b9",                  held ({ 48, 52, 55, 58, 61 }), { 0, Quality::SevenFlat9, -1 } },
        // A bass outside the chord stays a slash bass.
        { "F/G",                   held ({ 43, 53, 57, 60 }),     { 5, Quality::Major, 7 } },
        { "G7/F keeps the seventh", held ({ 41, 43, 47, 50 }),    { 7, Quality::Dominant7, 5 } },
        { "an added ninth in the bass alone is a slash bass", held ({ 38, 48, 52, 55 }), { 0, Quality::Major, 2 } },
        { "an added ninth above the bass too", held ({ 38, 48, 52, 55, 62 }), { 0, Quality::Add9, 2 } },
    });
}

// Weight decides what counts. A D of 0.5 over notes of 4.0 leaves plain C, but the same pitch
// class at full weight gives Add9. The brief 40 is an E, already a chord tone, so that row tests
// the bass alone: counted, it would turn the expected -1 into 4.
TEST (ChordDetectionTest, WhatSoundsCountsNotWhatCouldBeWritten)
{
    expectRows ({
        { "G7 without its fifth",  held ({ 43, 47, 53 }),         { 7, Quality::Dominant7, -1 } },
        { "Cmaj9 without its fifth", held ({ 48, 52, 59, 62 }),   { 0, Quality::Major9, -1 } },
        { "C without its fifth",   held ({ 48, 52, 60 }),         { 0, Quality::Major, -1 } },
        // A short passing tone is not a chord tone ...
        { "C with a passing D", { { 48, 4.0 }, { 52, 4.0 }, { 55, 4.0 }, { 74, 0.5 } }, { 0, Quality::Major, -1 } },
        { "Am with a passing B and F", { { 45, 4.0 }, { 60, 4.0 }, { 64, 4.0 }, { 71, 0.5 }, { 77, 0.5 } },
                                                                { 9, Quality::Minor, -1 } },
        // ... but an extension that sounds is.
        { "Cadd9 when the D is held", held ({ 48, 52, 55, 62 }), { 0, Quality::Add9, -1 } },
        { "C6 when the A is held",    held ({ 48, 52, 55, 57 }), { 0, Quality::Six, -1 } },
        // A low note held only briefly does not become the bass.
        { "a brief low passing note", { { 40, 0.3 }, { 48, 4.0 }, { 52, 4.0 }, { 55, 4.0 } }, { 0, Quality::Major, -1 } },
    });
}

// The same pitch classes 0, 4, 7, 9 appear three times. With C lowest they are C6, with A lowest
// Am7, and with E lowest neither root is at the bottom; both readings have four tones, so the
// quality number settles it as C6 over E.
TEST (ChordDetectionTest, AmbiguousSetsGoToTheLowestRootThenFewerTones)
{
    expectRows ({
        { "C E G A over C is C6",      held ({ 48, 52, 55, 57 }), { 0, Quality::Six, -1 } },
        { "A C E G over A is Am7",     held ({ 45, 48, 52, 55 }), { 9, Quality::Minor7, -1 } },
        { "F Ab B D over F is F°7",    held ({ 41, 44, 47, 50 }), { 5, Quality::Diminished7, -1 } },
        { "Ab B D F over Ab is Ab°7",  held ({ 44, 47, 50, 53 }), { 8, Quality::Diminished7, -1 } },
        { "C E G# over C is C+",       held ({ 48, 52, 56 }),     { 0, Quality::Augmented, -1 } },
        { "E G# C over E is E+",       held ({ 52, 56, 60 }),     { 4, Quality::Augmented, -1 } },
        { "Dm7 over F is F6",          held ({ 41, 45, 48, 50 }), { 5, Quality::Six, -1 } },
        // No root at the bottom: fewer tones, then the lower quality number.
        { "C E G A over E is C6/E",    held ({ 40, 48, 55, 57 }), { 0, Quality::Six, 4 } },
        { "C D G over C is Csus2",     held ({ 48, 50, 55 }),     { 0, Quality::Sus2, -1 } },
        { "G C D over G is Gsus4",     held ({ 43, 48, 50 }),     { 7, Quality::Sus4, -1 } },
    });
}

TEST (ChordDetectionTest, NothingToNameGivesNoChord)
{
    EXPECT_FALSE (cb::detectChord ({}).has_value());
    EXPECT_FALSE (cb::detectChord (held ({ 60 })).has_value());
    EXPECT_FALSE (cb::detectChord (held ({ 48, 60, 72 })).has_value()) << "one pitch class in octaves";
    // Each note is unusable for its own reason: 200 and -3 lie outside MIDI's 0..127, and 60 has
    // no weight.
    EXPECT_FALSE (cb::detectChord ({ { 200, 1.0 }, { -3, 1.0 }, { 60, 0.0 } }).has_value()) << "no usable notes";
}

} // namespace

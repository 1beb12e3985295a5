/*
 * Notes are laid out by hand, run through the chord segmentation, and the result is compared chord
 * by chord with a list of start, length and chord; the later tests hand finished chords to the key
 * detection and to the naming of chords. The note helpers only append to the list they are given,
 * so a test can layer held chords, broken chords, bass and melody before one check at the end.
 * Times count quarter notes with four to a bar, so bar n, counted from zero, starts at 4n. Roots
 * are semitones above C.
 */
#include "engine/ChordSegmentation.h"
#include "engine/KeyDetection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using cb::Chord;
using cb::PlayedNote;
using cb::PlayedNotes;
using cb::Quality;

// Appends without clearing, so repeated calls on one list build up a piece. The channel matters
// only where a test puts notes on the drum channel.
void addChord (PlayedNotes& notes, double start, double length, const std::vector<int>& pitches, int channel = 1)
{
    for (const int p : pitches)
        notes.push_back ({ start, length, p, 90, channel });
}

// One note after another through the pitches, again and again, for the length.
void addBroken (PlayedNotes& notes, double start, double length, const std::vector<int>& pitches, double step)
{
    // Counts the notes played and wraps round the pitches by remainder, so the list of pitches
    // must not be empty.
    size_t i = 0;
    // The small margin keeps a sum of steps that lands a hair under the end from adding one note
    // too many. With length 4 and step 0.5 this gives eight notes, at 0 to 3.5 after the start,
    // each sounding for 0.45 and leaving a short gap.
    for (double t = start; t < start + length - 1.0e-9; t += step, ++i)
        notes.push_back ({ t, step * 0.9, pitches[i % pitches.size()], 80, 1 });
}

// Each list has its root as the lowest pitch, so the chords expected from them need no slash bass.
// The remainder by 12 gives the root: 45 % 12 is 9, which is A.
const std::vector<int> cMajor { 48, 52, 55 }, fMajor { 53, 57, 60 }, gMajor { 43, 47, 50 },
                       aMinor { 45, 48, 52 }, g7 { 43, 47, 50, 53 };

struct Expected
{
    double start, length;
    Chord chord;
};

// Writes out the whole segmentation for failure messages, since one wrong boundary usually shifts
// its neighbours too. The quality appears as its enum number.
std::string describe (const std::vector<cb::DetectedChord>& found)
{
    std::string s;
    for (const auto& c : found)
        s += "[" + std::to_string (c.start) + " +" + std::to_string (c.length) + ": root " + std::to_string (c.chord.root)
           + " q " + std::to_string ((int) c.chord.quality) + " bass " + std::to_string (c.chord.bass) + "] ";
    return s;
}

void expectChords (const PlayedNotes& notes, double end, const std::vector<Expected>& expected, const char* label)
{
    const auto found = cb::segmentChords (notes, end);
    // A wrong count leaves this helper at once, which keeps the loop below from reading past the
    // end of the expected list. It does not end the calling test, so a later check there still
    // runs; the label tells them apart.
    ASSERT_EQ (found.size(), expected.size()) << label << ": " << describe (found);
    for (size_t i = 0; i < found.size(); ++i)
    {
        // Start and length must agree to within floating-point rounding, so a boundary that is
        // merely near the beat fails.
        EXPECT_DOUBLE_EQ (found[i].start, expected[i].start) << label << " chord " << i << ": " << describe (found);
        EXPECT_DOUBLE_EQ (found[i].length, expected[i].length) << label << " chord " << i << ": " << describe (found);
        EXPECT_EQ (found[i].chord, expected[i].chord) << label << " chord " << i << ": " << describe (found);
    }
}

// The last field is the bass, with -1 for a chord that has no slash bass.
const Chord C { 0, Quality::Major, -1 }, F { 5, Quality::Major, -1 }, G { 7, Quality::Major, -1 },
            Am { 9, Quality::Minor, -1 }, G7 { 7, Quality::Dominant7, -1 };

TEST (ChordSegmentationTest, HeldChordsWithGapsAndTheEndOfTheMusic)
{
    PlayedNotes notes;
    addChord (notes, 0, 3.2, cMajor);
    addChord (notes, 4, 3.2, aMinor);
    addChord (notes, 8, 1.6, fMajor);  // half a bar
    addChord (notes, 10, 1.6, g7);
    // The silence after a chord belongs to that chord: C sounds until 3.2 but lasts until Am
    // enters at 4. With the end given as 12, G7 is likewise stretched from 11.6 to 12.
    expectChords (notes, 12.0, { { 0, 4, C }, { 4, 4, Am }, { 8, 2, F }, { 10, 2, G7 } }, "held");
    // With 0 as the end, the last chord stops with its own notes, so G7 keeps its 1.6.
    expectChords (notes, 0.0, { { 0, 4, C }, { 4, 4, Am }, { 8, 2, F }, { 10, 1.6, G7 } }, "no end given");
}

TEST (ChordSegmentationTest, BrokenChordsGiveOneChordPerChange)
{
    PlayedNotes eighths, sixteenths;
    addBroken (eighths, 0, 4, { 48, 52, 55, 60 }, 0.5);
    addBroken (eighths, 4, 4, { 45, 52, 57, 60 }, 0.5);
    // The eight pitches fill one bar and the length is two, so the figure runs twice and must
    // still come out as a single F of length 8.
    addBroken (eighths, 8, 8, { 41, 48, 53, 57, 60, 57, 53, 48 }, 0.5);
    expectChords (eighths, 16, { { 0, 4, C }, { 4, 4, Am }, { 8, 8, F } }, "eighths");

    addBroken (sixteenths, 0, 8, { 43, 47, 50, 53 }, 0.25);
    addBroken (sixteenths, 8, 8, { 48, 52, 55, 52 }, 0.25);
    expectChords (sixteenths, 16, { { 0, 8, G7 }, { 8, 8, C } }, "sixteenths");
}

TEST (ChordSegmentationTest, ACascadeThatTouchesItsRootOnlyNowAndThen)
{
    // Sixteenths falling through each chord from the top, as the Cascade
    // arpeggio plays them: the root, at the bottom, sounds twice a bar and
    // the first notes of a bar fit the chord before as well.
    const std::vector<std::vector<int>> chords { { 57, 60, 64, 67 }, { 53, 57, 60, 64 }, { 48, 52, 55, 59 }, { 43, 47, 50, 53 } };
    // Positions in the chord, with 0 as the root. Six steps against sixteen sixteenths put the
    // root at steps 5 and 11 of each bar. Bar two therefore opens with E, C, A, C, A, all of them
    // in Am7 as well, and its F comes only at 5.25, yet the chord has to start at 4.
    const std::vector<size_t> pattern { 3, 2, 1, 2, 1, 0 };
    PlayedNotes notes;
    for (size_t bar = 0; bar < chords.size(); ++bar)
        for (int s = 0; s < 16; ++s)
            notes.push_back ({ 4.0 * (double) bar + 0.25 * s, 0.2, chords[bar][pattern[(size_t) s % pattern.size()]], 100, 1 });
    expectChords (notes, 16, { { 0, 4, { 9, Quality::Minor7, -1 } }, { 4, 4, { 5, Quality::Major7, -1 } },
                               { 8, 4, { 0, Quality::Major7, -1 } }, { 12, 4, G7 } }, "cascade");
}

TEST (ChordSegmentationTest, PassingTonesInAMelodyDoNotStartChords)
{
    PlayedNotes notes;
    addChord (notes, 0, 4, cMajor);
    addChord (notes, 4, 4, fMajor);
    addChord (notes, 8, 4, gMajor);
    addChord (notes, 12, 4, cMajor);
    // Quarter notes stepping through the bars, with passing tones.
    const std::vector<int> melody { 72, 74, 76, 77, 77, 76, 74, 72, 74, 71, 69, 71, 72, 74, 72, 72 };
    // The melody goes on its own channel above the chords. In bar one it plays C, D, E, F, so D
    // and F lie outside the C chord for a full beat each without splitting it.
    for (size_t i = 0; i < melody.size(); ++i)
        notes.push_back ({ (double) i, 1.0, melody[i], 100, 2 });
    expectChords (notes, 16, { { 0, 4, C }, { 4, 4, F }, { 8, 4, G }, { 12, 4, C } }, "melody");
}

TEST (ChordSegmentationTest, LooseTimingLandsOnTheBeat)
{
    PlayedNotes notes;
    notes.push_back ({ 0.05, 3.8, 48, 90, 1 });
    notes.push_back ({ 0.0, 3.7, 52, 90, 1 });
    notes.push_back ({ 0.1, 3.85, 55, 90, 1 });
    notes.push_back ({ 3.9, 4.0, 45, 90, 1 });  // early into bar 2
    notes.push_back ({ 3.85, 4.2, 52, 90, 1 }); // and held a little into bar 3
    notes.push_back ({ 4.12, 3.7, 48, 90, 1 });  // late
    notes.push_back ({ 8.15, 3.5, 43, 90, 1 });
    notes.push_back ({ 7.92, 3.8, 47, 90, 1 });
    notes.push_back ({ 8.0, 3.6, 50, 90, 1 });
    // The notes of Am start at 3.85, 3.9 and 4.12 and one of them rings until 8.05, past the first
    // note of G at 7.92. The boundaries must still be exactly 4 and 8.
    expectChords (notes, 12, { { 0, 4, C }, { 4, 4, Am }, { 8, 4, G } }, "loose");

    // A chord pushed half a beat early is played off the beat: it starts there.
    PlayedNotes pushed;
    // Here all three notes of F start together at 3.5, just as C stops, so the change must not be
    // pulled to the bar line at 4.
    addChord (pushed, 0, 3.5, cMajor);
    addChord (pushed, 3.5, 4.5, fMajor);
    expectChords (pushed, 8, { { 0, 3.5, C }, { 3.5, 4.5, F } }, "pushed");
}

TEST (ChordSegmentationTest, TiedAndRepeatedNotesKeepTheChord)
{
    PlayedNotes notes;
    addChord (notes, 0, 2, cMajor);
    addChord (notes, 2, 2, cMajor);       // tied over
    addChord (notes, 4, 0.5, cMajor);     // restruck in a rhythm
    addChord (notes, 5, 0.5, cMajor);
    addChord (notes, 6, 0.5, cMajor);
    addChord (notes, 8, 4, fMajor);
    // Added last although it starts at 0, so the notes are not in order of time. It also sounds
    // through the rests between the restruck chords.
    notes.push_back ({ 0, 8, 36, 90, 1 }); // a bass held under both bars of C
    expectChords (notes, 12, { { 0, 8, C }, { 8, 4, F } }, "tied");
}

TEST (ChordSegmentationTest, DrumsAndUnusableNotesAreIgnored)
{
    PlayedNotes notes;
    addChord (notes, 0, 4, cMajor);
    addChord (notes, 4, 4, gMajor);
    // Read as pitches, these drums would be C, D, F#, C# and D# on every beat and would spoil both
    // chords.
    for (int beat = 0; beat < 8; ++beat)
        addChord (notes, beat, 0.25, { 36, 38, 42, 49, 51 }, cb::drumChannel);
    // Three notes that cannot be used: no length, a negative length, and a pitch above the MIDI
    // range. The first two are C#, which would clash with the C chord if they counted.
    notes.push_back ({ 1.0, 0.0, 61, 100, 1 });
    notes.push_back ({ 2.0, -1.0, 61, 100, 1 });
    notes.push_back ({ 2.0, 1.0, 300, 100, 1 });
    expectChords (notes, 8, { { 0, 4, C }, { 4, 4, G } }, "drums");

    EXPECT_TRUE (cb::segmentChords ({}).empty());
    PlayedNotes drumsOnly;
    // These pitches would spell C, E, G, so an empty result shows that the channel decides and not
    // the pitches.
    addChord (drumsOnly, 0, 1, { 36, 40, 43 }, cb::drumChannel);
    EXPECT_TRUE (cb::segmentChords (drumsOnly).empty());
}

// ---- keys -----------------------------------------------------------------------------

std::vector<cb::DetectedChord> bars (const std::vector<Chord>& chords)
{
    std::vector<cb::DetectedChord> result;
    // One chord to a bar with no gaps: the third chord starts at 8 and ends at 12.
    for (size_t i = 0; i < chords.size(); ++i)
        result.push_back ({ 4.0 * (double) i, 4.0, chords[i] });
    return result;
}

TEST (KeyDetectionTest, KeysOfMajorMinorAndModalProgressions)
{
    using cb::Scale;
    const Chord Dm { 2, Quality::Minor, -1 }, Em { 4, Quality::Minor, -1 }, E { 4, Quality::Major, -1 },
                E7 { 4, Quality::Dominant7, -1 }, D { 2, Quality::Major, -1 }, Bb { 10, Quality::Major, -1 },
                Dm7 { 2, Quality::Minor7, -1 }, Fsharp { 6, Quality::Major, -1 }, Bm { 11, Quality::Minor, -1 },
                Fm { 5, Quality::Minor, -1 }, Csharp7 { 1, Quality::Dominant7, -1 };

    struct Row { const char* label; std::vector<Chord> chords; std::vector<cb::MusicalKey> accepted; };
    // A row accepts several keys where the chords leave the choice open: in Am, Dm, E7, Am the G#
    // points to harmonic minor while the rest fits natural minor. The modal rows use only notes of
    // a major key on another tonic, so notes alone cannot settle them: Dm7 and G fit C major, yet
    // D Dorian is wanted.
    const std::vector<Row> rows {
        { "I vi IV V I",          { C, Am, F, G, C },       { { 0, Scale::Major } } },
        { "I V vi IV",            { C, G, Am, F },          { { 0, Scale::Major } } },
        { "i iv v i",             { Am, Dm, Em, Am },       { { 9, Scale::Minor } } },
        { "i VI VII i",           { Am, F, G, Am },         { { 9, Scale::Minor } } },
        { "i iv V7 i",            { Am, Dm, E7, Am },       { { 9, Scale::Minor }, { 9, Scale::HarmonicMinor } } },
        { "i VII VI V",           { Am, G, F, E },          { { 9, Scale::Minor }, { 9, Scale::HarmonicMinor } } },
        { "B minor, i V i",       { Bm, Fsharp, Bm },       { { 11, Scale::Minor }, { 11, Scale::HarmonicMinor } } },
        { "F minor, i V7 i",      { Fm, { 0, Quality::Dominant7, -1 }, Fm }, { { 5, Scale::Minor }, { 5, Scale::HarmonicMinor } } },
        { "F# minor, V7 i",       { { 6, Quality::Minor, -1 }, Csharp7, { 6, Quality::Minor, -1 } },
                                                            { { 6, Scale::Minor }, { 6, Scale::HarmonicMinor } } },
        { "Dorian i IV i",        { Dm7, G, Dm7, G, Dm7 },  { { 2, Scale::Dorian } } },
        { "Mixolydian I bVII IV I", { G, F, C, G },         { { 7, Scale::Mixolydian } } },
        { "Lydian I II I",        { C, D, C, D, C },        { { 0, Scale::Lydian } } },
        { "Phrygian i bII i",     { Em, F, Em, F, Em },     { { 4, Scale::Phrygian } } },
        { "Major with a borrowed bVII", { C, Bb, F, C },    { { 0, Scale::Major }, { 0, Scale::Mixolydian } } },
        { "A major with V/V",     { { 9, Quality::Major, -1 }, { 11, Quality::Major, -1 }, E, { 9, Quality::Major, -1 } },
                                                            { { 9, Scale::Major }, { 9, Scale::Lydian } } },
    };
    for (const auto& row : rows)
    {
        const auto key = cb::detectKey (bars (row.chords));
        bool ok = false;
        for (const auto& k : row.accepted)
            ok = ok || key == k;
        EXPECT_TRUE (ok) << row.label << ": got tonic " << key.tonic << " " << cb::scaleName (key.scale);
    }
    // Without chords the answer is C major, so callers get a usable key even for empty input.
    EXPECT_EQ (cb::detectKey ({}), (cb::MusicalKey { 0, Scale::Major }));
}

TEST (KeyDetectionTest, DetectedChordsAreNamedAndNumberedLikeCards)
{
    using cb::Scale;
    struct Row { Chord chord; cb::MusicalKey key; std::string name, numeral; };
    // The numeral follows from the distance to the tonic: C# in A major is 1 - 9 + 12 = 4
    // semitones up, hence iii. It leaves out the seventh and the slash bass, which appear in the
    // name only. The 7 after the degree sign stands in a literal of its own because a hex escape
    // would otherwise swallow it as another digit.
    const std::vector<Row> rows {
        { { 9, Quality::Minor, -1 },      { 9, Scale::Minor },  "Am",    "i" },
        { { 4, Quality::Dominant7, -1 },  { 9, Scale::HarmonicMinor }, "E7", "V" },
        { { 8, Quality::Major7, -1 },     { 0, Scale::Major },  "Abmaj7", "bVI" },
        { { 6, Quality::Diminished7, -1 }, { 7, Scale::Major }, "F#\xC2\xB0" "7", "vii\xC2\xB0" },
        { { 0, Quality::Major, 4 },       { 0, Scale::Major },  "C/E",   "I" },
        { { 10, Quality::Major, -1 },     { 5, Scale::Major },  "Bb",    "IV" },
        { { 1, Quality::Minor, -1 },      { 9, Scale::Major },  "C#m",   "iii" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (cb::chordNameIn (row.chord, row.key), row.name);
        EXPECT_EQ (cb::chordInKey (row.chord, row.key).roman, row.numeral);
    }
}

} // namespace

/*
 * Checks how pitch classes and chords are spelled in a key, and how chord names are shortened for
 * display. Spelling is tested from the bottom up: a name by key, a name on a given letter, then
 * whole chords, where the numeral picks the root's letter and a chord-tone bass follows from the
 * root. The shortening tests swap a quality suffix for its brief form while root and slash bass
 * stay as written. The last test joins both halves by shortening names that chordNameInKey
 * produced across twelve major keys.
 */
#include "engine/Naming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using cb::Quality;
using cb::Scale;

// Characters of a UTF-8 text: every byte that does not continue a sequence.
size_t codePoints (const std::string& text)
{
    size_t n = 0;
    // The degree sign is the bytes 0xC2 0xB0. 0xB0 & 0xC0 is 0x80, so it is skipped, and the
    // suffix of a diminished seventh counts as 2 characters although it has 3 bytes.
    for (const auto c : text)
        n += ((unsigned char) c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The tonic is a pitch class counted in semitones from C, so 9 is A. The label is used just for
// failure messages.
struct Key
{
    const char* label;
    int tonic;
    Scale scale;
};

TEST (NamingTest, PitchClassSpellingsByKey)
{
    // Indexed by pitch class. Flat-side and sharp-side keys use one of these lists whole, while C
    // major and A minor mix the two: C major has F# next to Bb, and A minor has G# next to Bb.
    const std::vector<std::string> flats { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    const std::vector<std::string> sharps { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    struct Row { Key key; std::vector<std::string> names; };
    const std::vector<Row> rows {
        { { "C major", 0, Scale::Major },            { "C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" } },
        { { "A minor", 9, Scale::Minor },            { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "Bb", "B" } },
        { { "Eb major", 3, Scale::Major },           flats },
        { { "C# major", 1, Scale::Major },           flats },
        { { "Ab major", 8, Scale::Major },           flats },
        { { "Bb minor", 10, Scale::Minor },          flats },
        { { "Bb Mixolydian", 10, Scale::Mixolydian }, flats },
        { { "C# minor", 1, Scale::Minor },           sharps },
        { { "Eb minor", 3, Scale::Minor },           sharps },
        { { "F# major", 6, Scale::Major },           sharps },
        { { "F# minor", 6, Scale::Minor },           sharps },
        { { "G# minor", 8, Scale::Minor },           sharps },
        { { "E Dorian", 4, Scale::Dorian },          sharps },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.key.label);
        for (int pc = 0; pc < 12; ++pc)
            EXPECT_EQ (cb::noteNameInKey (pc, row.key.tonic, row.key.scale), row.names[(size_t) pc]) << pc;
    }
}

// The side is decided by the relative major, so a minor key or mode can differ from a major key on
// the same tonic. Pitch class 3 is Eb as a major tonic but D# as a minor one.
TEST (NamingTest, KeySideAndTonicLetter)
{
    EXPECT_FALSE (cb::isSharpSideKey (0, Scale::Major));
    EXPECT_FALSE (cb::isSharpSideKey (9, Scale::Minor));
    EXPECT_TRUE (cb::isSharpSideKey (4, Scale::Dorian));     // relative major D
    EXPECT_TRUE (cb::isSharpSideKey (3, Scale::Minor));      // relative major F#
    EXPECT_FALSE (cb::isSharpSideKey (1, Scale::Major));

    // Letters are numbered from C = 0 to B = 6, independent of any accidental.
    EXPECT_EQ (cb::tonicLetter (1, Scale::Major), 1);        // Db
    EXPECT_EQ (cb::tonicLetter (3, Scale::Minor), 1);        // D#
    EXPECT_EQ (cb::tonicLetter (6, Scale::Major), 3);        // F#
    EXPECT_EQ (cb::tonicLetter (10, Scale::Minor), 6);       // Bb
    EXPECT_EQ (cb::tonicLetter (21, Scale::Major), 5);       // taken mod 12: A
}

TEST (NamingTest, SpellOnALetter)
{
    // An empty result means that the letter cannot carry the pitch. That happens when it needs
    // more than one accidental, or when the name would be E#, B#, Fb or Cb.
    struct Row { int letter, pc; std::string expected; };
    // B is pitch class 11, so 10 lies one below it and gives Bb. Letter -1 wraps round to 6, also
    // B, so a negative letter must not be used as an index directly. Pitch class 19 wraps to 7,
    // which is G.
    const std::vector<Row> rows {
        { 2, 5, "" },     // E# refused
        { 6, 0, "" },     // B# refused
        { 3, 4, "" },     // Fb refused
        { 0, 11, "" },    // Cb refused
        { 6, 10, "Bb" },
        { 0, 2, "" },     // two semitones away
        { 0, 1, "C#" },
        { 1, 1, "Db" },
        { 3, 6, "F#" },
        { 7, 0, "C" },    // letter taken mod 7
        { -1, 10, "Bb" },
        { 4, 19, "G" },   // pitch class taken mod 12
    };

    for (const auto& row : rows)
        EXPECT_EQ (cb::spellOn (row.letter, row.pc), row.expected) << row.letter << " " << row.pc;

    // Here the flag alone chooses the spelling, with no key or letter involved.
    EXPECT_EQ (cb::keySideName (10, true), "A#");
    EXPECT_EQ (cb::keySideName (10, false), "Bb");
}

TEST (NamingTest, ChordNames)
{
    // Root and bass are both offsets from the tonic, so the bass is not measured from the chord's
    // root: in C, root 7 with bass 11 is G/B.
    struct Row { Key key; cb::RelChord chord; std::string expected; };
    const Key cMajor { "C major", 0, Scale::Major };
    const Key aMinor { "A minor", 9, Scale::Minor };
    const Key aMelodic { "A melodic minor", 9, Scale::MelodicMinor };

    // The numeral settles the letter: offset 1 is C# under #i and Db under bII, and without a
    // numeral the key decides. In F# major vii falls on the letter E, but E# is refused and the
    // name becomes F. A bass that is a chord tone follows the chord, so E has G# below it although
    // C major alone would write Ab. String literals are split before a digit because a hex escape
    // would otherwise swallow it.
    const std::vector<Row> rows {
        { cMajor, { 6, Quality::Diminished7, -1, "#iv\xC2\xB0" },      "F#\xC2\xB0" "7" },
        { cMajor, { 1, Quality::Diminished7, -1, "#i\xC2\xB0" },       "C#\xC2\xB0" "7" },
        { cMajor, { 1, Quality::Diminished7, -1, "" },                 "Db\xC2\xB0" "7" },
        { cMajor, { 1, Quality::Major, -1, "bII" },                    "Db" },
        { cMajor, { 2, Quality::Dominant7, -1, "V/V" },                "D7" },
        { cMajor, { 0, Quality::Major, 7, "I" },                       "C/G" },
        { cMajor, { 7, Quality::Major, 11, "V" },                      "G/B" },
        { cMajor, { 5, Quality::Major7, 0, "IV" },                     "Fmaj7/C" },
        { cMajor, { 2, Quality::Minor7, 0, "ii" },                     "Dm7/C" },
        { cMajor, { 0, Quality::Major, 2, "I" },                       "C/D" },
        { cMajor, { 4, Quality::Major, 8, "III" },                     "E/G#" },
        { cMajor, { 3, Quality::Minor, -1, "#ii" },                    "D#m" },
        { cMajor, { 3, Quality::Minor, -1, "biii" },                   "Ebm" },
        { cMajor, { 10, Quality::Major7, -1, "bVII" },                 "Bbmaj7" },
        { cMajor, { 11, Quality::HalfDiminished7, -1, "vii\xC3\xB8" }, "B\xC3\xB8" "7" },
        { cMajor, { 0, Quality::SevenFlat9, -1, "I" },                 "C7\xE2\x99\xAD" "9" },
        { cMajor, { 0, static_cast<Quality> (40), -1, "I" },           "C" },
        // The numeral's letter also spells a chord-tone bass: C#°7 over E.
        { cMajor, { 1, Quality::Diminished7, 4, "#i\xC2\xB0" },        "C#\xC2\xB0" "7/E" },
        // A non-chord-tone bass keeps the key's spelling after the numeral root.
        { cMajor, { 1, Quality::Major, 2, "#I" },                      "C#/D" },
        { aMelodic, { 3, Quality::Augmented, -1, "bIII+" },           "C+" },
        { aMelodic, { 0, Quality::MinorMajor7, -1, "i" },             "Am(maj7)" },
        { aMinor, { 8, Quality::Major, -1, "bVI" },                   "F" },
        { aMinor, { 1, Quality::Major7, -1, "bII" },                  "Bbmaj7" },
        { { "F# major", 6, Scale::Major }, { 11, Quality::Diminished, -1, "vii\xC2\xB0" }, "F\xC2\xB0" },
        { { "Eb major", 3, Scale::Major }, { 1, Quality::Diminished7, -1, "#i\xC2\xB0" },  "E\xC2\xB0" "7" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (cb::chordNameInKey (row.chord, row.key.tonic, row.key.scale), row.expected)
            << row.key.label << " " << row.chord.roman;
}

// The second argument is the letter of the chord's root, which replaces the numeral. The bass
// letter is counted up from it by the interval the tone has in that quality.
TEST (NamingTest, ChordToneBass)
{
    // Diminished seventh: its 9 is a diminished seventh, one letter higher.
    EXPECT_EQ (cb::chordToneBass ({ 1, Quality::Diminished7, 10 }, 0), "Bb");
    // Root A with bass 6 is again 9 semitones up, but here it is a sixth: five letters above A is
    // F, giving F#. The same distance in the diminished seventh went up six letters.
    EXPECT_EQ (cb::chordToneBass ({ 9, Quality::Six, 6 }, 5), "F#");
    // Ninth and thirteenth reduce to their pitch class.
    EXPECT_EQ (cb::chordToneBass ({ 0, Quality::Major13, 9 }, 0), "A");
    EXPECT_EQ (cb::chordToneBass ({ 0, Quality::Add9, 2 }, 0), "D");
    // The flat nine is a second, not a sharp root.
    EXPECT_EQ (cb::chordToneBass ({ 0, Quality::SevenFlat9, 1 }, 0), "Db");
    // D is no tone of the C major triad, so there is no chord spelling to offer and the result is
    // empty.
    EXPECT_EQ (cb::chordToneBass ({ 0, Quality::Major, 2 }, 0), "");
}

// Covers each quality's full and brief suffix, and keeps the brief forms distinct so that a
// shortened name still identifies its chord.
TEST (NamingTest, ShortQualitySuffixes)
{
    const std::string delta ("\xCE\x94");
    struct Row { Quality quality; std::string full, brief; };
    const std::vector<Row> rows {
        { Quality::Major,           "",                         "" },
        { Quality::Minor,           "m",                        "m" },
        { Quality::Diminished,      "\xC2\xB0",                 "\xC2\xB0" },
        { Quality::Augmented,       "+",                        "+" },
        { Quality::Sus2,            "sus2",                     "sus2" },
        { Quality::Sus4,            "sus4",                     "sus" },
        { Quality::Six,             "6",                        "6" },
        { Quality::MinorSix,        "m6",                       "m6" },
        { Quality::Add9,            "add9",                     "(9)" },
        { Quality::Major7,          "maj7",                     delta + "7" },
        { Quality::Dominant7,       "7",                        "7" },
        { Quality::Minor7,          "m7",                       "m7" },
        { Quality::HalfDiminished7, "\xC3\xB8" "7",             "\xC3\xB8" "7" },
        { Quality::Diminished7,     "\xC2\xB0" "7",             "\xC2\xB0" "7" },
        { Quality::MinorMajor7,     "m(maj7)",                  "m" + delta + "7" },
        { Quality::SevenSus4,       "7sus4",                    "7sus" },
        { Quality::SevenFlat9,      "7\xE2\x99\xAD" "9",         "7\xE2\x99\xAD" "9" },
        { Quality::Major9,          "maj9",                     delta + "9" },
        { Quality::Dominant9,       "9",                        "9" },
        { Quality::Minor9,          "m9",                       "m9" },
        { Quality::Dominant11,      "11",                       "11" },
        { Quality::Minor11,         "m11",                      "m11" },
        { Quality::Major13,         "maj13",                    delta + "13" },
        { Quality::Dominant13,      "13",                       "13" },
        { Quality::Minor13,         "m13",                      "m13" },
    };
    // A quality added to the engine's table fails here until it gets a row, so it cannot escape
    // the clash check below.
    ASSERT_EQ (rows.size(), cb::qualityTable().size());

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.full);
        EXPECT_EQ (cb::qualitySuffix (row.quality), row.full);
        EXPECT_EQ (cb::shortQualitySuffix (row.quality), row.brief);

        // Each short form is read as its own quality only: it is neither the
        // suffix nor the short form of any other.
        for (const auto& other : rows)
        {
            if (other.quality == row.quality)
                continue;
            // Compared with the other full suffixes as well, since a brief form equal to one of
            // those would be read as the wrong chord.
            EXPECT_NE (row.brief, other.full) << other.full;
            EXPECT_NE (row.brief, other.brief) << other.full;
        }

        const auto name = std::string ("C") + row.full;
        EXPECT_EQ (cb::shortChordName (name), "C" + row.brief);
        // Measured in characters because the delta takes two bytes. "Cmaj7" has 5 characters and
        // its short form 3.
        EXPECT_LE (codePoints (cb::shortChordName (name)), codePoints (name));
    }

    // An unlisted quality has no suffix, which matches the full name, where it shows as the bare
    // root.
    EXPECT_EQ (cb::shortQualitySuffix (static_cast<Quality> (40)), std::string());
}

TEST (NamingTest, ShortChordNamesKeepRootAndBass)
{
    const std::string flat ("\xE2\x99\xAD");
    const std::string sharp ("\xE2\x99\xAF");
    const std::string delta ("\xCE\x94");

    struct Row { std::string name, expected; };
    // Accidentals stay in the style they came in: the flat symbol is not turned into b, nor b into
    // the symbol. The suffix has to be recognised whole, so "Emaj7x/G" comes back unchanged even
    // though it begins with a known one. H is not a root letter here.
    const std::vector<Row> rows {
        // Roots with music-symbol and ASCII accidentals.
        { "B" + flat + "maj7",                     "B" + flat + delta + "7" },
        { "Bbmaj7",                                "Bb" + delta + "7" },
        { "F" + sharp + "m(maj7)",                 "F" + sharp + "m" + delta + "7" },
        { "C#sus4",                                "C#sus" },
        { "Am(maj7)",                              "Am" + delta + "7" },
        // The slash bass is part of the chord and stays.
        { "B" + flat + "maj7/D",                   "B" + flat + delta + "7/D" },
        { "C" + sharp + "m(maj7)/G" + sharp,       "C" + sharp + "m" + delta + "7/G" + sharp },
        { "E" + flat + "add9/G",                   "E" + flat + "(9)/G" },
        { "F" + sharp + "7sus4/C" + sharp,         "F" + sharp + "7sus/C" + sharp },
        { "A" + flat + "maj13/E" + flat,           "A" + flat + delta + "13/E" + flat },
        { "G/B",                                   "G/B" },
        { "D" + flat + "m7/C" + flat,              "D" + flat + "m7/C" + flat },
        // ASCII aliases read as their quality.
        { "Cm7b5",                                 "C\xC3\xB8" "7" },
        // Anything that is no chord name is left alone.
        { "",                                      "" },
        { "H7",                                    "H7" },
        { "Cfoo",                                  "Cfoo" },
        { "Emaj7x/G",                              "Emaj7x/G" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (cb::shortChordName (row.name), row.expected) << row.name;
}

TEST (NamingTest, ShortNamesOfEveryChordInEveryKey)
{
    // The short name of any chord the engine names is that name with only
    // its suffix replaced, so root and bass always survive.
    for (int key = 0; key < 12; ++key)
    {
        for (const auto& row : cb::qualityTable())
        {
            // Without a bass, and with one 4 semitones above the tonic. From the root at 10 that
            // is 6 semitones up, a tone of the diminished chords but not of the major triad, so
            // both kinds of bass occur.
            for (const int bass : { -1, 4 })
            {
                const cb::RelChord chord { 10, row.quality, bass, "bVII" };
                const auto full = cb::chordNameInKey (chord, key, Scale::Major);
                const auto slash = full.find ('/');
                // Keeps the slash with the bass name, and is empty when the chord has no slash.
                const auto bassPart = slash == std::string::npos ? std::string() : full.substr (slash);
                // What remains after taking off suffix and bass is the root. In C, "Bbmaj7/E" has
                // 8 bytes, less 2 for "/E" and 4 for "maj7", which leaves "Bb". Sizes are in bytes
                // throughout, so suffixes with symbols are cut correctly too.
                const auto root = full.substr (0, full.size() - bassPart.size() - std::string (row.suffix).size());

                EXPECT_EQ (cb::shortChordName (full), root + cb::shortQualitySuffix (row.quality) + bassPart)
                    << full;
            }
        }
    }
}

} // namespace

/*
 * Checks the MIDI export from chord names down to the bytes on disk. The helpers build strips of
 * slots from relative chords, and plainC gives the settings that each test then alters. The name
 * tests turn a strip into display names and file names, the note tests hold exportNotes against
 * what eventsFor yields for the preview, and the file tests write through exportMidi and read the
 * result back. Seeds matter throughout: where humanize is on, two note lists can be compared only
 * if both were generated from the same seed.
 */
#include "plugin/MidiExport.h"

#include "engine/Accidentals.h"
#include "engine/EventAssembly.h"
#include "engine/MidiFileBuilder.h"
#include "engine/Scale.h"
#include "library/StripVoicing.h"
#include "support/RelChords.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{

using testing_support::chord;
using cb::ExportTarget;
using cb::NoteEvent;
using cb::NoteList;
using Bytes = std::vector<int>;

// Lengths are in bars of four beats, so the default slot covers 4 beats and a half-bar slot 2.
cb::StripSlot slot (const cb::RelChord& c, double bars = 1.0, std::vector<cb::MelodyNote> melody = {})
{
    cb::StripSlot s;
    s.chord = c;
    s.lengthBars = bars;
    s.melody = std::move (melody);
    return s;
}

cb::Strip stripOf (const std::vector<cb::StripSlot>& slots)
{
    cb::Strip strip;
    for (const auto& s : slots)
        strip.add (s);
    return strip;
}

// The first number counts semitones above the key's root, not above C. With root 2, vi lands on 2
// + 9 = 11 and is named Bm.
const cb::RelChord I = chord (0, cb::Quality::Major, "I");
const cb::RelChord IV = chord (5, cb::Quality::Major, "IV");
const cb::RelChord V = chord (7, cb::Quality::Major, "V");
const cb::RelChord vi = chord (9, cb::Quality::Minor, "vi");

/** C major, triads, held chords: the plainest export. */
cb::ParamValues plainC()
{
    // Fields not set here keep their ParamValues defaults, among them seed, humanize and topline,
    // so a changed default reaches every test that starts from these values.
    cb::ParamValues v;
    v.root = 0;
    v.scale = 0;
    v.complexity = 0;
    v.mode = 0;
    return v;
}

// Bytes are held as ints so that they compare directly with literals such as 0xff and print as
// numbers when a test fails. The check is an EXPECT because gtest's ASSERT macros return without a
// value and so don't compile in a function that returns one.
Bytes bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return Bytes (data, data + block.getSize());
}

// Serialises in memory, so a file on disk can be compared with a MidiFile that was never saved.
Bytes bytesOf (const juce::MidiFile& midi)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (midi.writeTo (out));
    const auto* data = static_cast<const juce::uint8*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

/** Microseconds per quarter of the file's tempo event (the first event). */
int tempoOf (const juce::File& file)
{
    // Rounds instead of truncating, since the product of seconds and 1e6 may fall just below the
    // whole number stored in the file. 120 BPM reads back as 60,000,000 / 120 = 500000.
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    EXPECT_TRUE (midi.readFrom (in));
    const auto& first = midi.getTrack (0)->getEventPointer (0)->message;
    EXPECT_TRUE (first.isTempoMetaEvent());
    return juce::roundToInt (first.getTempoSecondsPerQuarterNote() * 1e6);
}

/** The preview's notes that start inside [from, to), moved to start at 0. */
NoteList previewSlice (const NoteList& preview, double from, double to)
{
    // The range is half open, so a note starting exactly on a slot boundary belongs to the later
    // slot only. Notes are picked by start alone and keep their full length, and the loop works on
    // copies, so the preview stays as it was.
    NoteList slice;
    for (auto e : preview)
        if (e.start >= from && e.start < to)
        {
            e.start -= from;
            slice.push_back (e);
        }
    return slice;
}

// Compares index by index, so both lists must be in the same order. The size check is an ASSERT:
// it leaves this helper before an index could run past the shorter list, though the calling test
// carries on.
void expectSameNotes (const NoteList& actual, const NoteList& expected, const std::string& where)
{
    ASSERT_EQ (actual.size(), expected.size()) << where;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        // Slot offsets added and removed again may leave rounding dust.
        EXPECT_NEAR (actual[i].start, expected[i].start, 1e-9) << where << " note " << i;
        EXPECT_NEAR (actual[i].length, expected[i].length, 1e-9) << where << " note " << i;
        EXPECT_EQ (actual[i].pitch, expected[i].pitch) << where << " note " << i;
        EXPECT_EQ (actual[i].velocity, expected[i].velocity) << where << " note " << i;
    }
}

// Looks at where notes start, not at what is sounding: a note held over from before the range is
// not counted. Repeated pitches collapse into one entry. The default range begins below zero, so a
// note starting slightly early is still included.
std::set<int> pitchesOf (const NoteList& notes, double from = -1.0, double to = 1e9)
{
    std::set<int> pitches;
    for (const auto& e : notes)
        if (e.start >= from && e.start < to)
            pitches.insert (e.pitch);
    return pitches;
}

/** Every test writes into a fresh folder of its own. */
class MidiExportFiles : public testing::Test
{
protected:
    // The export folder is only named here, not created, so a successful export also shows that
    // the exporter makes the folder itself.
    void SetUp() override
    {
        root = testing_support::newTemporaryFolder ("vantor-export-test");
        folder = root.getChildFile ("VantorChords");
    }

    void TearDown() override { root.deleteRecursively(); }

    // Hands over values.seed as the seed, so a test can call exportNotes with the same seed and
    // expect the very notes that went into the file. The default tempo of 0 stands for a host that
    // reports none.
    std::optional<juce::File> exportTo (const cb::Strip& strip, const cb::ParamValues& values,
                                        const ExportTarget& target, double hostBpm = 0.0)
    {
        return cb::exportMidi (strip, values, values.seed, target, hostBpm, folder);
    }

    // A folder that was never created counts as empty. Directories are counted along with files,
    // so anything left beside the exported file shows up in the total.
    int filesInFolder() const
    {
        return folder.isDirectory() ? folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) : 0;
    }

    juce::File root;
    juce::File folder;
};

// ---- accidentals -------------------------------------------------------------------

TEST (PrettyAccidentals, WritesFlatsAndSharpsAsSymbolsOnlyWhereTheyAreAccidentals)
{
    // The symbols are written as UTF-8 bytes. Some literals are split in two because a hex escape
    // swallows every hex digit after it: written in one piece, "\xad" followed by "b" would be
    // read as a single, too large escape.
    const std::vector<std::pair<std::string, std::string>> cases {
        { "Eb", "E\xe2\x99\xad" },
        { "bIII", "\xe2\x99\xadIII" },
        { "C#", "C\xe2\x99\xaf" },
        { "F#m7", "F\xe2\x99\xafm7" },
        { "bvii\xc2\xb0", "\xe2\x99\xadvii\xc2\xb0" },
        { "Abm/Eb", "A\xe2\x99\xadm/E\xe2\x99\xad" },
        { "#iv\xc3\xb8", "\xe2\x99\xafiv\xc3\xb8" },
        { "sus4", "sus4" },
        { "sub", "sub" },            // a letter inside a word
        { "C7b9", "C7b9" },          // between digits
        { "b", "b" },                // alone: no next character
        { "bb", "bb" },
        { "Bbb", "B\xe2\x99\xad" "b" }, // only the 'b' after the letter
        { "#", "\xe2\x99\xaf" },
        { "", "" },
        { "\xc2\xb0" "bV", "\xc2\xb0\xe2\x99\xadV" }, // after a multi-byte character
    };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (cb::prettyAccidentals (in), out) << in;
}

// ---- names ----------------------------------------------------------------------------

TEST (ExportNames, SlotNameAppliesComplexityAndSpellsInTheKey)
{
    // The key and complexity are laid over plainC for each case, and expected holds UTF-8 text.
    struct Case
    {
        cb::RelChord chord;
        int root, scale, complexity;
        bool forFileName;
        const char* expected;
    };

    // The optional last number of a chord is its bass, counted from the key's root like the chord
    // itself. In C, the chord on 10 with bass 2 is B flat over D; counted from the chord's own
    // root, that bass would be C.
    const std::vector<Case> cases {
        { I, 0, 0, 0, false, "C" },
        { I, 0, 0, 1, false, "Cmaj7" },
        { I, 0, 0, 7, false, "C" "maj13" }, // complexity above 3 acts as 3
        { vi, 2, 0, 0, false, "Bm" },
        { chord (4, cb::Quality::Minor, "iii"), 2, 0, 0, false, "F\xe2\x99\xafm" },
        { chord (3, cb::Quality::Major, "bIII"), 0, 1, 0, false, "E\xe2\x99\xad" },
        { chord (0, cb::Quality::Major, "I", 4), 0, 0, 0, false, "C/E" },
        { chord (0, cb::Quality::Major, "I", 4), 0, 0, 0, true, "C_E" },
        { chord (10, cb::Quality::Major, "bVII", 2), 0, 0, 0, true, "B\xe2\x99\xad_D" },
    };

    for (const auto& c : cases)
    {
        // Starts from fresh values for each case, so no key or complexity carries over from the
        // one before.
        auto values = plainC();
        values.root = c.root;
        values.scale = c.scale;
        values.complexity = c.complexity;
        EXPECT_EQ (cb::slotName (slot (c.chord), values, c.forFileName).toStdString(), c.expected)
            << c.chord.roman << " in " << c.root << "/" << c.scale;
    }
}

// Slots are joined with a dash and a slash bass with an underscore, which keeps the two apart in
// one name. Index 3 is one past the last of three slots, and like an empty strip it gives an empty
// name instead of failing.
TEST (ExportNames, WholeStripJoinsTheFileNameFormsWithADash)
{
    const auto strip = stripOf ({ slot (I), slot (chord (7, cb::Quality::Major, "V", 11)), slot (vi) });
    const auto values = plainC();

    EXPECT_EQ (cb::exportName (strip, values, ExportTarget::strip()), "C-G_B-Am");
    EXPECT_EQ (cb::exportName (strip, values, ExportTarget::oneSlot (1)), "G_B");
    EXPECT_EQ (cb::exportName (strip, values, ExportTarget::oneSlot (3)), "");
    EXPECT_EQ (cb::exportName ({}, values, ExportTarget::strip()), "");
}

// Pins three rules: illegal characters are dropped, not replaced; outer white space is trimmed;
// and the result is cut to 128 characters with the extension kept, so 200 letters plus ".mid"
// become 124 + 4. If nothing is left, a fixed name steps in, so the result is not empty.
// Accidental symbols pass through here.
TEST (ExportNames, LegalFileNameFollowsJuceRuleAndFallsBack)
{
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "C-G_B-Am", "C-G_B-Am" },
        { "  Dm7 \t", "Dm7" },
        { "a:b?c", "abc" },
        { "\"#@,;:<>*^|?\\/", "Vantor Chords" },
        { "x\"#@,;:<>*^|?\\/y", "xy" },
        { "", "Vantor Chords" },
        { "   ", "Vantor Chords" },
        { juce::String::fromUTF8 ("F\xe2\x99\xafm-B\xe2\x99\xad"), juce::String::fromUTF8 ("F\xe2\x99\xafm-B\xe2\x99\xad") },
        { juce::String::repeatedString ("ab", 100), juce::String::repeatedString ("ab", 64) },
        { juce::String::repeatedString ("a", 200) + ".mid", juce::String::repeatedString ("a", 124) + ".mid" },
    };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (cb::legalFileName (in), out) << in;
}

TEST (ExportNames, TheExportFileNameIsPlainAscii)
{
    // Each chord becomes a one-bar slot of its own, in order.
    struct Case
    {
        std::vector<cb::RelChord> chords;
        int root, complexity;
        const char* expected;
    };
    // Roots wrap at the octave: in A, which is root 9, the chord on 9 gives 18 - 12 = 6, F sharp,
    // and the one on 11 gives 20 - 12 = 8, G sharp.
    const std::vector<Case> cases {
        { { chord (0, cb::Quality::Major, "I"), chord (7, cb::Quality::Major, "V", 11) }, 0, 0, "C-G_B.mid" },
        // F#7b9 in A: sharps keep their "#", the flat sign becomes "b".
        { { chord (9, cb::Quality::SevenFlat9, "VI"), chord (7, cb::Quality::SevenFlat9, "V") }, 9, 0, "F#7b9-E7b9.mid" },
        { { chord (11, cb::Quality::Diminished, "vii\xc2\xb0"), chord (11, cb::Quality::Diminished7, "vii\xc2\xb0") }, 9, 0, "G#dim-G#dim7.mid" },
        { { chord (2, cb::Quality::HalfDiminished7, "ii\xc3\xb8") }, 9, 0, "Bm7b5.mid" },
        { { chord (3, cb::Quality::Major, "bIII") }, 0, 1, "Ebmaj7.mid" }, // the card's name, COMPLEXITY applied
        { { chord (10, cb::Quality::Major, "bVII", 2) }, 0, 0, "Bb_D.mid" },
        { { chord (0, cb::Quality::Augmented, "I+"), chord (0, cb::Quality::MinorMajor7, "i") }, 0, 0, "C+-Cm(maj7).mid" },
        { {}, 0, 0, "Vantor Chords.mid" },
    };
    for (const auto& c : cases)
    {
        cb::Strip strip;
        for (const auto& each : c.chords)
            strip.add (slot (each));
        auto values = plainC();
        values.root = c.root;
        values.complexity = c.complexity;
        const auto name = cb::exportFileName (strip, values);
        EXPECT_EQ (name, c.expected);
        const auto bytes = name.toStdString();
        // The cast matters where char is signed: there a UTF-8 byte of 0x80 or above is negative
        // and would pass the test for being below 128.
        EXPECT_TRUE (std::all_of (bytes.begin(), bytes.end(), [] (char ch) { return (unsigned char) ch < 128; })) << name;
    }

    // Sixteen long names stay within 128 characters, ".mid" kept.
    cb::Strip full;
    // Cm(maj7) with an underscore and a two-character bass takes 11 characters, so sixteen of them
    // with 15 dashes make 191 before the extension, well over the limit.
    for (int i = 0; i < 16; ++i)
        full.add (slot (chord (0, cb::Quality::MinorMajor7, "i", 6)));
    const auto longName = cb::exportFileName (full, plainC());
    EXPECT_LE (longName.length(), 128);
    EXPECT_TRUE (longName.endsWith (".mid"));
}

// ---- drag descriptions ------------------------------------------------------------------

TEST (ExportTargetDescription, ReadsStripAndSlotIndices)
{
    // For descriptions that are not valid, the last two fields are fillers and are not compared.
    struct Case
    {
        juce::var description;
        bool valid;
        bool wholeStrip;
        int slot;
    };

    // Parsing checks the form only, not whether the slot exists: -1 is accepted and a number too
    // large for an int is held at the maximum. Such indices are turned down later, when notes are
    // asked for. The prefix is case-sensitive, and after it come digits with an optional minus
    // sign, without spaces or trailing letters.
    const std::vector<Case> cases {
        { "strip", true, true, 0 },
        { "slot:0", true, false, 0 },
        { "slot:12", true, false, 12 },
        { "slot:007", true, false, 7 },
        { "slot:-1", true, false, -1 },
        { "slot:99999999999999999999", true, false, std::numeric_limits<int>::max() },
        { "slot:", false, false, 0 },
        { "slot:x", false, false, 0 },
        { "slot:1x", false, false, 0 },
        { "slot: 1", false, false, 0 },
        { "slot", false, false, 0 },
        { "Strip", false, false, 0 },
        { "", false, false, 0 },
        { 3, false, false, 0 },
        { juce::var(), false, false, 0 },
    };

    for (const auto& c : cases)
    {
        const auto target = ExportTarget::fromDescription (c.description);
        // Has to stop the test on a mismatch, because the lines below dereference the target.
        ASSERT_EQ (target.has_value(), c.valid) << c.description.toString();
        if (! c.valid)
            continue;
        EXPECT_EQ (target->wholeStrip, c.wholeStrip) << c.description.toString();
        // A whole-strip target has no meaningful slot index, so its value is left unchecked.
        if (! c.wholeStrip)
        {
            EXPECT_EQ (target->slot, c.slot) << c.description.toString();
        }
    }
}

// ---- notes ---------------------------------------------------------------------------------

TEST (ExportNotes, WholeStripIsThePreviewOverTheStripLength)
{
    const auto strip = stripOf ({ slot (I, 0.5), slot (IV, 2.0, { { 4, 0.5, 1.0, 90 } }), slot (V) });
    auto values = plainC();
    values.mode = 2;
    values.humanize = 0.4f;
    values.seed = 77;

    const auto notes = cb::exportNotes (strip, values, values.seed, ExportTarget::strip());
    ASSERT_TRUE (notes.has_value());
    // Exact equality, humanised timing included: the whole strip is not shifted, so no rounding
    // tolerance is needed.
    EXPECT_EQ (notes->notes, cb::eventsFor (values, strip, values.seed));
    // 0.5 + 2 + 1 bars are 3.5 bars, or 14 beats. The length comes from the slots, not from the
    // end of the last note.
    EXPECT_EQ (notes->lengthBeats, 14.0);
}

// With no humanisation and no anticipating rhythm, a slot exported on its
// own sounds exactly like its part of the preview.
TEST (ExportNotes, OneSlotEqualsItsPartOfThePreview)
{
    // One set of playing settings, with a name that appears in failure messages.
    struct Style
    {
        const char* name;
        int mode, rhythm, arp, rate;
        float swing;
        bool topline;
    };

    // Rhythm 4 is kept out of this list: it plays the following slot's chord early, so a slot
    // exported alone would differ from its part of the preview.
    const std::vector<Style> styles {
        { "chords", 0, 0, 0, 3, 0.0f, true },
        { "stabs with swing", 1, 0, 0, 3, 0.4f, true },
        { "charleston, no top line", 1, 3, 0, 3, 0.0f, false },
        { "arp cascade 1/16T", 2, 0, 0, 4, 0.0f, true },
        { "arp gallop 1/8 swung", 2, 0, 4, 1, 0.6f, true },
    };

    // The second note would run from 3.5 to 5.5 in a slot of 4 beats, which leaves half a beat of
    // it.
    auto withInversion = slot (vi, 1.0, { { 0, 0.0, 0.5, 100 }, { 2, 3.5, 2.0, 70 } }); // second note is cut at the slot end
    withInversion.inversionOverride = 2;
    const auto strip = stripOf ({ slot (I, 0.5), withInversion, slot (IV, 2.0, { { 7, 1.0, 1.0, 80 } }), slot (V) });
    // Running sum of the slot lengths in beats: 2, 4, 8 and 4. The closing 18 is the end of the
    // strip, so that entry i + 1 exists for the last slot too.
    const std::vector<double> starts { 0.0, 2.0, 6.0, 14.0, 18.0 };

    for (const auto& style : styles)
    {
        auto values = plainC();
        values.complexity = 2;
        values.spread = 0.5f;
        values.mode = style.mode;
        values.rhythm = style.rhythm;
        values.arp = style.arp;
        values.rate = style.rate;
        values.swing = style.swing;
        values.topline = style.topline;
        values.seed = 5;

        // The preview is built once from the whole strip, then cut at the slot boundaries. A slot
        // exported alone must therefore keep the pitches it has inside the strip, its inversion
        // override included.
        const auto preview = cb::eventsFor (values, strip, values.seed);
        for (int i = 0; i < (int) strip.slots.size(); ++i)
        {
            const auto exported = cb::exportNotes (strip, values, values.seed, ExportTarget::oneSlot (i));
            ASSERT_TRUE (exported.has_value());
            EXPECT_EQ (exported->lengthBeats, starts[(size_t) i + 1] - starts[(size_t) i]);
            expectSameNotes (exported->notes, previewSlice (preview, starts[(size_t) i], starts[(size_t) i + 1]),
                             std::string (style.name) + ", slot " + std::to_string (i));
        }
    }
}

TEST (ExportNotes, PushAnticipatesTheSlotsOwnChord)
{
    const auto strip = stripOf ({ slot (I), slot (IV) });
    auto values = plainC();
    values.mode = 1;
    values.rhythm = 4;

    const auto preview = cb::eventsFor (values, strip, values.seed);
    // Voices the strip directly to learn which pitches belong to which slot. The key and scale
    // given here have to agree with plainC, or the sets would not match the preview.
    const auto voiced = cb::voiceStrip (strip, 0, cb::Scale::Major, 0, cb::voicingFor (values));
    const std::set<int> cChord (voiced[0].notes.begin(), voiced[0].notes.end());
    const std::set<int> fChord (voiced[1].notes.begin(), voiced[1].notes.end());

    // In the preview each slot's last half beat plays the other chord...
    ASSERT_EQ (pitchesOf (preview, 3.5, 4.0), fChord);
    // The strip wraps round: the last slot covers beats 4 to 8, and at 7.5 it already plays the
    // first slot's chord. Both checks are ASSERTs because without anticipation in the preview the
    // rest of the test would prove nothing.
    ASSERT_EQ (pitchesOf (preview, 7.5, 8.0), cChord);

    // ...exported alone, each slot is its own successor.
    const auto first = cb::exportNotes (strip, values, values.seed, ExportTarget::oneSlot (0));
    const auto second = cb::exportNotes (strip, values, values.seed, ExportTarget::oneSlot (1));
    ASSERT_TRUE (first.has_value() && second.has_value());
    // With no upper bound given, this also catches a foreign chord placed beyond the slot's end.
    EXPECT_EQ (pitchesOf (first->notes, 3.5), cChord);
    EXPECT_EQ (pitchesOf (first->notes), cChord);
    EXPECT_EQ (pitchesOf (second->notes, 3.5), fChord);
    EXPECT_EQ (pitchesOf (second->notes), fChord);
}

TEST (ExportNotes, HumanisedSlotDrawsAfreshFromTheSeed)
{
    // The same chord twice, so that any difference between the two halves of the preview can come
    // only from the random draws.
    const auto strip = stripOf ({ slot (I), slot (I) });
    auto values = plainC();
    values.mode = 2;
    values.humanize = 0.8f;
    values.seed = 1234;

    const auto preview = cb::eventsFor (values, strip, values.seed);
    const auto first = cb::exportNotes (strip, values, values.seed, ExportTarget::oneSlot (0));
    const auto second = cb::exportNotes (strip, values, values.seed, ExportTarget::oneSlot (1));
    ASSERT_TRUE (first.has_value() && second.has_value());

    // Two equal slots differ in the preview, which draws on through the
    // strip, but exported alone both start from the seed's first draw.
    EXPECT_NE (previewSlice (preview, 0.0, 4.0), previewSlice (preview, 4.0, 8.0));
    EXPECT_EQ (first->notes, second->notes);
    // previewSlice picks by start time, so this holds only while the seed moves no note of the
    // first slot out of beats 0 to 4 and none of the second slot into them.
    expectSameNotes (first->notes, previewSlice (preview, 0.0, 4.0), "slot 0 matches the preview's start");

    values.seed = 1235;
    EXPECT_NE (cb::exportNotes (strip, values, values.seed, ExportTarget::oneSlot (1))->notes, second->notes);
}

// Covers the index just below the range, the one just past it and the largest int. The first and
// last are values that ExportTarget::fromDescription lets through.
TEST (ExportNotes, NothingToExport)
{
    const auto strip = stripOf ({ slot (I), slot (V) });
    const auto values = plainC();

    EXPECT_FALSE (cb::exportNotes ({}, values, 1, ExportTarget::strip()).has_value());
    EXPECT_FALSE (cb::exportNotes ({}, values, 1, ExportTarget::oneSlot (0)).has_value());
    for (int bad : { -1, 2, std::numeric_limits<int>::max() })
        EXPECT_FALSE (cb::exportNotes (strip, values, 1, ExportTarget::oneSlot (bad)).has_value()) << bad;
}

// ---- files -----------------------------------------------------------------------------------

TEST_F (MidiExportFiles, OneBarCChordAtOneHundredBpmByteForByte)
{
    const auto file = exportTo (stripOf ({ slot (I) }), plainC(), ExportTarget::strip(), 100.0);
    ASSERT_TRUE (file.has_value());
    EXPECT_EQ (*file, folder.getChildFile ("C.mid"));

    // The header announces format 1 with one track and 0x03c0 = 960 ticks per quarter. The track
    // length of 40 counts every byte after it. The second and third notes of each group leave out
    // the status byte, which running status allows. The delta 0x9e 0x00 is a variable-length
    // number: 0x1e * 128 = 3840, four quarters.
    const Bytes expected {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0,
        'M', 'T', 'r', 'k', 0, 0, 0, 40,
        0x00, 0xff, 0x51, 0x03, 0x09, 0x27, 0xc0,       // 600000 us per quarter
        0x00, 0xff, 0x58, 0x04, 0x04, 0x02, 0x01, 0x60, // 4/4
        0x00, 0x90, 48, 100,                            // C3 E3 G3, the close voicing
        0x00, 52, 100,
        0x00, 55, 100,
        0x9e, 0x00, 0x80, 48, 0,                        // 3840 ticks later
        0x00, 52, 0,
        0x00, 55, 0,
        0x00, 0xff, 0x2f, 0x00,                         // end of track at 3840
    };
    EXPECT_EQ (bytesOf (*file), expected);

    // The single slot of a one-slot strip is the same file.
    const auto slotFile = exportTo (stripOf ({ slot (I) }), plainC(), ExportTarget::oneSlot (0), 100.0);
    ASSERT_TRUE (slotFile.has_value());
    EXPECT_EQ (bytesOf (*slotFile), expected);
}

TEST_F (MidiExportFiles, WithoutAHostTempoTheFileSays120Bpm)
{
    const auto strip = stripOf ({ slot (I) });
    // Zero and negative tempos both count as no tempo.
    for (double bpm : { 0.0, -50.0 })
    {
        const auto file = exportTo (strip, plainC(), ExportTarget::strip(), bpm);
        ASSERT_TRUE (file.has_value());
        EXPECT_EQ (tempoOf (*file), 500000) << bpm;
    }
    // 60,000,000 / 133 is 451127.8, which has to be rounded up, not cut off.
    EXPECT_EQ (tempoOf (*exportTo (strip, plainC(), ExportTarget::strip(), 133.0)), 451128);
}

TEST_F (MidiExportFiles, WritesWhatTheBuilderMakesOfTheExportNotes)
{
    // The slots differ in length and only the middle one has a melody, so a wrong slot or offset
    // would change the bytes.
    const auto strip = stripOf ({ slot (I, 0.5), slot (vi, 2.0, { { 4, 0.5, 1.0, 90 } }), slot (V) });
    auto values = plainC();
    values.mode = 2;
    values.arp = 1;
    values.humanize = 0.6f;
    values.seed = 99;

    for (const auto& target : { ExportTarget::strip(), ExportTarget::oneSlot (1) })
    {
        const auto file = exportTo (strip, values, target, 96.0);
        ASSERT_TRUE (file.has_value());
        // Generating the notes again gives the same humanised timing because the seed is the same
        // as in exportTo.
        const auto notes = cb::exportNotes (strip, values, values.seed, target);
        EXPECT_EQ (bytesOf (*file), bytesOf (cb::buildMidiFile (notes->notes, notes->lengthBeats, 96.0)));
    }
    EXPECT_TRUE (folder.getChildFile ("C-Am-G.mid").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("Am.mid").existsAsFile());
}

TEST_F (MidiExportFiles, SlashChordAndIllegalCharactersInFileNames)
{
    const auto slash = chord (0, cb::Quality::Major, "I", 4);
    // The slash of C/E must not reach the path, where it could be taken for a folder separator.
    const auto file = exportTo (stripOf ({ slot (slash), slot (V) }), plainC(), ExportTarget::strip());
    ASSERT_TRUE (file.has_value());
    EXPECT_EQ (file->getFileName(), "C_E-G.mid");
    EXPECT_TRUE (file->existsAsFile());

    const auto slotFile = exportTo (stripOf ({ slot (slash), slot (V) }), plainC(), ExportTarget::oneSlot (0));
    ASSERT_TRUE (slotFile.has_value());
    EXPECT_EQ (slotFile->getFileName(), "C_E.mid");
}

TEST_F (MidiExportFiles, ASecondExportOverwritesTheFirst)
{
    const auto strip = stripOf ({ slot (I), slot (V) });
    auto values = plainC();

    // A longer file of the same name must not leave its tail behind.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("C-G.mid").replaceWithText (juce::String::repeatedString ("x", 5000)));

    const auto first = exportTo (strip, values, ExportTarget::strip());
    ASSERT_TRUE (first.has_value());
    const auto firstBytes = bytesOf (*first);

    // The playing mode is not part of the file name, so the second export lands on the same path
    // with different notes.
    values.mode = 2;
    const auto second = exportTo (strip, values, ExportTarget::strip());
    ASSERT_TRUE (second.has_value());
    EXPECT_EQ (*first, *second);
    EXPECT_NE (bytesOf (*second), firstBytes);

    const auto notes = cb::exportNotes (strip, values, values.seed, ExportTarget::strip());
    // Building without a tempo must give the same bytes as exporting with the default host tempo
    // of 0.
    EXPECT_EQ (bytesOf (*second), bytesOf (cb::buildMidiFile (notes->notes, notes->lengthBeats, std::nullopt)));
    EXPECT_EQ (filesInFolder(), 1);
}

TEST_F (MidiExportFiles, NothingToExportWritesNoFile)
{
    const auto strip = stripOf ({ slot (I), slot (V) });
    auto silent = plainC();
    silent.mode = 7; // not a mode: the generator plays nothing

    auto silentWithMelody = silent;
    // Only the first slot carries a melody, so under the silent mode slot 1 of this strip still
    // has nothing to play.
    const auto melodic = stripOf ({ slot (I, 1.0, { { 0, 0.0, 1.0, 100 } }), slot (V) });

    EXPECT_FALSE (exportTo ({}, plainC(), ExportTarget::strip()).has_value());
    EXPECT_FALSE (exportTo ({}, plainC(), ExportTarget::oneSlot (0)).has_value());
    EXPECT_FALSE (exportTo (strip, plainC(), ExportTarget::oneSlot (-1)).has_value());
    EXPECT_FALSE (exportTo (strip, plainC(), ExportTarget::oneSlot (2)).has_value());
    EXPECT_FALSE (exportTo (strip, silent, ExportTarget::strip()).has_value());
    EXPECT_FALSE (exportTo (melodic, silent, ExportTarget::oneSlot (1)).has_value());
    EXPECT_EQ (filesInFolder(), 0);

    // The melody alone is something to export; with the top line off it is not.
    EXPECT_TRUE (exportTo (melodic, silentWithMelody, ExportTarget::oneSlot (0)).has_value());
    silentWithMelody.topline = false;
    // Clears away the file that the successful export just wrote, so that the final count sees
    // only what the last call leaves.
    folder.deleteRecursively();
    EXPECT_FALSE (exportTo (melodic, silentWithMelody, ExportTarget::oneSlot (0)).has_value());
    EXPECT_EQ (filesInFolder(), 0);
}

TEST_F (MidiExportFiles, AnUnwritableFolderGivesNoFile)
{
    ASSERT_TRUE (root.createDirectory().wasOk());
    // A plain file standing where a parent folder is needed makes creating the folder fail,
    // whatever rights the user running the tests has.
    const auto blocker = root.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    EXPECT_FALSE (cb::exportMidi (stripOf ({ slot (I) }), plainC(), 1, ExportTarget::strip(), 0.0,
                                  blocker.getChildFile ("VantorChords")).has_value());
    // Calls the writer directly with a valid note, so the failure can come only from the path and
    // not from an empty export.
    EXPECT_FALSE (cb::writeMidiFile (blocker.getChildFile ("x.mid"), { { 0.0, 1.0, 60, 100 } }, 4.0, std::nullopt));
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
}

} // namespace

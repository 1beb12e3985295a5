/*
 * Tests the chord strip from building to output. Slots enter through Strip::add, which snaps their
 * length and enforces the limit of 16; toStrip takes the same way in from a library entry. From
 * there melodyEvents turns the slots' notes into timed MIDI pitches, voiceStrip turns the chords
 * into voicings, toValueTree writes the saved form, and withChord replaces one chord and refits
 * its line. Slot lengths are in bars and note times in beats from the start of their slot, with
 * four beats to the bar, so most expected numbers follow from that conversion.
 */
#include "engine/MelodyFit.h"
#include "library/Library.h"
#include "library/Strip.h"
#include "library/StripVoicing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{

using cb::MelodyNote;
using cb::NoteEvent;
using cb::Quality;
using cb::RelChord;
using cb::Strip;
using cb::StripSlot;

// Builds a slot with no separate bass (-1) and no inversion override, so a test states just the
// fields it is about. The length is stored as given; snapping happens later, in Strip::add.
StripSlot slot (const std::string& roman, int rootOffset, double lengthBars = 1.0,
                Quality quality = Quality::Major, std::vector<MelodyNote> melody = {})
{
    StripSlot s;
    s.chord = RelChord { rootOffset, quality, -1, roman };
    s.lengthBars = lengthBars;
    s.melody = std::move (melody);
    return s;
}

// Reduces a strip to its numerals, so tests of order can label slots freely and compare plain
// lists.
std::vector<std::string> romans (const Strip& strip)
{
    std::vector<std::string> result;
    for (const auto& s : strip.slots)
        result.push_back (s.chord.roman);
    return result;
}

//==============================================================================
TEST (StripTest, AddRefusesTheSeventeenthSlot)
{
    Strip strip;
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE (strip.add (slot ("I", 0)));

    EXPECT_TRUE (strip.add (slot ("V", 7)));
    ASSERT_EQ (strip.slots.size(), 16u);

    // Kept to show that a refused add changes nothing: the result is false and the strip still
    // equals this copy.
    const auto full = strip;
    EXPECT_FALSE (strip.add (slot ("IV", 5)));
    EXPECT_EQ (strip, full);
}

TEST (StripTest, AddSnapsTheLength)
{
    // The stored lengths are half a bar, one bar and two bars, and the nearest one wins. A tie
    // goes to the shorter: 0.75 lies midway between 0.5 and 1.0 and gives 0.5, while 0.76 gives
    // 1.0. Zero and negative lengths end at 0.5, and anything above two bars, such as 3.0, at 2.0.
    const std::vector<std::pair<double, double>> table {
        { 0.7, 0.5 }, { 0.75, 0.5 }, { 1.4, 1.0 }, { 1.5, 1.0 }, { 1.6, 2.0 }, { 3.0, 2.0 },
        { 0.5, 0.5 }, { 1.0, 1.0 }, { 2.0, 2.0 }, { 0.76, 1.0 }, { 0.0, 0.5 }, { -4.0, 0.5 },
        { std::numeric_limits<double>::quiet_NaN(), 0.5 },  // never leaves an unplayable length
    };

    for (const auto& [given, stored] : table)
    {
        Strip strip;
        ASSERT_TRUE (strip.add (slot ("I", 0, given)));
        // Both ways are checked, through add and through snapLengthBars directly, so the two
        // cannot drift apart. Exact comparison works because 0.5, 1.0 and 2.0 have exact binary
        // forms.
        EXPECT_EQ (strip.slots[0].lengthBars, stored) << "added " << given;
        EXPECT_EQ (cb::snapLengthBars (given), stored) << given;
    }
}

TEST (StripTest, AddKeepsEverythingElse)
{
    // The notes are deliberately out of time order and the length is off the grid. Only the length
    // may change on the way in (1.5 is a tie and becomes 1.0); the notes must not be sorted.
    auto s = slot ("ii\xC2\xB0", 2, 1.5, Quality::HalfDiminished7, { { 7, 0.5, 1.0, 90 }, { 5, 0.0, 0.5, 100 } });
    s.chord.bassOffset = 8;
    s.inversionOverride = 2;

    Strip strip;
    ASSERT_TRUE (strip.add (s));

    // Comparing whole slots instead of single fields also catches a field that add forgets to
    // copy.
    auto expected = s;
    expected.lengthBars = 1.0;
    EXPECT_EQ (strip.slots[0], expected);
}

TEST (StripTest, AddCopiesASlotOfTheSameStrip)
{
    // Duplicating a chord in place passes one of the strip's own slots,
    // which the growing vector may move while it is being added.
    Strip strip;
    ASSERT_TRUE (strip.add (slot ("I", 0, 2.0)));
    // The loop ends only when add returns false at the limit, so it depends on that refusal.
    while (strip.add (strip.slots[0]))
    {
    }
    ASSERT_EQ (strip.slots.size(), (size_t) Strip::maxSlots);
    for (const auto& added : strip.slots)
        EXPECT_EQ (added, strip.slots[0]);
}

TEST (StripTest, MoveRules)
{
    Strip abcd;
    for (const auto* r : { "A", "B", "C", "D" })
        abcd.add (slot (r, 0));

    struct Row
    {
        int from, to;
        std::vector<std::string> result;
    };
    // The second index is the slot's position after the move. For 0 to 3, A is taken out, leaving
    // B C D, and put back at index 3, which gives B C D A. An index outside 0..3 on either side
    // leaves the strip as it was.
    const std::vector<Row> rows {
        { 0, 3, { "B", "C", "D", "A" } },
        { 3, 0, { "D", "A", "B", "C" } },
        { 1, 2, { "A", "C", "B", "D" } },
        { 2, 1, { "A", "C", "B", "D" } },
        // Not a move: nothing changes.
        { 1, 1, { "A", "B", "C", "D" } },
        { -1, 2, { "A", "B", "C", "D" } },
        { 2, -1, { "A", "B", "C", "D" } },
        { 4, 0, { "A", "B", "C", "D" } },
        { 0, 4, { "A", "B", "C", "D" } },
    };

    for (const auto& row : rows)
    {
        // Each row starts from a fresh copy, so an earlier move cannot influence a later result.
        auto strip = abcd;
        strip.move (row.from, row.to);
        EXPECT_EQ (romans (strip), row.result) << "move (" << row.from << ", " << row.to << ")";
    }

    // The whole slot travels, not just its chord.
    auto strip = abcd;
    strip.slots[0].inversionOverride = 1;
    strip.slots[0].melody = { { 3, 0.0, 1.0, 100 } };
    // Copied before the move, because slots[0] holds another chord afterwards.
    const auto moved = strip.slots[0];
    strip.move (0, 2);
    EXPECT_EQ (strip.slots[2], moved);
}

//==============================================================================
TEST (StripTest, ToStripOfAPlainEntry)
{
    // The entry has neither bars nor a topline, so the slots below must fall back to one bar each
    // and an empty melody. The vi over V also checks that a slash bass survives.
    const std::string json = R"([{"id": "p", "name": "P", "genre": "Pop", "moods": ["Happy"], "scale": "Major",
        "chords": [{"r": "I", "q": ""}, {"r": "bVII", "q": "7"}, {"r": "vi", "q": "m", "bass": "V"}, {"r": "IV", "q": ""}]}])";
    const auto entry = cb::Library::fromJson (json).entries.at (0);

    const auto strip = cb::toStrip (entry);
    ASSERT_EQ (strip.slots.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (strip.slots[i].chord, entry.chords[i]);
        EXPECT_EQ (strip.slots[i].lengthBars, 1.0);
        EXPECT_FALSE (strip.slots[i].inversionOverride.has_value());
        EXPECT_TRUE (strip.slots[i].melody.empty());
    }
    EXPECT_EQ (romans (strip), (std::vector<std::string> { "I", "bVII", "vi", "IV" }));
}

TEST (StripTest, ToStripTakesBarsAndTopline)
{
    cb::LibraryEntry entry;
    entry.chords = { { 0, Quality::Major9, -1, "I" }, { 8, Quality::Major7, -1, "bVI" }, { 5, Quality::Major, 0, "IV" } };
    // Bars and topline run parallel to the chords, one item per chord. An empty note list in the
    // middle must stay with its own chord instead of shifting the later lines forward.
    entry.bars = { 2.0, 0.5, 1.0 };
    // The last line is again out of time order, and toStrip must keep it as written.
    entry.topline = { { { 7, 0.0, 1.5, 100 } }, {}, { { 12, 3.0, 1.0, 100 }, { 9, 0.0, 1.0, 64 } } };

    const auto strip = cb::toStrip (entry);
    ASSERT_EQ (strip.slots.size(), 3u);
    EXPECT_EQ (strip.slots[0].lengthBars, 2.0);
    EXPECT_EQ (strip.slots[1].lengthBars, 0.5);
    EXPECT_EQ (strip.slots[2].lengthBars, 1.0);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (strip.slots[i].chord, entry.chords[i]);
        EXPECT_EQ (strip.slots[i].melody, entry.topline[i]);
    }
}

TEST (StripTest, ToStripGoesThroughAdd)
{
    // Entries built in code are not validated: lengths are snapped and at
    // most 16 chords are taken.
    cb::LibraryEntry entry;
    // Numerals are the running index, so the last one kept tells which chords were taken: "15"
    // means the first sixteen, with 16 to 19 left out. The modulo keeps the roots within an
    // octave.
    for (int i = 0; i < 20; ++i)
        entry.chords.push_back ({ i % 12, Quality::Minor, -1, std::to_string (i) });
    entry.bars.assign (20, 0.75);

    const auto strip = cb::toStrip (entry);
    ASSERT_EQ (strip.slots.size(), 16u);
    EXPECT_EQ (strip.slots.back().chord.roman, "15");
    EXPECT_EQ (strip.slots[0].lengthBars, 0.5);
}

//==============================================================================
std::vector<NoteEvent> eventsOf (const std::vector<StripSlot>& slots, int key, int octave)
{
    // Going through add means test slots obey the same snapping and limit as real ones. The result
    // of add is ignored, so a list longer than sixteen slots would lose its tail silently.
    Strip strip;
    for (const auto& s : slots)
        strip.add (s);
    return cb::melodyEvents (strip, key, octave);
}

TEST (StripTest, MelodyBaseFollowsKeyAndOctave)
{
    struct Row
    {
        int key, octave, base;
    };
    // Keys 0 to 5 sit at 72 plus the key and keys 6 to 11 at 60 plus the key, which keeps the base
    // between 66 and 77 before the octave shift. Key 9 with octave 2 is 69 + 24 = 93; key 17 wraps
    // to 5, so octave -1 gives 77 - 12 = 65.
    const std::vector<Row> rows {
        { 0, 0, 72 }, { 5, 0, 77 }, { 6, 0, 66 }, { 11, 0, 71 },
        { 9, 2, 93 }, { 0, -2, 48 }, { 7, 1, 79 },
        { -1, 0, 71 }, { 12, 0, 72 }, { 17, -1, 65 },  // the key is taken mod 12
    };

    for (const auto& row : rows)
    {
        // A note of 0 semitones sounds the base itself, so the event's pitch can be compared
        // directly.
        const auto events = eventsOf ({ slot ("I", 0, 1.0, Quality::Major, { { 0, 0.0, 1.0, 100 } }) }, row.key, row.octave);
        ASSERT_EQ (events.size(), 1u);
        EXPECT_EQ (events[0].pitch, row.base) << "key " << row.key << " octave " << row.octave;
    }
}

TEST (StripTest, MelodyEventsAreTimedFromTheStripStart)
{
    const auto events = eventsOf ({ slot ("I", 0, 2.0),
                                    slot ("V", 7, 1.0, Quality::Major, { { 7, 0.0, 1.0, 100 }, { 4, 2.5, 0.5, 80 } }),
                                    slot ("vi", 9, 0.5),
                                    slot ("IV", 5, 1.0, Quality::Major, { { -2, 1.0, 2.0, 1 } }) },
                                  0, 0);

    // Semitones count from the key's tonic, not from the chord's root: the 7 under V gives 72 + 7
    // = 79. The fourth slot starts after 8 + 4 + 2 = 14 beats, so its note on beat 1 lands at 15.
    const std::vector<NoteEvent> expected {
        { 8.0, 1.0, 79, 100 },   // second slot, after a first slot of two bars
        { 10.5, 0.5, 76, 80 },
        { 15.0, 2.0, 70, 1 },    // slots without notes still take their time
    };
    EXPECT_EQ (events, expected);
}

TEST (StripTest, MelodyEventsKeepStoredOrder)
{
    // Notes come out as written; sorting is the caller's job.
    const auto events = eventsOf ({ slot ("I", 0, 1.0, Quality::Major, { { 12, 2.0, 1.0, 100 }, { 7, 0.0, 1.0, 100 } }) },
                                  0, 0);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].start, 2.0);
    EXPECT_EQ (events[1].start, 0.0);
}

TEST (StripTest, MelodyFoldsIntoMidiRange)
{
    struct Row
    {
        int key, octave;
        int32_t semis;
        int pitch;
    };
    // Pitches outside 0..127 move by whole octaves until they fit, so the note name stays the
    // same. For 1000 semitones, 72 + 1000 = 1072, and 79 octaves down is 124; for -1000, -928 plus
    // 78 octaves is 8.
    const std::vector<Row> rows {
        { 9, 2, 36, 117 },    // 129 folds one octave down
        { 9, 2, 34, 127 },    // 127 stays
        { 6, -2, -48, 6 },    // 42 - 48 = -6 folds up to 6
        { 0, -2, -48, 0 },    // 0 stays
        { 0, 0, 1000, 124 },  // many octaves at once
        { 0, 0, -1000, 8 },
    };

    for (const auto& row : rows)
    {
        const auto events = eventsOf ({ slot ("I", 0, 1.0, Quality::Major, { { row.semis, 0.0, 1.0, 100 } }) },
                                      row.key, row.octave);
        ASSERT_EQ (events.size(), 1u);
        EXPECT_EQ (events[0].pitch, row.pitch) << "semis " << row.semis;
    }

    // Extreme values neither overflow nor loop for long.
    for (const int32_t semis : { std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min() })
    {
        // Key 11 with octave 2 has the base 71 + 24 = 95, so adding the largest int32_t goes
        // beyond 32 bits. The sum therefore needs a wider type, in the check below as well.
        const auto events = eventsOf ({ slot ("I", 0, 1.0, Quality::Major, { { semis, 0.0, 1.0, 100 } }) }, 11, 2);
        ASSERT_EQ (events.size(), 1u);
        const auto pitch = events[0].pitch;
        EXPECT_TRUE (pitch >= 0 && pitch <= 127) << pitch;
        // A difference divisible by 12 proves that only octaves were moved. The sign does not
        // matter, since a remainder of zero is zero either way.
        EXPECT_EQ (((int64_t) pitch - (71 + 24 + (int64_t) semis)) % 12, 0) << pitch;
    }
}

TEST (StripTest, MelodySkipsAndCutsAtTheSlotEnd)
{
    const auto events = eventsOf ({ slot ("I", 0, 1.0, Quality::Major,
                                          { { 0, 3.9999995, 1.0, 100 },   // starts within a millionth of the end
                                            { 1, 4.0, 1.0, 100 },         // starts at the end
                                            { 2, 3.999998, 1.0, 100 },    // just before the limit: kept, cut short
                                            { 3, 3.0, 2.0, 100 },         // cut to one beat
                                            { 4, 0.0, 4.0, 100 } }),      // fills the slot exactly
                                    slot ("V", 7, 0.5, Quality::Major,
                                          { { 5, 2.0, 1.0, 100 },         // past the end of a half-bar slot
                                            { 6, 1.5, 1.0, 100 } }) },    // cut to half a beat
                                  0, 0);

    // The semitones 0 to 6 number the notes, so the pitches show which survived: 0, 1 and 5 are
    // gone, and 2, 3, 4 and 6 become 74, 75, 76 and 78.
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0].pitch, 74);
    // Compared with a tolerance because 3.999998 has no exact binary form, so 4.0 minus it is not
    // exactly 0.000002.
    EXPECT_NEAR (events[0].length, 0.000002, 1e-12);
    EXPECT_EQ (events[1], (NoteEvent { 3.0, 1.0, 75, 100 }));
    EXPECT_EQ (events[2], (NoteEvent { 0.0, 4.0, 76, 100 }));
    // The second slot starts at beat 4 and lasts two beats. A note at 1.5 starts at 5.5 and has
    // only 2.0 - 1.5 = 0.5 beats left.
    EXPECT_EQ (events[3], (NoteEvent { 5.5, 0.5, 78, 100 }));
}

TEST (StripTest, NoMelodyNoEvents)
{
    EXPECT_TRUE (cb::melodyEvents (Strip {}, 0, 0).empty());
    // Slots without notes take up time but give no events, not even rests.
    EXPECT_TRUE (eventsOf ({ slot ("I", 0), slot ("V", 7, 2.0) }, 4, 1).empty());
}

//==============================================================================
TEST (StripVoicingTest, OverrideHalfBarAndComplexity)
{
    Strip strip;
    strip.add (slot ("I", 0));
    auto dominant = slot ("V", 7);
    // The middle slot alone has its own inversion. The slot after it shows that the override does
    // not leak onward.
    dominant.inversionOverride = 1;
    strip.add (dominant);
    strip.add (slot ("IV", 5, 0.5));

    cb::VoicingParams params;
    params.spread = 0.0f;  // close
    params.inversion = 2;

    const auto voiced = cb::voiceStrip (strip, 0, cb::Scale::Major, 0, params);
    ASSERT_EQ (voiced.size(), 3u);
    // Root position would be 48, 52, 55; the second inversion lifts the two lowest notes an
    // octave, giving 55, 60, 64.
    EXPECT_EQ (voiced[0].notes, (std::vector<int> { 55, 60, 64 }));  // global inversion 2
    EXPECT_EQ (voiced[1].notes, (std::vector<int> { 59, 62, 67 }));  // G major, its own inversion 1
    EXPECT_EQ (voiced[2].notes, (std::vector<int> { 60, 65, 69 }));  // F major, back to the global inversion
    EXPECT_EQ (voiced[0].lengthBeats, 4.0);
    EXPECT_EQ (voiced[2].lengthBeats, 2.0);

    // The override is per slot: the strip itself is unchanged, and an
    // override of 0 (root position) still wins over the global inversion.
    strip.slots[0].inversionOverride = 0;
    EXPECT_EQ (cb::voiceStrip (strip, 0, cb::Scale::Major, 0, params)[0].notes, (std::vector<int> { 48, 52, 55 }));

    // In D, with sevenths: I is D maj7, voiced close from MIDI 50.
    params.inversion = 0;
    // An empty override means follow the global inversion, which is different from an override of
    // 0. It has to be cleared here for the global 0 to be what is tested.
    strip.slots[0].inversionOverride.reset();
    const auto sevenths = cb::voiceStrip (strip, 2, cb::Scale::Major, 1, params);
    EXPECT_EQ (sevenths[0].notes, (std::vector<int> { 50, 54, 57, 61 }));
}

TEST (StripVoicingTest, EmptyStrip)
{
    EXPECT_TRUE (cb::voiceStrip (Strip {}, 0, cb::Scale::Minor, 2, cb::VoicingParams {}).empty());
}

//==============================================================================
TEST (StripTest, ValueTreeLayout)
{
    Strip strip;
    // The first slot fills every optional part and the second leaves them out, so both saved forms
    // are covered. The odd note values, a negative pitch and a length of 0.01, must be written
    // unrounded.
    auto first = slot ("ii\xC2\xB0", 2, 0.5, Quality::HalfDiminished7, { { -3, 0.5, 1.25, 90 }, { 48, 0.0, 0.01, 1 } });
    first.chord.bassOffset = 8;
    first.inversionOverride = 3;
    strip.add (first);
    strip.add (slot ("V", 7, 2.0));

    const auto tree = strip.toValueTree();
    EXPECT_EQ (tree.getType().toString(), "STRIP");
    EXPECT_EQ (tree.getNumProperties(), 0);
    ASSERT_EQ (tree.getNumChildren(), 2);

    // Lists the names in stored order, so the comparisons below fix the order of the properties as
    // well as their presence.
    const auto propertyNames = [] (const juce::ValueTree& t)
    {
        std::vector<std::string> names;
        for (int i = 0; i < t.getNumProperties(); ++i)
            names.push_back (t.getPropertyName (i).toString().toStdString());
        return names;
    };

    const auto a = tree.getChild (0);
    EXPECT_EQ (a.getType().toString(), "SLOT");
    EXPECT_EQ (propertyNames (a), (std::vector<std::string> { "rootOffset", "quality", "bassOffset", "roman",
                                                              "lengthBars", "inversionOverride" }));
    // Types are checked before values, because the casts would also convert a number stored as
    // text or in another numeric type.
    EXPECT_TRUE (a["rootOffset"].isInt());
    EXPECT_EQ ((int) a["rootOffset"], 2);
    EXPECT_TRUE (a["quality"].isInt());
    // The quality is saved as its enum number. Reordering the enum would change the meaning of
    // strips already saved, and this literal makes such a change visible.
    EXPECT_EQ ((int) a["quality"], 12);
    EXPECT_EQ ((int) a["bassOffset"], 8);
    EXPECT_TRUE (a["roman"].isString());
    EXPECT_EQ (a["roman"].toString().toStdString(), "ii\xC2\xB0");
    EXPECT_TRUE (a["lengthBars"].isDouble());
    EXPECT_EQ ((double) a["lengthBars"], 0.5);
    EXPECT_TRUE (a["inversionOverride"].isInt());
    EXPECT_EQ ((int) a["inversionOverride"], 3);

    ASSERT_EQ (a.getNumChildren(), 2);
    // The first child is the note at beat 0.5, although the second one starts earlier: notes are
    // saved in stored order.
    const auto note = a.getChild (0);
    EXPECT_EQ (note.getType().toString(), "NOTE");
    EXPECT_EQ (propertyNames (note), (std::vector<std::string> { "semis", "start", "length", "velocity" }));
    EXPECT_TRUE (note["semis"].isInt());
    EXPECT_EQ ((int) note["semis"], -3);
    EXPECT_TRUE (note["start"].isDouble());
    EXPECT_EQ ((double) note["start"], 0.5);
    EXPECT_TRUE (note["length"].isDouble());
    EXPECT_EQ ((double) note["length"], 1.25);
    EXPECT_TRUE (note["velocity"].isInt());
    EXPECT_EQ ((int) note["velocity"], 90);
    EXPECT_EQ ((int) a.getChild (1)["semis"], 48);
    EXPECT_EQ ((double) a.getChild (1)["length"], 0.01);

    // No override: no attribute, and no notes: no children.
    const auto b = tree.getChild (1);
    EXPECT_EQ (propertyNames (b), (std::vector<std::string> { "rootOffset", "quality", "bassOffset", "roman",
                                                              "lengthBars" }));
    EXPECT_EQ ((int) b["bassOffset"], -1);
    EXPECT_EQ ((double) b["lengthBars"], 2.0);
    EXPECT_EQ (b.getNumChildren(), 0);

    // As the saved XML shows it.
    const auto xml = tree.createXml();
    ASSERT_NE (xml, nullptr);
    // Pins the text itself, with the double written as "2.0" and a slot without notes as a closed
    // element with no children.
    EXPECT_EQ (xml->getChildElement (1)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<SLOT rootOffset=\"7\" quality=\"0\" bassOffset=\"-1\" roman=\"V\" lengthBars=\"2.0\"/>");
}

TEST (StripTest, EmptyStripValueTree)
{
    const auto tree = Strip {}.toValueTree();
    EXPECT_EQ (tree.getType().toString(), "STRIP");
    EXPECT_EQ (tree.getNumChildren(), 0);
}

} // namespace

namespace
{

// A chord put in a slot's place brings the slot's line along, fitted to it.
TEST (StripWithChord, ANewChordGetsTheLineFittedToItAndTheSameChordKeepsIt)
{
    // Starlight Bossa's V7b9 card in A: F, G#, B, with its own rhythm.
    auto card = slot ("V", 7, 1.0, Quality::SevenFlat9,
                      { { 8, 0.0, 1.5, 100 }, { 11, 1.5, 0.5, 90 }, { 14, 2.0, 2.0, 80 } });
    card.inversionOverride = 2;
    // IVmaj7 holds 5, 9, 12 and 16 semitones above the tonic, which is what the fitted line is
    // measured against.
    const RelChord ivMaj7 { 5, Quality::Major7, -1, "IV" };

    const auto replaced = cb::withChord (card, ivMaj7, cb::Scale::Major);
    EXPECT_EQ (replaced.chord, ivMaj7);
    EXPECT_EQ (replaced.lengthBars, 1.0);
    EXPECT_EQ (replaced.inversionOverride, std::optional<int32_t> (2));
    // The long notes move to tones of the new chord, 8 to 9 and 14 to 12, while the short 11 stays
    // although the chord lacks it. Starts, lengths and velocities are untouched.
    EXPECT_EQ (replaced.melody, (std::vector<MelodyNote> { { 9, 0.0, 1.5, 100 }, { 11, 1.5, 0.5, 90 }, { 12, 2.0, 2.0, 80 } }));
    EXPECT_EQ (replaced.melody, cb::fitMelody (card.melody, ivMaj7, cb::Scale::Major));

    // The same chord, even under another numeral, keeps a line written with
    // tones outside it (the 11 here is the V7sus4's third, sung on beat 3).
    auto sus = slot ("V", 7, 1.0, Quality::SevenSus4, { { 11, 2.0, 0.5, 100 } });
    EXPECT_EQ (cb::withChord (sus, sus.chord, cb::Scale::Major).melody, sus.melody);
    // Only the numeral differs here, so it must not count when deciding whether the chord is the
    // same. Refitting would be free to move the 11.
    EXPECT_EQ (cb::withChord (sus, RelChord { 7, Quality::SevenSus4, -1, "V7sus4" }, cb::Scale::Major).melody, sus.melody);

    // A line the new chord cannot carry is dropped; the chord still changes.
    auto climb = slot ("I", 0, 2.0, Quality::Minor, { { 0, 0.0, 1.0, 100 }, { 1, 2.0, 1.0, 100 }, { 2, 4.0, 1.0, 100 }, { 3, 6.0, 1.0, 100 } });
    const auto major = cb::withChord (climb, RelChord { 0, Quality::Major, -1, "I" }, cb::Scale::Major);
    EXPECT_EQ (major.chord.quality, Quality::Major);
    // An empty melody is a regular result of replacing a chord, so code calling withChord cannot
    // assume that a slot with notes still has some afterwards.
    EXPECT_TRUE (major.melody.empty());
    EXPECT_EQ (major.lengthBars, 2.0);
}

} // namespace

/*
 * Checks the notes that cb::generateEvents produces from voiced slots and style parameters. Small
 * builders make the styles and the expected note lists, which feed a table of exact cases and a
 * second table that reads arpeggio orders as pool indices. The Humanize tests then cover the
 * seeded variation: no effect at zero, repeatability, slot bounds, and one output pinned value by
 * value. Times and lengths are in beats, and slots follow one another from beat 0.
 */
#include "engine/PatternGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>

namespace cb
{
// Lets gtest print notes when a comparison fails (file-local so other test
// files may define their own).
static void PrintTo (const NoteEvent& e, std::ostream* os)
{
    *os << "{" << e.start << ", " << e.length << ", " << e.pitch << ", " << e.velocity << "}";
}
} // namespace cb

namespace
{

using cb::NoteEvent;
using cb::NoteList;
using cb::StyleParams;
using cb::VoicedSlot;

// Modes used here are 0 for held chords, 1 for rhythm patterns and 2 for arpeggios. Fields not set
// keep the StyleParams defaults, and the exact tables hold only while the default humanize is
// zero.
StyleParams style (int32_t mode, float gate = 1.0f)
{
    StyleParams s;
    s.mode = mode;
    s.gate = gate;
    return s;
}

// Patterns as the cases use them: 0 stabs, 1 offbeat, 2 pulse, 3 Charleston, 4 push.
StyleParams rhythm (int32_t pattern, float swing = 0.0f)
{
    auto s = style (1);
    s.rhythm = pattern;
    s.swing = swing;
    return s;
}

// Rates 0 to 4 are quarters, eighths, eighth triplets, sixteenths and sixteenth triplets, as the
// step lengths in the cases show. The octaves argument sets how many octave copies of the slot's
// notes go into the pool.
StyleParams arp (int32_t pattern, int32_t rate, float gate = 1.0f, float swing = 0.0f, int32_t octaves = 1)
{
    auto s = style (2, gate);
    s.arp = pattern;
    s.rate = rate;
    s.swing = swing;
    s.arpOctaves = octaves;
    return s;
}

// One note per given start, all of the same length and pitch.
NoteList notesAt (std::initializer_list<double> starts, double length, int pitch, int velocity = 100)
{
    NoteList out;
    for (auto s : starts)
        out.push_back ({ s, length, pitch, velocity });
    return out;
}

// Steps of an arpeggio: start k * step (+ swing on odd steps), pitches in
// order; a swung last step is cut at the slot end.
NoteList steps (std::initializer_list<int> pitches, double step, double length, double oddOffset = 0.0,
                double slotEnd = 1e9)
{
    NoteList out;
    size_t k = 0;
    for (auto p : pitches)
    {
        // Multiplying instead of adding step repeatedly keeps rounding from building up, which
        // matters for steps of 1/3 compared exactly.
        double start = static_cast<double> (k) * step;
        if (k % 2 == 1)
            start += oddOffset;
        // With eighths swung by 0.15, step 7 starts at 3.65, so a slot end of 4 cuts its length
        // from 0.5 to 0.35. The default slotEnd is so far away that nothing is cut.
        out.push_back ({ start, std::min (length, slotEnd - start), p, 100 });
        ++k;
    }
    return out;
}

// One row of the exact table. The name becomes part of the gtest test name, so it must be unique
// and use only letters, digits and underscores.
struct PatternCase
{
    std::string name;
    std::vector<VoicedSlot> slots;
    StyleParams style;
    NoteList expected;
};

// Four beats long, which is one bar in these patterns.
const VoicedSlot cTriad { { 60, 64, 67 }, 4.0 };

std::vector<PatternCase> patternCases()
{
    // The style fields are floats, so the expected offsets start from the same float widened to
    // double; 0.6 written as a double would differ in the last digits. The eighth swing comes to
    // about 0.15 beat and the rhythm swing to about 0.1.
    const double eighthSwing06 = static_cast<double> (0.6f) * 0.5 * 0.5;
    const double rhythmSwing04 = static_cast<double> (0.4f) * 0.25;
    const double third = 1.0 / 3.0;

    std::vector<PatternCase> cases;

    // The first four cases expect an empty list: no slots, pitches all outside 0 to 127, an
    // unknown mode and an unknown arpeggio.
    cases.push_back ({ "NoSlots", {}, style (0), {} });
    cases.push_back ({ "NotesOutsideMidiRangeAreIgnored", { { { -1, 128, 300 }, 4.0 } }, arp (0, 1), {} });
    cases.push_back ({ "UnknownModePlaysNothing", { cTriad }, style (3), {} });
    cases.push_back ({ "UnknownArpPlaysNothing", { cTriad }, arp (7, 1), {} });

    // The notes go in as 67, 60, 64 and come out in ascending pitch, each held for the full slot
    // despite the 0.3 gate.
    cases.push_back ({ "ChordsOnCTriadIgnoresGate", { { { 67, 60, 64 }, 4.0 } }, style (0, 0.3f),
                       { { 0, 4, 60, 100 }, { 0, 4, 64, 100 }, { 0, 4, 67, 100 } } });

    // The empty slot still occupies its time; the zero-length one adds nothing.
    cases.push_back ({ "ChordsSlotStartsSkipEmptyAndZeroLengthSlots",
                       { { { 60 }, 2.0 }, { {}, 4.0 }, { { 62 }, 0.0 }, { { 64 }, 8.0 } }, style (0),
                       { { 0, 2, 60, 100 }, { 6, 8, 64, 100 } } });

    // The bar pattern is hits at 0, 1.5 and 3, repeated four beats later.
    cases.push_back ({ "StabsTwoBars", { { { 60 }, 8.0 } }, rhythm (0),
                       notesAt ({ 0, 1.5, 3, 4, 5.5, 7 }, 0.5, 60) });
    // Only the hits at 1.5 and 5.5 move, to about 1.6 and 5.6. Those at 3 and 7 fall on the beat
    // and stay put.
    cases.push_back ({ "StabsTwoBarsSwungOffbeatsOnly", { { { 60 }, 8.0 } }, rhythm (0, 0.4f),
                       notesAt ({ 0, 1.5 + rhythmSwing04, 3, 4, 5.5 + rhythmSwing04, 7 }, 0.5, 60) });
    {
        // The swung last hit is cut at the slot end.
        auto expected = notesAt ({ 0.5 + rhythmSwing04, 1.5 + rhythmSwing04, 2.5 + rhythmSwing04 }, 0.5, 60);
        // Starting at about 3.6, the hit has 0.4 beat left. Writing the length as the end minus
        // the same start expression reproduces its rounding.
        expected.push_back ({ 3.5 + rhythmSwing04, 4.0 - (3.5 + rhythmSwing04), 60, 100 });
        cases.push_back ({ "OffbeatEveryHitSwung", { { { 60 }, 4.0 } }, rhythm (1, 0.4f), expected });
    }
    cases.push_back ({ "PulseHalfBarStopsAtSlotEnd", { { { 60 }, 2.0 } }, rhythm (2),
                       notesAt ({ 0, 0.5, 1, 1.5 }, 0.5, 60) });
    {
        // A gate of 0.5 halves the full hit lengths of 1 and 0.5 beat to 0.5 and 0.25.
        auto s = rhythm (3);
        s.gate = 0.5f;
        cases.push_back ({ "CharlestonGateScalesHitLength", { { { 60 }, 4.0 } }, s,
                           { { 0, 0.5, 60, 100 }, { 1.5, 0.25, 60, 100 } } });
    }
    {
        // The last half beat of each slot anticipates the next chord; the last
        // slot wraps round to the first.
        NoteList expected = notesAt ({ 0, 0.5, 1, 1.5, 2, 2.5, 3 }, 0.5, 60);
        // At 3.5 the first slot already plays 62, the second slot's note; at 7.5 the second slot
        // plays 60 again.
        expected.push_back ({ 3.5, 0.5, 62, 100 });
        for (auto e : notesAt ({ 4, 4.5, 5, 5.5, 6, 6.5, 7 }, 0.5, 62))
            expected.push_back (e);
        expected.push_back ({ 7.5, 0.5, 60, 100 });
        cases.push_back ({ "PushAnticipatesNextAndWraps", { { { 60 }, 4.0 }, { { 62 }, 4.0 } }, rhythm (4), expected });
    }
    // With one slot the next chord is the slot itself, so the anticipating hit at 1.5 keeps pitch
    // 60.
    cases.push_back ({ "PushSingleSlotAnticipatesItself", { { { 60 }, 2.0 } }, rhythm (4),
                       notesAt ({ 0, 0.5, 1, 1.5 }, 0.5, 60) });

    // Four beats hold eight eighths, so the three-note sequence stops partway through its third
    // pass.
    cases.push_back ({ "CascadeEighthsCycleThroughSequence", { cTriad }, arp (0, 1),
                       steps ({ 67, 64, 60, 67, 64, 60, 67, 64 }, 0.5, 0.5) });
    cases.push_back ({ "EighthsSwingOddSteps", { cTriad }, arp (0, 1, 1.0f, 0.6f),
                       steps ({ 67, 64, 60, 67, 64, 60, 67, 64 }, 0.5, 0.5, eighthSwing06, 4.0) });
    // A swing of 0.6 is passed, yet the starts must stay at k/3. The quarter and sixteenth-triplet
    // cases check the same for their rates.
    cases.push_back ({ "EighthTripletsNeverSwung", { cTriad }, arp (0, 2, 1.0f, 0.6f),
                       steps ({ 67, 64, 60, 67, 64, 60, 67, 64, 60, 67, 64, 60 }, third, third) });
    cases.push_back ({ "QuartersNeverSwung", { cTriad }, arp (0, 0, 1.0f, 0.6f),
                       steps ({ 67, 64, 60, 67 }, 1.0, 1.0) });
    // The offset is 0.6 * 0.25 / 2, about 0.075. The last step starts at about 0.825 and is cut to
    // 0.175 by the slot end at 1.
    cases.push_back ({ "SixteenthsSwing", { { { 60 }, 1.0 } }, arp (0, 3, 1.0f, 0.6f),
                       steps ({ 60, 60, 60, 60 }, 0.25, 0.25, static_cast<double> (0.6f) * 0.25 * 0.5, 1.0) });
    cases.push_back ({ "SixteenthTripletsNeverSwung", { { { 60 }, 1.0 } }, arp (0, 4, 1.0f, 0.6f),
                       steps ({ 60, 60, 60, 60, 60, 60 }, 1.0 / 6.0, 1.0 / 6.0) });
    cases.push_back ({ "UnknownRateStepsInSixteenths", { { { 60 }, 1.0 } }, arp (0, 9),
                       steps ({ 60, 60, 60, 60 }, 0.25, 0.25) });
    // The length is a tenth of the 0.25 step, about 0.025 beat, while the starts stay on the grid.
    cases.push_back ({ "GateTenthAtSixteenths", { { { 60 }, 1.0 } }, arp (0, 3, 0.1f),
                       steps ({ 60, 60, 60, 60 }, 0.25, static_cast<double> (0.1f) * 0.25) });

    // Gallop walks the pool in order, so it shows the pool itself: three
    // octaves of 100 104 110 without the copies above 127.
    cases.push_back ({ "GallopThreeOctavesNearTopOfRange", { { { 100, 104, 110 }, 4.0 } }, arp (4, 3, 1.0f, 0.0f, 3),
                       { { 0, 0.5, 100, 100 }, { 0.5, 0.25, 104, 100 }, { 0.75, 0.25, 110, 100 },
                         { 1, 0.5, 112, 100 }, { 1.5, 0.25, 116, 100 }, { 1.75, 0.25, 122, 100 },
                         { 2, 0.5, 124, 100 }, { 2.5, 0.25, 100, 100 }, { 2.75, 0.25, 104, 100 },
                         { 3, 0.5, 110, 100 }, { 3.5, 0.25, 112, 100 }, { 3.75, 0.25, 116, 100 } } });
    cases.push_back ({ "ArpOctavesClampedToThree", { { { 120 }, 1.0 } }, arp (4, 3, 1.0f, 0.0f, 9),
                       { { 0, 0.5, 120, 100 }, { 0.5, 0.25, 120, 100 }, { 0.75, 0.25, 120, 100 } } });
    // Zero octaves still leaves the slot's own notes in the pool, so 64 and 60 are played once
    // each.
    cases.push_back ({ "ArpOctavesBelowOneUseOne", { { { 60, 64 }, 2.0 } }, arp (0, 0, 1.0f, 0.0f, 0),
                       steps ({ 64, 60 }, 1.0, 1.0) });

    // Each note is followed by its octave: 60 then 72. For 116 the octave would be 128, above the
    // MIDI range, so 116 is repeated.
    cases.push_back ({ "OctaveLeapIgnoresArpOctavesAndStaysInRange", { { { 60, 116 }, 4.0 } }, arp (3, 0, 1.0f, 0.0f, 3),
                       steps ({ 60, 72, 116, 116 }, 1.0, 1.0) });

    // Bar two continues the hit count, so its upper notes come in the other order.
    cases.push_back ({ "SyncopatedSixteenthsTwoBars", { { { 60, 64, 67 }, 8.0 } }, arp (5, 3),
                       { { 0, 0.75, 60, 112 }, { 0.75, 0.75, 64, 100 }, { 1.5, 0.75, 60, 112 },
                         { 2.25, 0.75, 67, 100 }, { 3, 0.5, 60, 100 }, { 3.5, 0.5, 64, 100 },
                         { 4, 0.75, 60, 112 }, { 4.75, 0.75, 67, 100 }, { 5.5, 0.75, 60, 112 },
                         { 6.25, 0.75, 64, 100 }, { 7, 0.5, 60, 100 }, { 7.5, 0.5, 67, 100 } } });
    // With no upper note to alternate with, 48 takes each hit. The hit at 1.5 lasts 0.375, which
    // is 0.75 times the gate; cutting it to the 0.5 left in the slot before applying the gate
    // would give 0.25.
    cases.push_back ({ "SyncopatedSixteenthsSingleNoteStaysLow", { { { 48 }, 2.0 } }, arp (5, 3, 0.5f),
                       { { 0, 0.375, 48, 112 }, { 0.75, 0.375, 48, 100 }, { 1.5, 0.375, 48, 112 } } });

    // Strums begin every two beats, up from 60 at 0 and down from 67 at 2. Each further note
    // enters 0.03 beat later, and all notes of a strum end together, so later notes are shorter.
    cases.push_back ({ "StrumUpThenDownIgnoringGate", { cTriad }, arp (6, 3, 0.2f),
                       { { 0, 2, 60, 100 }, { 0.03, 2 - 0.03, 64, 100 }, { 0.06, 2 - 0.06, 67, 100 },
                         { 2, 2, 67, 100 }, { 2 + 0.03, 4 - (2 + 0.03), 64, 100 },
                         { 2 + 0.06, 4 - (2 + 0.06), 60, 100 } } });
    // Two beats leave room for the upward strum only.
    cases.push_back ({ "StrumHalfBarSingleOnset", { { { 60, 64 }, 2.0 } }, arp (6, 3),
                       { { 0, 2, 60, 100 }, { 0.03, 2 - 0.03, 64, 100 } } });

    return cases;
}

// Makes gtest show the case name when it prints the parameter.
void PrintTo (const PatternCase& c, std::ostream* os)
{
    *os << c.name;
}

class PatternTable : public testing::TestWithParam<PatternCase>
{
};

// Comparing whole lists checks the number and order of events as well as their values.
TEST_P (PatternTable, GivesExactEvents)
{
    const auto& c = GetParam();
    EXPECT_EQ (cb::generateEvents (c.slots, c.style), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Patterns, PatternTable, testing::ValuesIn (patternCases()),
                          [] (const testing::TestParamInfo<PatternCase>& caseInfo) { return caseInfo.param.name; });

// Index sequences: the pool is 60, 61, ... so each pitch minus 60 is the index.
struct SequenceCase
{
    int32_t arp;
    int poolSize;
    std::vector<int> indices;
};

class IndexSequences : public testing::TestWithParam<SequenceCase>
{
};

TEST_P (IndexSequences, PlayOneFullCycle)
{
    const auto& c = GetParam();
    VoicedSlot slot;
    for (int i = 0; i < c.poolSize; ++i)
        slot.notes.push_back (60 + i);
    // Quarter rate plays one step per beat, so a length equal to the number of indices gives
    // exactly that many notes.
    slot.lengthBeats = static_cast<double> (c.indices.size());

    std::vector<int> played;
    for (const auto& e : cb::generateEvents ({ slot }, arp (c.arp, 0)))
        played.push_back (e.pitch - 60);

    EXPECT_EQ (played, c.indices);
}

// Arpeggio 0 slides a falling window of three down the pool: 4 3 2, 3 2 1, 2 1 0 for five notes.
// Arpeggio 1 starts at index poolSize / 2, spreads outwards, then retraces without repeating
// either end: 2 3 1 4 0, then 4 1 3. Arpeggio 2 climbs in pairs two apart, 0 2, 1 3, 2 4, then
// plays that list backwards. Pools of one and two notes are listed because these shapes shrink
// there; arpeggio 2 on two notes is just 0 1.
INSTANTIATE_TEST_SUITE_P (Arpeggios, IndexSequences, testing::Values (
    SequenceCase { 0, 4, { 3, 2, 1, 2, 1, 0 } },
    SequenceCase { 1, 4, { 2, 3, 1, 0, 1, 3 } },
    SequenceCase { 2, 4, { 0, 2, 1, 3, 3, 1, 2, 0 } },
    SequenceCase { 0, 5, { 4, 3, 2, 3, 2, 1, 2, 1, 0 } },
    SequenceCase { 1, 5, { 2, 3, 1, 4, 0, 4, 1, 3 } },
    SequenceCase { 2, 5, { 0, 2, 1, 3, 2, 4, 4, 2, 3, 1, 2, 0 } },
    SequenceCase { 0, 3, { 2, 1, 0 } },
    SequenceCase { 1, 3, { 1, 2, 0, 2 } },
    SequenceCase { 2, 3, { 0, 2, 2, 0 } },
    SequenceCase { 0, 2, { 1, 0 } },
    SequenceCase { 1, 2, { 1, 0 } },
    SequenceCase { 2, 2, { 0, 1 } },
    SequenceCase { 0, 1, { 0 } },
    SequenceCase { 1, 1, { 0 } },
    SequenceCase { 2, 1, { 0 } }));

// A small progression with every kind of start: on the beat, off the beat,
// at slot starts, and slot ends that are not bar lines.
std::vector<VoicedSlot> humanisedSlots()
{
    // The slots start at 0, 2 and 6, and the last ends at 14. StartsAndEndsStayInsideTheirSlot
    // repeats these bounds and pitches, so change them together.
    return { { { 60, 64, 67 }, 2.0 }, { { 62, 65, 69 }, 4.0 }, { { 48, 52, 55 }, 8.0 } };
}

// Humanize stays at its default here, so the seed must have no effect in any of the three modes.
TEST (Humanize, ZeroIgnoresTheSeed)
{
    for (auto mode : { 0, 1, 2 })
    {
        // One parameter set serves all modes: the loop overrides the mode that arp sets, and the
        // rhythm value counts only in mode 1.
        auto s = arp (0, 3, 0.8f, 0.3f);
        s.mode = mode;
        s.rhythm = 4;
        s.seed = 1;
        const auto reference = cb::generateEvents (humanisedSlots(), s);

        for (uint32_t seed : { 0u, 2u, 12345u, 0xffffffffu })
        {
            s.seed = seed;
            EXPECT_EQ (cb::generateEvents (humanisedSlots(), s), reference) << "mode " << mode << " seed " << seed;
        }
    }
}

TEST (Humanize, SameSeedRepeatsAndOtherSeedChangesTimingAndVelocity)
{
    auto s = arp (1, 3, 0.8f, 0.0f, 2);
    s.humanize = 0.5f;
    s.seed = 77;

    const auto first = cb::generateEvents (humanisedSlots(), s);
    EXPECT_EQ (cb::generateEvents (humanisedSlots(), s), first);

    s.seed = 78;
    const auto other = cb::generateEvents (humanisedSlots(), s);
    // The loop below indexes both lists by the size of the first, so a size mismatch has to stop
    // the test here.
    ASSERT_EQ (other.size(), first.size());

    bool startChanged = false;
    bool velocityChanged = false;
    for (size_t i = 0; i < first.size(); ++i)
    {
        // One differing event is enough, since two seeds may still agree on single notes.
        startChanged = startChanged || other[i].start != first[i].start;
        velocityChanged = velocityChanged || other[i].velocity != first[i].velocity;
    }
    EXPECT_TRUE (startChanged);
    EXPECT_TRUE (velocityChanged);
}

TEST (Humanize, StartsAndEndsStayInsideTheirSlot)
{
    // Slot pitches are disjoint, so the pitch names the slot (Push is left
    // out: it plays the next slot's notes).
    const std::map<int, int> slotOf { { 60, 0 }, { 64, 0 }, { 67, 0 }, { 62, 1 }, { 65, 1 },
                                      { 69, 1 }, { 48, 2 }, { 52, 2 }, { 55, 2 } };
    const double slotStart[] = { 0.0, 2.0, 6.0 };
    const double slotEnd[] = { 2.0, 6.0, 14.0 };

    // These styles play the slots' own pitches without octave copies, so each pitch can be looked
    // up in slotOf.
    StyleParams styles[] = { style (0), rhythm (2, 0.6f), rhythm (1, 0.6f), arp (0, 4), arp (6, 3), arp (4, 3) };

    for (auto s : styles)
    {
        s.humanize = 1.0f;
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            s.seed = seed;
            for (const auto& e : cb::generateEvents (humanisedSlots(), s))
            {
                // A pitch missing from the map makes at throw, which fails the test instead of
                // passing unnoticed.
                const int slot = slotOf.at (e.pitch);
                EXPECT_GE (e.start, slotStart[slot]);
                // A start may equal its slot's beginning but not its end, which leaves room for a
                // positive length.
                EXPECT_LT (e.start, slotEnd[slot]);
                EXPECT_GT (e.length, 0.0);
                // The tolerance covers only the rounding of start plus length.
                EXPECT_LE (e.start + e.length, slotEnd[slot] + 1e-9);
                EXPECT_GE (e.velocity, 1);
                EXPECT_LE (e.velocity, 127);
            }
        }
    }
}

TEST (Humanize, OutputIsPinnedToTheDrawOrder)
{
    // Stabs on a dyad then on one note in a half-bar slot: two raw events at
    // each hit draw in generation order, and sorting then swaps the dyad.
    auto s = rhythm (0);
    s.humanize = 1.0f;
    s.seed = 2024;

    // These numbers depend on the seed, the random source and the order and number of draws per
    // event, so changing any of them alters the table. At the first hit 64 lands at 0.0057, before
    // 60 at 0.0154, hence the swap. The second slot's first note sits exactly at 4.0, the earliest
    // start its slot allows.
    const NoteList expected {
        { 0.0057069044400214, 0.5, 64, 112 },
        { 0.015429203434679864, 0.5, 60, 107 },
        { 1.5177432642885564, 0.5, 64, 105 },
        { 1.529238097060542, 0.5, 60, 86 },
        { 2.977947410219616, 0.5, 64, 113 },
        { 3.014040777633998, 0.5, 60, 86 },
        { 4.0, 0.5, 62, 115 },
        { 5.4941571622667515, 0.5, 62, 92 },
    };

    EXPECT_EQ (cb::generateEvents ({ { { 60, 64 }, 4.0 }, { { 62 }, 2.0 } }, s), expected);
}

// The second argument is the high 32-bit word: 0x80000000 there gives 0.5, while 1 in the first
// argument adds just 2 to the power -64. A result of exactly 1.0 must not occur, so the largest
// inputs give the double just below it.
TEST (Humanize, UnitDrawStaysBelowOne)
{
    EXPECT_EQ (cb::unitFromOutputs (0, 0), 0.0);
    EXPECT_EQ (cb::unitFromOutputs (0, 0x80000000u), 0.5);
    EXPECT_EQ (cb::unitFromOutputs (1, 0), std::ldexp (1.0, -64));
    // The exact value is just below 1 but the double sum rounds up to it.
    EXPECT_EQ (cb::unitFromOutputs (0xffffffffu, 0xffffffffu), std::nextafter (1.0, 0.0));
}

} // namespace

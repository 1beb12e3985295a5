#include "engine/VoiceLeading.h"
#include "engine/Voicing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using cb::Chord;
using cb::Quality;
using Notes = std::vector<int>;

cb::VoicingParams leading (int inversion = 0, float spread = 0.0f, int octave = 0)
{
    cb::VoicingParams p;
    p.inversion = inversion;
    p.spread = spread;
    p.octave = octave;
    p.voiceLeading = true;
    return p;
}

const Chord c { 0, Quality::Major, -1 };
const Chord f { 5, Quality::Major, -1 };
const Chord g { 7, Quality::Major, -1 };
const Chord am { 9, Quality::Minor, -1 };
const Chord g7 { 7, Quality::Dominant7, -1 };

std::vector<int> inversionsOf (const std::vector<cb::LedVoicing>& voiced)
{
    std::vector<int> out;
    for (const auto& v : voiced)
        out.push_back (v.inversion);
    return out;
}

std::vector<int> shiftsOf (const std::vector<cb::LedVoicing>& voiced)
{
    std::vector<int> out;
    for (const auto& v : voiced)
        out.push_back (v.octaveShift);
    return out;
}

} // namespace

TEST (VoiceMovementTest, SumsTheDistancesOfTheCheapestOrderedMatching)
{
    struct Case
    {
        Notes from, to;
        int expected;
    };
    const Case cases[] {
        { { 48, 52, 55 }, { 48, 52, 55 }, 0 },
        { { 48, 52, 55 }, { 48, 53, 57 }, 3 },          // C to F 6/4: the fifth and third step up
        { { 55, 52, 48 }, { 57, 53, 48 }, 3 },          // order of the lists does not matter
        { { 48, 52, 55 }, { 50, 55, 59 }, 9 },          // equal sizes pair in order, never crossing
        { { 48, 52, 55 }, { 50, 53, 55, 59 }, 7 },      // the fifth splits into G and B
        { { 50, 53, 55, 59 }, { 52, 55, 60 }, 4 },      // D and F merge onto E
        { { 60 }, { 48, 52, 55 }, 12 + 8 + 5 },         // one voice spreads to all three
        { { 40, 50, 60, 70, 80 }, { 60 }, 20 + 10 + 0 + 10 + 20 },
        { {}, { 48, 52 }, 0 },
        { { 48 }, {}, 0 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (k.from) + " -> " + ::testing::PrintToString (k.to));
        EXPECT_EQ (cb::voiceMovement (k.from, k.to), k.expected);
        EXPECT_EQ (cb::voiceMovement (k.to, k.from), k.expected);
    }
}

TEST (VoiceLeadingTest, TheRegisterStartsWhereTheOctaveSettingsLowestRootPositionChordDoes)
{
    for (int octave = -2; octave <= 2; ++octave)
        EXPECT_EQ (cb::registerFloor (leading (0, 0.0f, octave)), 48 + 12 * octave) << octave;

    // Spread voicings: the lowest bass of the twelve major triads (F# has
    // the lowest upper structure, from MIDI 54; its bass sits an octave
    // under it, and Deep and Wide add an octave below that).
    EXPECT_EQ (cb::registerFloor (leading (0, 0.25f)), 42);
    EXPECT_EQ (cb::registerFloor (leading (0, 0.5f)), 42);
    EXPECT_EQ (cb::registerFloor (leading (0, 0.75f)), 30);
    EXPECT_EQ (cb::registerFloor (leading (0, 1.0f)), 30);
    // The global inversion plays no part.
    EXPECT_EQ (cb::registerFloor (leading (2, 0.0f, 1)), 60);
}

TEST (VoiceLeadingTest, ProgressionsTakeTheInversionsWorkedOutByHand)
{
    struct Case
    {
        const char* name;
        std::vector<Chord> chords;
        cb::VoicingParams params;
        std::vector<int> inversions, shifts;
        std::vector<Notes> notes;
    };
    const Case cases[] {
        // C E G; F moves to C F A below its usual 2nd inversion (3 semitones);
        // G to D G B the same way; C comes back as E G C.
        { "I IV V I in C", { c, f, g, c }, leading(),
          { 0, 2, 2, 1 }, { 0, -1, -1, 0 },
          { { 48, 52, 55 }, { 48, 53, 57 }, { 50, 55, 59 }, { 52, 55, 60 } } },
        // A C E; F as A C F (1); C as G C E (3); G as G B D (3).
        { "vi IV I V in C", { am, f, c, g }, leading(),
          { 0, 1, 2, 0 }, { 0, 0, 0, 0 },
          { { 57, 60, 64 }, { 57, 60, 65 }, { 55, 60, 64 }, { 55, 59, 62 } } },
        // Three notes to four and back: G7 as D F G B (the fifth G splits
        // into G and B, 7), then C as E G C (D and F meet on E, 4).
        { "I V7 I in C", { c, g7, c }, leading(),
          { 0, 2, 1 }, { 0, -1, 0 },
          { { 48, 52, 55 }, { 50, 53, 55, 59 }, { 52, 55, 60 } } },
        // The first chord keeps the global 2nd inversion: G C E. F then
        // takes A C F (3); root position F A C would move 9.
        { "I IV from the 2nd inversion", { c, f }, leading (2),
          { 2, 1 }, { 0, 0 },
          { { 55, 60, 64 }, { 57, 60, 65 } } },
        // An octave up moves the register with it: the floor is MIDI 60.
        { "I IV V I an octave up", { c, f, g, c }, leading (0, 0.0f, 1),
          { 0, 2, 2, 1 }, { 0, -1, -1, 0 },
          { { 60, 64, 67 }, { 60, 65, 69 }, { 62, 67, 71 }, { 64, 67, 72 } } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        const auto voiced = cb::voiceChordSequence (k.chords, {}, k.params);
        EXPECT_EQ (inversionsOf (voiced), k.inversions);
        EXPECT_EQ (shiftsOf (voiced), k.shifts);
        ASSERT_EQ (voiced.size(), k.notes.size());
        for (size_t i = 0; i < voiced.size(); ++i)
            EXPECT_EQ (voiced[i].notes, k.notes[i]) << "chord " << i;
    }
}

TEST (VoiceLeadingTest, ATieGoesToTheLowerInversion)
{
    // From D F# A, root position C E G and 1st inversion E G C both move 6.
    const Chord d { 2, Quality::Major, -1 };
    const auto voiced = cb::voiceChordSequence ({ d, c }, {}, leading());
    EXPECT_EQ (voiced[0].notes, (Notes { 50, 54, 57 }));
    EXPECT_EQ (cb::voiceMovement (voiced[0].notes, { 52, 55, 60 }), 6);
    EXPECT_EQ (voiced[1].inversion, 0);
    EXPECT_EQ (voiced[1].notes, (Notes { 48, 52, 55 }));
}

TEST (VoiceLeadingTest, CandidatesAreEveryInversionAndTheOctaveBelowWithinTheRegister)
{
    // G in close voicing from MIDI 48: only the 2nd inversion fits an octave lower.
    const std::vector<cb::LedVoicing> expected {
        { 0, 0, { 55, 59, 62 } }, { 1, 0, { 59, 62, 67 } }, { 2, 0, { 62, 67, 71 } }, { 2, -1, { 50, 55, 59 } },
    };
    EXPECT_EQ (cb::leadCandidates (g, leading (3), 48), expected);

    // Four notes, four inversions; a floor of 0 lets all of them go down.
    EXPECT_EQ (cb::leadCandidates (g7, leading(), 0).size(), 8u);
    // A floor above every voicing leaves them where they are.
    EXPECT_EQ (cb::leadCandidates (g7, leading(), 127).size(), 4u);
}

TEST (VoiceLeadingTest, FixedInversionsAreKeptAndLedFromAsVoiced)
{
    // Slot 2 (G) is fixed in root position, G B D. F before it now moves
    // 15 + 6 in root position, F A C, and 3 + 18 as C F A: a tie over the
    // strip, which the lower inversion wins. C after G leads from G B D.
    const std::vector<std::optional<int32_t>> fixed { std::nullopt, std::nullopt, 0 };
    const auto voiced = cb::voiceChordSequence ({ c, f, g, c }, fixed, leading());
    EXPECT_EQ (inversionsOf (voiced), (std::vector<int> { 0, 0, 0, 2 }));
    EXPECT_EQ (voiced[1].notes, (Notes { 53, 57, 60 }));
    EXPECT_EQ (voiced[2].notes, (Notes { 55, 59, 62 }));
    EXPECT_EQ (voiced[3].notes, (Notes { 55, 60, 64 })); // G C E: 0 + 1 + 2

    // A fixed first chord replaces the global inversion there too.
    const auto fixedFirst = cb::voiceChordSequence ({ c, f }, { 1 }, leading (2));
    EXPECT_EQ (fixedFirst[0].notes, (Notes { 52, 55, 60 }));
    EXPECT_EQ (fixedFirst[1].notes, (Notes { 53, 57, 60 })); // F A C: 1 + 2 + 0
}

TEST (VoiceLeadingTest, OffVoicesEveryChordAsItsOwnWithTheGlobalInversion)
{
    const std::vector<Chord> chords { c, am, f, g7, { 2, Quality::Minor7, 6 } };
    const std::vector<std::optional<int32_t>> fixed { std::nullopt, 2 };
    for (const float spread : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        for (const int octave : { -2, 0, 1 })
            for (const int inversion : { 0, 1, 3 })
            {
                auto params = leading (inversion, spread, octave);
                params.voiceLeading = false;
                const auto voiced = cb::voiceChordSequence (chords, fixed, params);
                ASSERT_EQ (voiced.size(), chords.size());
                for (size_t i = 0; i < chords.size(); ++i)
                {
                    auto own = params;
                    own.inversion = i < fixed.size() && fixed[i].has_value() ? *fixed[i] : inversion;
                    EXPECT_EQ (voiced[i].notes, cb::voiceChord (chords[i], own))
                        << "spread " << spread << " octave " << octave << " inversion " << inversion << " chord " << i;
                }
            }
}

/*
 * Checks what voiceStrip returns with voice leading on against what it returns with it off, or
 * against notes worked out slot by slot. The tests share one parsed library and one key, turn
 * entries into strips with toStrip and run them through the same grid of settings. Between them
 * they hold three rules: the summed movement does not grow, slots voiced without leading match a
 * direct voiceInKey call, and an inversion set on a slot is kept even when leading is on.
 */
#include "BinaryData.h"
#include "engine/Complexity.h"
#include "engine/VoiceLeading.h"
#include "engine/Voicing.h"
#include "library/Library.h"
#include "library/StripVoicing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// voiceStrip with voice leading on, over every progression of the built-in
// library and a grid of voicing settings.
namespace
{

const cb::Library& builtInLibrary()
{
    // Parsed on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing.
    static const cb::Library library = cb::Library::fromJson (
        juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize));
    return library;
}

// Complexity is stored with the voicing values but left out of params(), because voiceStrip and
// voiceInKey take it as an argument of its own.
struct Setting
{
    float spread;
    int octave;
    int inversion;
    int complexity;

    cb::VoicingParams params (bool voiceLeading) const
    {
        // Members not assigned here keep their defaults, so params (false) and params (true) of
        // one Setting differ in voiceLeading alone.
        cb::VoicingParams p;
        p.spread = spread;
        p.octave = octave;
        p.inversion = inversion;
        p.voiceLeading = voiceLeading;
        return p;
    }

    std::string text() const
    {
        return "spread " + std::to_string (spread) + " octave " + std::to_string (octave) + " inversion "
             + std::to_string (inversion) + " complexity " + std::to_string (complexity);
    }
};

std::vector<Setting> settings()
{
    // 5 spreads, 3 octaves, 4 inversions and 3 complexities give 180 settings; one more value in a
    // list multiplies the work for every library entry.
    std::vector<Setting> all;
    for (const float spread : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        for (const int octave : { -2, 0, 2 })
            for (const int inversion : { 0, 1, 2, 3 })
                for (const int complexity : { 0, 1, 3 })
                    all.push_back ({ spread, octave, inversion, complexity });
    return all;
}

int totalMovement (const std::vector<cb::VoicedSlot>& voiced)
{
    int total = 0;
    // Starts at 1 because each chord is paired with the one before it: four chords add three
    // movements, while an empty or one-chord strip gives 0.
    for (size_t i = 1; i < voiced.size(); ++i)
        total += cb::voiceMovement (voiced[i - 1].notes, voiced[i].notes);
    return total;
}

/** The slot as it sounds on its own: its inversion or the global one. */
std::vector<int> ownVoicing (const cb::StripSlot& slot, int key, cb::Scale scale, int complexity, cb::VoicingParams params)
{
    // params is a by-value copy, so the caller's settings stay as they were. An override of 0
    // still counts as set and replaces a global inversion of 2; only a missing one falls back.
    params.inversion = slot.inversionOverride.value_or (params.inversion);
    return cb::voiceInKey (slot.chord, key, scale, complexity, params);
}

constexpr int key = 2; // D: puts the roots across the octave break of the spread voicings

} // namespace

TEST (StripVoiceLeadingTest, NeverMovesTheVoicesMoreThanTheGlobalInversionAcrossTheLibrary)
{
    // Pins the library size that the threshold at the end of this test is built on; adding or
    // removing an entry stops the test here first.
    ASSERT_EQ (builtInLibrary().entries.size(), 220u);
    int strictlySmoother = 0;
    for (const auto& entry : builtInLibrary().entries)
    {
        const auto strip = cb::toStrip (entry);
        for (const auto& s : settings())
        {
            const auto off = cb::voiceStrip (strip, key, entry.scale, s.complexity, s.params (false));
            const auto on = cb::voiceStrip (strip, key, entry.scale, s.complexity, s.params (true));
            ASSERT_EQ (on.size(), off.size());
            // The sums over the whole strip are compared, so a single step may move further as
            // long as the total does not. Equal totals pass.
            EXPECT_LE (totalMovement (on), totalMovement (off)) << entry.id << ", " << s.text();
            // Counts pairs of entry and setting, out of 220 * 180 = 39600, so one entry can add up
            // to 180.
            strictlySmoother += totalMovement (on) < totalMovement (off) ? 1 : 0;

            // The first chord keeps the global inversion; lengths are the slots'.
            EXPECT_EQ (on.front().notes, off.front().notes) << entry.id << ", " << s.text();
            for (size_t i = 0; i < on.size(); ++i)
                EXPECT_EQ (on[i].lengthBeats, strip.slots[i].lengthBeats());
        }
    }
    // It is not a no-op: most strips get smoother somewhere in the grid.
    EXPECT_GT (strictlySmoother, 220);
}

TEST (StripVoiceLeadingTest, OffVoicesEverySlotOnItsOwnAsBefore)
{
    for (const auto& entry : builtInLibrary().entries)
    {
        auto strip = cb::toStrip (entry);
        // Gives one slot an inversion that differs from the global one in most settings, so the
        // override path is checked with leading off too.
        strip.slots.back().inversionOverride = 1;
        for (const auto& s : settings())
        {
            const auto off = cb::voiceStrip (strip, key, entry.scale, s.complexity, s.params (false));
            ASSERT_EQ (off.size(), strip.slots.size());
            for (size_t i = 0; i < off.size(); ++i)
                ASSERT_EQ (off[i].notes, ownVoicing (strip.slots[i], key, entry.scale, s.complexity, s.params (false)))
                    << entry.id << " slot " << i << ", " << s.text();
        }
    }
}

TEST (StripVoiceLeadingTest, SlotsWithTheirOwnInversionKeepItAndTheOthersStayInTheRegister)
{
    for (const auto& entry : builtInLibrary().entries)
    {
        // With i % 4, slots 0, 3 and 6 get inversions 0, 3 and 2, so leading has to work around
        // fixed chords at the start and in the middle of a strip.
        auto strip = cb::toStrip (entry);
        // Overrides on the first slot and every third one.
        for (size_t i = 0; i < strip.slots.size(); i += 3)
            strip.slots[i].inversionOverride = (int32_t) (i % 4);

        for (const auto& s : settings())
        {
            const auto on = cb::voiceStrip (strip, key, entry.scale, s.complexity, s.params (true));
            for (size_t i = 0; i < on.size(); ++i)
            {
                const auto& slot = strip.slots[i];
                if (slot.inversionOverride.has_value())
                {
                    ASSERT_EQ (on[i].notes, ownVoicing (slot, key, entry.scale, s.complexity, s.params (true)))
                        << entry.id << " slot " << i << ", " << s.text();
                }
                else
                {
                    // Any inversion, in the register: one of the candidates.
                    const auto chord = cb::absoluteChord (cb::applyComplexity (slot.chord, entry.scale, s.complexity), key);
                    // Complexity is applied before the chord is moved to the key, and the
                    // candidates come from the settings, not from the previous chord. The check
                    // therefore proves that the notes are a permitted voicing, not that they are
                    // the smoothest one.
                    const auto candidates = cb::leadCandidates (chord, s.params (true), cb::registerFloor (s.params (true)));
                    ASSERT_TRUE (std::any_of (candidates.begin(), candidates.end(),
                                              [&] (const cb::LedVoicing& c) { return c.notes == on[i].notes; }))
                        << entry.id << " slot " << i << ", " << s.text();
                }
            }
        }
    }
}

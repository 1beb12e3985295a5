/*
 * Checks how a strip of chord slots and their melody notes becomes one note list ordered by start
 * and then pitch. The chord part is rebuilt independently through voiceStrip, styleFor and
 * generateEvents, and eventsFor must match it when the top line is off. With the top line on,
 * melody notes are merged in behind chord notes that share their start and pitch. The seed passed
 * as an argument drives the humanised variation.
 */
#include "engine/EventAssembly.h"
#include "engine/PatternGenerator.h"
#include "library/StripVoicing.h"

#include <gtest/gtest.h>

namespace
{
cb::ParamValues cMajorChords()
{
    cb::ParamValues v;
    v.root = 0;
    v.scale = 0;
    v.mode = 0;
    v.complexity = 0; // plain triads
    return v;
}

cb::Strip oneSlot (std::vector<cb::MelodyNote> melody)
{
    cb::Strip strip;
    // The slot keeps its default length, which the expected chord notes below rely on being 4.0.
    cb::StripSlot slot;
    slot.chord = { 0, cb::Quality::Major, -1, "I" };
    slot.melody = std::move (melody);
    strip.add (slot);
    return strip;
}

// Equal neighbours are accepted, so this does not check which of two tied notes comes first.
bool sortedByStartThenPitch (const cb::NoteList& list)
{
    return std::is_sorted (list.begin(), list.end(), [] (const cb::NoteEvent& a, const cb::NoteEvent& b)
                           { return a.start != b.start ? a.start < b.start : a.pitch < b.pitch; });
}
} // namespace

TEST (EventAssembly, EmptyStripGivesNoNotes)
{
    EXPECT_TRUE (cb::eventsFor (cb::ParamValues {}, cb::Strip {}, 1).empty());
}

TEST (EventAssembly, MelodyNotesInterleaveAndTiesKeepChordNotesFirst)
{
    // The C triad is voiced 48 52 55; the melody base in C is 72, so semis
    // -24 lands on the chord's 48 and -22 between its notes.
    const auto strip = oneSlot ({ { -24, 0.0, 0.5, 30 }, { -22, 0.0, 1.0, 31 }, { 7, 2.0, 1.0, 32 } });
    // The velocities 30 to 32 mark the melody notes. At start 0.0 and pitch 48 the chord's note of
    // length 4.0 precedes the melody's 0.5, so length is no sort key. The last note is 72 + 7 =
    // 79.
    const auto events = cb::eventsFor (cMajorChords(), strip, 1);

    EXPECT_EQ (events, (cb::NoteList {
                           { 0.0, 4.0, 48, 100 },
                           { 0.0, 0.5, 48, 30 },
                           { 0.0, 1.0, 50, 31 },
                           { 0.0, 4.0, 52, 100 },
                           { 0.0, 4.0, 55, 100 },
                           { 2.0, 1.0, 79, 32 },
                       }));
}

TEST (EventAssembly, TopLineOffGivesExactlyThePatternEvents)
{
    const auto strip = oneSlot ({ { 7, 0.0, 1.0, 100 }, { 9, 1.0, 1.0, 100 } });
    auto v = cMajorChords();
    v.mode = 2;
    v.humanize = 0.4f;
    v.topline = false;

    // Root 0 and Major repeat what cMajorChords() sets. If either side changed alone, the two
    // lists would describe different chords.
    const auto voiced = cb::voiceStrip (strip, 0, cb::Scale::Major, v.complexity, cb::voicingFor (v));
    EXPECT_EQ (cb::eventsFor (v, strip, 9), cb::generateEvents (voiced, cb::styleFor (v, 9)));

    v.topline = true;
    const auto withMelody = cb::eventsFor (v, strip, 9);
    // The slot has two melody notes, so exactly two events are added.
    EXPECT_EQ (withMelody.size(), cb::generateEvents (voiced, cb::styleFor (v, 9)).size() + 2);
    EXPECT_TRUE (sortedByStartThenPitch (withMelody));
    EXPECT_EQ (std::count_if (withMelody.begin(), withMelody.end(), [] (const cb::NoteEvent& e) { return e.pitch == 79; }), 1);
}

TEST (EventAssembly, SameInputsGiveIdenticalNotesAndTheSeedArgumentIsUsed)
{
    const auto strip = oneSlot ({ { 7, 0.0, 1.0, 100 } });
    auto v = cMajorChords();
    v.mode = 1;
    // Humanising has to be on here, since the seeds 42 and 43 are expected to give different
    // notes.
    v.humanize = 1.0f;
    v.seed = 5; // the seed argument wins over the snapshot's field
    EXPECT_EQ (cb::eventsFor (v, strip, 42), cb::eventsFor (v, strip, 42));
    EXPECT_NE (cb::eventsFor (v, strip, 42), cb::eventsFor (v, strip, 43));
    v.seed = 6;
    EXPECT_EQ (cb::eventsFor (v, strip, 42), cb::eventsFor (cb::ParamValues (v), strip, 42));
}

TEST (EventAssembly, AppendSortedKeepsDestinationFirstOnTies)
{
    cb::NoteList destination { { 1.0, 1.0, 60, 1 }, { 0.0, 1.0, 64, 2 } };
    // Both lists arrive unsorted and the whole result is ordered. At 1.0 and pitch 60 the
    // destination's velocity 1 stays ahead of the appended 3.
    cb::appendSorted (destination, { { 1.0, 2.0, 60, 3 }, { 0.0, 1.0, 62, 4 } });
    EXPECT_EQ (destination, (cb::NoteList { { 0.0, 1.0, 62, 4 }, { 0.0, 1.0, 64, 2 }, { 1.0, 1.0, 60, 1 }, { 1.0, 2.0, 60, 3 } }));
}

#pragma once

#include "engine/Chord.h"
#include "engine/VoicingParams.h"

#include <optional>
#include <vector>

namespace cb
{

/** A chord as voice leading placed it: the inversion (as given for a fixed
    chord), whether it was moved an octave below its usual place (0 or -1)
    and its MIDI notes. */
struct LedVoicing
{
    int32_t inversion = 0;
    int32_t octaveShift = 0;
    std::vector<int> notes;

    bool operator== (const LedVoicing& other) const
    {
        return inversion == other.inversion && octaveShift == other.octaveShift && notes == other.notes;
    }
};

/** How far the voices move from one chord to the next, in semitones: both
    sorted, each note of the larger chord goes to one note of the smaller,
    in order, every note of the smaller receiving at least one (a voice
    splits or merges where the sizes differ), and the distances of that
    cheapest matching are summed. Equal sizes pair lowest with lowest and so
    on. 0 when either chord is empty. */
int voiceMovement (std::vector<int> from, std::vector<int> to);

/** The lowest note voice leading may use: the lowest note any root-position
    triad reaches with these spread and octave settings (MIDI 48 + 12 x
    octave for close voicing). */
int registerFloor (const VoicingParams& params);

/** The places voice leading may give a chord, in order of preference:
    every inversion as voiceChord gives it, lowest first, each followed by
    the same an octave lower when its lowest note stays at or above floor.
    params.inversion is not read. */
std::vector<LedVoicing> leadCandidates (const Chord& chord, const VoicingParams& params, int floor);

/** One strip of chords voiced in order. A chord with a fixed inversion
    (fixedInversions[i], when present) is voiced with it as usual; so is the
    first chord, with its fixed inversion or params.inversion. Without
    params.voiceLeading every other chord takes params.inversion. With it,
    every other chord takes one of its leadCandidates, chosen so that the
    voices move least over the whole strip: the sum of voiceMovement from
    each chord, as voiced, to the next. That sum is never larger than with
    the global inversion everywhere. Between equally smooth choices the
    lower inversion wins, deciding from the last chord back. fixedInversions
    may be shorter than chords. */
std::vector<LedVoicing> voiceChordSequence (const std::vector<Chord>& chords,
                                            const std::vector<std::optional<int32_t>>& fixedInversions,
                                            const VoicingParams& params);

} // namespace cb

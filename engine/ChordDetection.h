#pragma once

#include "engine/Chord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace cb
{

/** One pitch that sounded, with how much it sounded: its duration (beats)
    times a loudness factor, summed over the time being named. */
struct SoundingNote
{
    int32_t pitch = 60;  // MIDI note
    double weight = 1.0; // above 0
};

/** The weight of each pitch class and the lowest pitch that took part. */
struct PitchWeights
{
    std::array<double, 12> weight {};
    int lowestPitch = -1;    // the bass: see pitchWeightsFrom; -1 none
    bool bassAlone = false;  // no other octave of the bass's pitch class sounds
};

/** Weight by MIDI note. */
using PitchTable = std::array<double, 128>;

/** How well a chord explains some weighted pitches. */
struct ChordFit
{
    Chord chord;
    double badness = 0.0;     // 0 for a chord that explains exactly what sounds
    double unexplained = 0.0; // weight of the pitch classes the chord does not hold
    double unexplainedCounting = 0.0; // the part of it from pitch classes that count (presentMask)
    int missingTones = 0;     // chord tones that do not sound (a missing fifth counts)
};

/** A pitch class counts as sounding when its weight is at least this part
    of the strongest one: a short passing note does not make a chord tone. */
inline constexpr double presentShare = 0.3;

/** The lowest pitch counts (as the bass, and its pitch class as sounding)
    when it sounds at least this part of the strongest pitch: a broken chord
    may touch its bass once a bar, a passing note below the chord is
    shorter still. */
inline constexpr double bassShare = 0.1;

/** Bit pc set for each pitch class that counts. */
int presentMask (const std::array<double, 12>& weight);

/** The chord among the 25 qualities on every sounding root that best
    explains the weights: sounding tones it holds count for it, sounding
    tones it lacks and chord tones that do not sound count against it (a
    missing fifth only a little). Equal fits go to the chord whose root is
    the lowest note, then to the one with fewer tones, then to the lower
    quality number. A lowest note other than the root becomes the slash
    bass; a bass that would only be an added ninth, eleventh or thirteenth
    of the chord above it (F A C over G) stays a slash bass (F/G, not
    Fadd9/G). None when fewer than two pitch classes sound. */
std::optional<ChordFit> bestChordFit (const PitchWeights& pitches);

/** The best chord for the notes (bestChordFit), or none. */
std::optional<Chord> detectChord (const std::vector<SoundingNote>& notes);

/** The weights by pitch class, with the bass: the lowest pitch that sounds
    at least bassShare as much as the strongest pitch, so a short low
    passing note is not the bass. */
PitchWeights pitchWeightsFrom (const PitchTable& pitches);

/** The same for a list of notes; notes outside 0..127 or without weight
    are skipped. */
PitchWeights pitchWeightsOf (const std::vector<SoundingNote>& notes);

} // namespace cb

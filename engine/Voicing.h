#pragma once

#include "engine/Chord.h"
#include "engine/RelChord.h"
#include "engine/Scale.h"
#include "engine/VoicingParams.h"

#include <vector>

namespace cb
{

/** The five spread levels selected by VoicingParams::spread. */
enum class SpreadLevel : int
{
    Close = 0,  // chord tones stacked from MIDI 48 (+ octave shift)
    Bass = 1,   // separate bass note under a close upper structure
    Open = 2,   // every second upper note raised an octave
    Deep = 3,   // open, bass an octave lower
    Wide = 4    // open, bass with its fifth (or octave) below
};

/** Spread control 0..1 to level: round(spread * 4); below 0 (or NaN) is
    Close, above 1 is Wide. */
SpreadLevel spreadLevel (float spread);

/** "Close", "Bass", "Open", "Deep", "Wide"; the level is clamped to 0..4. */
const char* spreadLevelName (int level);

/** The k = notes.size() notes, sorted, in the given inversion: the r lowest
    raised an octave, r = inversion mod k (so -1 is the top inversion). */
std::vector<int> invertNotes (std::vector<int> notes, int inversion);

/** Sorts, removes duplicates and folds the notes into 0..127 by whole
    octaves; top notes are dropped only when the chord cannot fit. Never
    empties a non-empty list. */
std::vector<int> foldIntoMidiRange (std::vector<int> notes);

/** MIDI notes of an absolute chord: strictly ascending, 0..127, never empty.
    An unknown quality voices as a major triad. */
std::vector<int> voiceChord (const Chord& chord, const VoicingParams& params);

/** The chord of a strip slot or pad as heard: complexity applied, made
    absolute in the key and voiced. The per-slot inversion override belongs
    in params. */
std::vector<int> voiceInKey (const RelChord& chord, int key, Scale scale, int complexity,
                             const VoicingParams& params);

} // namespace cb

#pragma once

#include "engine/RelChord.h"
#include "engine/Scale.h"
#include "engine/Suggestion.h"
#include "library/NextChordCorpus.h"

#include <vector>

namespace cb
{

/** The chords that could come after the chords so far (oldest first) in a
    key of the scale, the best first, each with its reason:

    - "common after IV" (or "common after vi–IV"): what follows in the
      corpus, with the last two chords as context where the corpus has
      seen them at least minContextCases times, blended with what follows
      the last chord alone;
    - "resolves": where a dominant, a secondary dominant, a leading-tone or
      a suspended chord last in line wants to go;
    - "V/vi" …: a secondary dominant, the more so when its target is likely;
    - "from minor" / "from major": a chord borrowed from the parallel scale;
    - "relative of I", "tritone for V": substitutes of the likeliest chords;
    - "in key": the scale's own triads, so that the list never runs short.

    Chords that sound alike (offerKeyOf) are offered once, with the reason
    that counts most; the last chord itself is not offered. With no chords
    so far: good first chords, the tonic first ("tonic", "common start").
    At most count suggestions; the same question always gets the same
    answer. The chords are relative to the key, so the tonic does not
    matter here. */
std::vector<Suggestion> suggestNext (const std::vector<RelChord>& chordsSoFar, Scale scale,
                                     const NextChordCorpus& corpus, int count);

/** How many times the corpus must have seen two chords in a row before
    they are used as context. */
inline constexpr int minContextCases = 4;

} // namespace cb

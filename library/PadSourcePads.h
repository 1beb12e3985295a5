#pragma once

#include "engine/RelChord.h"
#include "engine/Scale.h"
#include "engine/ShownPad.h"
#include "library/NextChordCorpus.h"

#include <vector>

namespace cb
{

/** The fourteen pads of a source for a scale and complexity level:
    - In key: the palette (buildPalette), without reasons;
    - Next: the best chords to follow chordsSoFar (suggestNext; the first
      chords when there are none), category "next";
    - Colour: the key's colour chords (colourChords), category "colour".
    Each pad's chord has the complexity applied to its written base, as the
    palette's do. Fewer than fourteen only when a source has no more. */
std::vector<ShownPad> padsFor (PadSource source, Scale scale, int complexity, const NextChordCorpus& corpus,
                               const std::vector<RelChord>& chordsSoFar);

} // namespace cb

#pragma once

#include "engine/ChordSegmentation.h"
#include "engine/KeyDetection.h"
#include "library/Strip.h"

namespace cb
{

/** Detected chords as strip cards. */
struct ImportedStrip
{
    Strip strip;
    int cardsLeftOut = 0; // cards beyond the strip's sixteen
};

/** One card per chord, written in the key (chordInKey), its length the
    nearest of ½, 1 and 2 bars; a chord longer than 2 bars becomes repeated
    cards (2-bar cards, then the nearest length for what is left, unless
    that is under a quarter of a bar). Cards beyond sixteen are left out. */
ImportedStrip importedStrip (const std::vector<DetectedChord>& chords, const MusicalKey& key,
                             int maxCards = Strip::maxSlots);

/** The strip card lengths, in bars, that a chord of the given beats becomes. */
std::vector<double> cardLengthsFor (double beats);

} // namespace cb

namespace cb
{

/** The strip after an import: the imported cards alone (replace), or after
    the strip's own (append) as far as there is room. */
Strip stripAfterImport (const Strip& current, const Strip& imported, bool append);

} // namespace cb

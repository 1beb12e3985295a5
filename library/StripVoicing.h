#pragma once

#include "engine/Scale.h"
#include "engine/VoicedSlot.h"
#include "engine/VoicingParams.h"
#include "library/Strip.h"

#include <string>
#include <vector>

namespace cb
{

/** Every slot of the strip as heard: complexity applied, the slot's own
    inversion (if any) in place of the global one, made absolute in the key
    and voiced. With params.voiceLeading, every slot after the first without
    an inversion of its own takes the inversion and octave that move least
    from the slot before it (voiceChordSequence). One element per slot, in
    strip order. Playback, export, keys and library previews all voice a
    strip through this. */
std::vector<VoicedSlot> voiceStrip (const Strip& strip, int key, Scale scale, int complexity,
                                    const VoicingParams& params);

/** The name of a strip chord as heard: the complexity level (0..3, others
    clamped) applied, then spelled in the key, with ASCII accidentals
    ("Emaj7", "C#m9", "Bb7/D"). The strip's cards, its exports and the
    library drawer's rows and search all name chords through this. */
std::string heardChordName (const RelChord& chord, int key, Scale scale, int complexity);

} // namespace cb

#pragma once

#include "engine/ChordSegmentation.h"
#include "engine/RelChord.h"
#include "engine/Scale.h"

#include <cstdint>
#include <string>

namespace cb
{

/** A key: tonic pitch class and scale. */
struct MusicalKey
{
    int32_t tonic = 0;
    Scale scale = Scale::Major;

    bool operator== (const MusicalKey& other) const { return tonic == other.tonic && scale == other.scale; }
    bool operator!= (const MusicalKey& other) const { return ! (*this == other); }
};

/** The key that best explains the chords: how much of what sounds (by
    duration) lies in its scale, with the first and last chord, the chords
    and basses on the tonic and the tonic chord's third as evidence for the
    tonic; the common scales win where the rarer ones fit no better. A minor
    progression with a raised leading tone is a minor key, not its relative
    major. C Major for no chords. */
MusicalKey detectKey (const std::vector<DetectedChord>& chords);

/** The chord written in the key as a card holds it: offsets from the tonic
    and the numeral numeralFor() writes. */
RelChord chordInKey (const Chord& chord, const MusicalKey& key);

/** The chord's name in the key, spelled as a card with that chord spells it. */
std::string chordNameIn (const Chord& chord, const MusicalKey& key);

} // namespace cb

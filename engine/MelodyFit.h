#pragma once

#include "engine/MelodyNote.h"
#include "engine/RelChord.h"
#include "engine/Scale.h"

#include <array>
#include <vector>

namespace cb
{

/** Which of the twelve pitch classes above the tonic a top-line note may
    take over a chord: the chord's own tones on strong beats; elsewhere the
    key's scale with the chord's tones in place of the scale tones a
    semitone from them (over D major in A minor: C# and F# instead of C, F
    and G), so no note grinds against the chord. */
struct MelodyTones
{
    std::array<bool, 12> strong {};
    std::array<bool, 12> elsewhere {};
};

/** The tones of the chord (its quality's intervals and any slash bass) in
    the scale, as pitch classes above the tonic. */
MelodyTones melodyTonesFor (const RelChord& chord, Scale scale);

/** True for a note on beat 1 or 3 of a bar (start a whole even number of
    beats into the slot). */
bool isStrongBeat (double startBeats);

/** A slot's top line moved onto another chord: rhythm, lengths and
    velocities kept, every note moved to the nearest allowed tone
    (melodyTonesFor), keeping the line's contour: each step goes up, down
    or stays as it did, in time order. Among the ways to do so, the one
    that moves the notes least (then keeps the steps closest to the
    original's, then lies lowest). A line that already fits comes back
    unchanged. Empty when no way keeps the contour with every note within
    four semitones of where it was: that card then has no line. Notes keep
    their stored order. */
std::vector<MelodyNote> fitMelody (const std::vector<MelodyNote>& line, const RelChord& chord, Scale scale);

} // namespace cb

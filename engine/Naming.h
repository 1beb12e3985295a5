#pragma once

#include "engine/Chord.h"
#include "engine/RelChord.h"
#include "engine/Scale.h"

#include <string>

namespace cb
{

/** Whether the key (tonic pitch class, scale) spells with sharps: its
    relative major is D, E, F#, G, A or B major. C major / A minor are flat. */
bool isSharpSideKey (int key, Scale scale);

/** Letter index 0..6 (C..B) on which the key's tonic is written. */
int tonicLetter (int key, Scale scale);

/** The pitch class written on the letter (index taken mod 7) with at most
    one ASCII accidental ("F#", "Bb", "E"); empty when that needs a double
    accidental or one of E#, B#, Fb, Cb. */
std::string spellOn (int letter, int pitchClass);

/** The fixed sharp ("A#") or flat ("Bb") name of a pitch class. */
std::string keySideName (int pitchClass, bool sharpSide);

/** The note name of a pitch class in the key, lettered by its degree. */
std::string noteNameInKey (int pitchClass, int key, Scale scale);

/** The chord's bass spelled as a chord tone from the root's letter ("G/B",
    not "G/Cb"); empty when the bass is not a chord tone. */
std::string chordToneBass (const Chord& chord, int rootLetter);

/** The display name of a chord in the key: root, quality suffix (UTF-8) and
    "/bass" for slash chords ("F#°7", "Dm7/C", "Bbmaj7"). The root follows
    the numeral's letter when the numeral describes the stored root. */
std::string chordNameInKey (const RelChord& chord, int key, Scale scale);

/** The short form of a quality's suffix, for a name that has to fit a narrow
    space. One convention throughout, from jazz chord symbols: a triangle for
    the major seventh ("maj7" -> "Δ7", "maj9" -> "Δ9", "maj13" -> "Δ13",
    "m(maj7)" -> "mΔ7"), "sus" alone for the suspended fourth ("sus4" -> "sus",
    "7sus4" -> "7sus") and the added tone in brackets when there is no
    seventh ("add9" -> "(9)"). Every other suffix ("m7", "ø7", "°7", "7♭9",
    "sus2", "m11" ...) is already as short as it can be read and is kept. */
const char* shortQualitySuffix (Quality quality);

/** A chord name as chordNameInKey writes it, with ASCII or music-symbol
    accidentals, with its suffix in the short form: root and slash bass are
    kept as they are ("Bbmaj7/D" -> "BbΔ7/D"). A name whose suffix names no
    quality comes back unchanged. */
std::string shortChordName (const std::string& name);

} // namespace cb

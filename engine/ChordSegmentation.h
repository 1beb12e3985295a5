#pragma once

#include "engine/Chord.h"
#include "engine/PlayedNote.h"

#include <vector>

namespace cb
{

/** One chord found in a note stream. */
struct DetectedChord
{
    double start = 0.0;  // beats
    double length = 0.0; // beats, up to the next chord (the last: to the end)
    Chord chord;

    bool operator== (const DetectedChord& other) const
    {
        return start == other.start && length == other.length && chord == other.chord;
    }
};

/** Onsets and releases this close to a beat are taken as on it (beats). */
inline constexpr double beatSnap = 0.2;

/** The chords of a note stream, one per change of harmony: broken chords,
    passing tones and tied notes do not start a chord, and starts within
    beatSnap of a beat are put on it. Each chord lasts until the next one
    starts; the last until the later of the last release and endBeats.
    Drum-channel notes and notes without length are ignored. */
std::vector<DetectedChord> segmentChords (const PlayedNotes& notes, double endBeats = 0.0);

} // namespace cb

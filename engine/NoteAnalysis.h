#pragma once

#include "engine/ChordSegmentation.h"
#include "engine/KeyDetection.h"

namespace cb
{

/** What a note stream holds: its chords and the key they are in. */
struct NoteAnalysis
{
    MusicalKey key;
    std::vector<DetectedChord> chords;
};

/** segmentChords, then detectKey over the chords found. */
NoteAnalysis analyzeNotes (const PlayedNotes& notes, double endBeats = 0.0);

} // namespace cb

/*
 * Segments the notes first, because the key is judged from the finished chords.
 */
#include "engine/NoteAnalysis.h"

namespace cb
{

NoteAnalysis analyzeNotes (const PlayedNotes& notes, double endBeats)
{
    NoteAnalysis analysis;
    analysis.chords = segmentChords (notes, endBeats);
    analysis.key = detectKey (analysis.chords);
    return analysis;
}

} // namespace cb

#pragma once

#include "engine/PlayedNote.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace cb
{

/** The notes of a Standard MIDI File, positions in beats. */
struct MidiFileNotes
{
    PlayedNotes notes;     // every channel, drums included (channel 10)
    double endBeats = 0.0; // the end of the longest track
    juce::String error;    // one line when the file cannot be read; then no notes

    bool ok() const { return error.isEmpty(); }
};

/** Reads format 0 and 1 files at any resolution: positions are ticks over
    ticks per quarter note, whatever the tempo. Note-ons with velocity 0
    are note-offs; overlapping notes of one pitch on one channel sound as
    one note from the first note-on to the last note-off, and a note left
    on ends with its track. Errors: "not a MIDI file", "damaged MIDI file",
    "no notes in the file" (drums alone count as none). Any thread. */
MidiFileNotes readMidiFileNotes (const juce::File& file);
MidiFileNotes readMidiFileNotes (const juce::MemoryBlock& data);

} // namespace cb

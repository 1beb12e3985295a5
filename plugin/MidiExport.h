#pragma once

#include "engine/NoteEvent.h"
#include "plugin/DragFileFolder.h"
#include "engine/ParamValues.h"
#include "library/Strip.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace cb
{

/** What a drag-out exports: the whole strip or one of its slots. */
struct ExportTarget
{
    bool wholeStrip = true;
    int slot = 0; // strip index; read only when wholeStrip is false

    static ExportTarget strip() { return { true, 0 }; }
    static ExportTarget oneSlot (int index) { return { false, index }; }

    /** Reads a drag description: the text "strip", or "slot:" followed by a
        decimal index (which may still be out of range for the strip).
        Anything else gives no target. */
    static std::optional<ExportTarget> fromDescription (const juce::var& description);
};

/** The notes of an export, in beats from its start, and its length. */
struct ExportNotes
{
    NoteList notes;
    double lengthBeats = 0.0;
    std::vector<uint8_t> bass; // per note: 1 for a chord's lowest note
    int bassChannel = 0;       // 1..16: the bass notes go on a track of their own on it; 0 none
};

/** The notes an export writes, exactly as the preview renders them.
    Whole strip: cb::eventsFor over the strip, length = the strip's length.
    One slot: the whole strip is voiced so that the slot sounds as in context,
    then that slot alone is rendered (its own successor for anticipating
    rhythms, the random draws starting afresh) with its melody when the top
    line is on; length = the slot's length, notes start at 0.
    None for an empty strip or a slot index outside it. The note list itself
    may be empty. */
std::optional<ExportNotes> exportNotes (const Strip& strip, const ParamValues& values, uint32_t seed,
                                        const ExportTarget& target);

/** The name of a slot as its card shows it: complexity applied, spelled in
    the key, accidentals as symbols. For a file name the "/" of a slash chord
    becomes "_". */
juce::String slotName (const StripSlot& slot, const ParamValues& values, bool forFileName);

/** The file-name form of the slot names of an export: one slot's name, or
    every slot's joined by "-" for the whole strip. Empty when the target
    lies outside the strip. */
juce::String exportName (const Strip& strip, const ParamValues& values, const ExportTarget& target);

/** The name trimmed and made a legal file name (juce::File's rule: the
    characters "#@,;:<>*^|?\/ and the double quote removed, at most 128
    characters keeping a short extension); "Vantor Chords" when nothing is
    left. */
juce::String legalFileName (const juce::String& name);

/** A chord name in plain ASCII: the sharp and flat signs as "#" and "b",
    "°" as "dim", "ø7" as "m7b5" (F♯7♭9 is "F#7b9", F♯°7 "F#dim7"). */
juce::String asciiChordName (const juce::String& name);

/** The name EXPORT offers for the whole strip: every card's name as the
    card shows it, in plain ASCII with "/" as "_", joined by "-", made a
    legal file name that keeps "#" (the characters "@,;:<>*^|?\/ and the
    double quote removed, at most 128 characters), then ".mid"; "Vantor
    Chords.mid" when nothing is left. Drag-out files keep the musical signs
    in their names: a host gets their path inside a file:// URI, where a
    "#" would end the path. */
juce::String exportFileName (const Strip& strip, const ParamValues& values);

/** The Standard MIDI File of the notes (cb::buildMidiFile), as bytes. */
juce::MemoryBlock midiFileBytes (const NoteList& notes, double lengthBeats, std::optional<double> tempo);

/** The Standard MIDI File of an export: with a bass channel, the bass notes
    on a second track on that channel. */
juce::MemoryBlock midiFileBytes (const ExportNotes& rendered, std::optional<double> tempo);

/** Writes the bytes to the file, replacing any file of that name. Returns
    true when every byte was written; a file that could not be written
    completely is removed. */
bool writeBytesTo (const juce::File& file, const juce::MemoryBlock& bytes);

/** Writes the notes as a Standard MIDI File (cb::buildMidiFile) to the file,
    replacing any file of that name. Returns true when the whole file was
    written; a file that could not be written completely is removed. */
bool writeMidiFile (const juce::File& file, const NoteList& notes, double lengthBeats,
                    std::optional<double> tempo);

/** The same for an export, its bass track included. */
bool writeMidiFile (const juce::File& file, const ExportNotes& rendered, std::optional<double> tempo);

/** The bytes of an export: the rendered target as a Standard MIDI File.
    hostBpm above 0 is written as the tempo, anything else writes 120 bpm.
    None for an empty strip, a slot outside the strip or an export without
    notes. */
std::optional<juce::MemoryBlock> exportBytes (const Strip& strip, const ParamValues& values, uint32_t seed,
                                              const ExportTarget& target, double hostBpm);

/** Writes the export's bytes as "<name>.mid" into the folder (created if
    missing, an earlier file of that name overwritten) and returns the
    written file. None, and no file, when there is nothing to export or the
    write failed. */
std::optional<juce::File> exportMidi (const Strip& strip, const ParamValues& values, uint32_t seed,
                                      const ExportTarget& target, double hostBpm, const juce::File& folder);

/** What a drag towards the host was given: the file written for it, or the
    reason there is none when the user should hear it (the drag folder was
    refused). Both empty when there was simply nothing to drag. */
struct DragFile
{
    juce::File file;
    juce::String problem;

    bool written() const { return file != juce::File(); }
};

/** The chord strip's answer to the external drag query: renders what the
    description names and writes it as "<name>.mid" into a fresh drag folder
    of its own in the given folder, never replacing a file and never
    following a link. Nothing is written for a description that names
    nothing to export. */
DragFile writeDragFile (const juce::var& description, const Strip& strip, const ParamValues& values,
                        uint32_t seed, double hostBpm, const DragFileFolder& folder);

} // namespace cb

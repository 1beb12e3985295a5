/*
 * Renders a chord strip, or one slot of it, to notes, packs them as a Standard MIDI File and
 * writes that to disk. A request runs from an ExportTarget through exportNotes to exportBytes;
 * exportMidi and writeDragFile both start from those bytes and differ in where the file goes. File
 * names are built apart from the notes, from slotName upwards. The functions share no state:
 * strip, parameters, seed and target are handed down the chain, so the name and the notes agree
 * only if both get the same ones.
 */
#include "plugin/MidiExport.h"

#include "engine/Accidentals.h"
#include "engine/Complexity.h"
#include "engine/EventAssembly.h"
#include "engine/MidiFileBuilder.h"
#include "engine/Naming.h"
#include "engine/PatternGenerator.h"
#include "engine/Scale.h"
#include "library/StripVoicing.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

namespace cb
{

namespace
{
    /** A decimal index, optionally negative. Values too large for an int
        saturate, which keeps them out of range of any strip. */
    std::optional<int> parseIndex (const juce::String& text)
    {
        // The sign is cut off before the digit test, so "-" alone is left empty and "--3" keeps a
        // "-"; both are refused.
        auto digits = text;
        const bool negative = digits.startsWithChar ('-');
        if (negative)
            digits = digits.substring (1);

        // containsOnly accepts an empty text, so emptiness needs its own test.
        if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
            return std::nullopt;

        // Leading zeros go first so that the length measures the size: "0000000012" has ten
        // characters but is 12. Nine digits reach at most 999999999, which fits an int; ten or
        // more saturate. "0" becomes empty, which getIntValue reads as 0.
        const auto significant = digits.trimCharactersAtStart ("0");
        const int value = significant.length() > 9 ? std::numeric_limits<int>::max()
                                                   : significant.getIntValue();
        return negative ? -value : value;
    }

    bool validSlot (const Strip& strip, int index)
    {
        // The sign is tested before the index is used anywhere as a size_t, where -1 would turn
        // into a huge position. An empty strip has no valid slot.
        return index >= 0 && index < (int) strip.slots.size();
    }
}

std::optional<ExportTarget> ExportTarget::fromDescription (const juce::var& description)
{
    // toString would turn a number or another var type into text, so the type is checked first.
    if (! description.isString())
        return std::nullopt;

    const auto text = description.toString();
    if (text == "strip")
        return strip();

    // "slot:2" gives slot 2, while "slot:" and "slot:1:2" fail in parseIndex and fall through to
    // no target. "slot:-1" does give a target; validSlot turns it down once the strip is known.
    if (text.startsWith ("slot:"))
        if (const auto index = parseIndex (text.fromFirstOccurrenceOf (":", false, false)))
            return oneSlot (*index);

    return std::nullopt;
}

std::optional<ExportNotes> exportNotes (const Strip& strip, const ParamValues& values, uint32_t seed,
                                        const ExportTarget& target)
{
    if (strip.slots.empty())
        return std::nullopt;

    if (target.wholeStrip)
    {
        auto played = notesWithBassFor (values, strip, seed);
        return ExportNotes { std::move (played.notes), strip.lengthBeats(), std::move (played.bass), values.bassChannel };
    }

    if (! validSlot (strip, target.slot))
        return std::nullopt;

    // Voicing needs the whole strip: the slot must sound as it does in context.
    const auto voiced = voiceStrip (strip, values.root, static_cast<Scale> (values.scale),
                                    values.complexity, voicingFor (values));
    // The strip's index is reused here, which relies on voiceStrip giving one entry per slot in
    // strip order. The reference points into voiced, so voiced has to live until the return.
    const auto& slot = voiced[(size_t) target.slot];

    // The generator gets a list of this one slot, so the notes begin at 0 instead of at the slot's
    // place in the strip.
    const auto chords = generateEvents ({ slot }, styleFor (values, seed));
    // The bass is marked on the chord notes alone, before the melody joins them. chords is copied,
    // not moved, because bassMarks still reads it after the first member is filled.
    NotesWithBass played { chords, bassMarks (chords, { slot }) };

    if (values.topline)
    {
        // melodyEvents takes a Strip, so the slot is wrapped in one of its own. It is the strip's
        // own slot, not the voiced one.
        Strip single;
        single.add (strip.slots[(size_t) target.slot]);
        // Takes the whole of played, not just its notes: the bass marks run parallel to the notes
        // and must keep matching them after the merge.
        appendSorted (played, melodyEvents (single, values.root, values.octave));
    }
    return ExportNotes { std::move (played.notes), slot.lengthBeats, std::move (played.bass), values.bassChannel };
}

juce::String slotName (const StripSlot& slot, const ParamValues& values, bool forFileName)
{
    const auto name = heardChordName (slot.chord, values.root, static_cast<Scale> (values.scale), values.complexity);
    // The accidental signs are several bytes each in UTF-8, so the text must be decoded as such;
    // juce::String's plain char constructor expects ASCII.
    const auto text = juce::String::fromUTF8 (prettyAccidentals (name).c_str());
    // A "/" left in the name would be read as a folder separator: "C/G" becomes "C_G".
    return forFileName ? text.replace ("/", "_") : text;
}

juce::String exportName (const Strip& strip, const ParamValues& values, const ExportTarget& target)
{
    if (! target.wholeStrip)
        return validSlot (strip, target.slot) ? slotName (strip.slots[(size_t) target.slot], values, true)
                                              : juce::String();

    // Slots named Am, F and C/G give "Am-F-C_G"; an empty strip gives an empty name, for which
    // legalFileName has a fallback.
    juce::StringArray names;
    for (const auto& slot : strip.slots)
        names.add (slotName (slot, values, true));
    return names.joinIntoString ("-");
}

juce::String legalFileName (const juce::String& name)
{
    const auto legal = juce::File::createLegalFileName (name.trim());
    return legal.isEmpty() ? juce::String ("Vantor Chords") : legal;
}

juce::String asciiChordName (const juce::String& name)
{
    // "ø7" has to be replaced before the lone "ø", or "Bø7" would end as "Bm7b57". The literal is
    // split before the 7 because a hex escape takes every hex digit that follows it.
    return name.replace (juce::String::fromUTF8 ("\xc3\xb8" "7"), "m7b5")
               .replace (juce::String::fromUTF8 ("\xc3\xb8"), "m7b5")
               .replace (juce::String::fromUTF8 ("\xc2\xb0"), "dim")
               .replace (juce::String::fromUTF8 ("\xe2\x99\xaf"), "#")
               .replace (juce::String::fromUTF8 ("\xe2\x99\xad"), "b");
}

juce::String exportFileName (const Strip& strip, const ParamValues& values)
{
    juce::StringArray names;
    for (const auto& slot : strip.slots)
        names.add (asciiChordName (slotName (slot, values, true)));

    // juce::File::createLegalFileName would also drop the "#" of every sharp.
    auto name = names.joinIntoString ("-").removeCharacters ("\"@,;:<>*^|?\\/").trim();
    // 124 characters plus the four of ".mid" make the limit of 128. The cut can fall just after a
    // space, hence the second trim.
    if (name.length() > 124)
        name = name.substring (0, 124).trimEnd();
    return (name.isEmpty() ? juce::String ("Vantor Chords") : name) + ".mid";
}

juce::MemoryBlock midiFileBytes (const NoteList& notes, double lengthBeats, std::optional<double> tempo)
{
    juce::MemoryOutputStream stream;
    buildMidiFile (notes, lengthBeats, tempo).writeTo (stream);
    return stream.getMemoryBlock();
}

juce::MemoryBlock midiFileBytes (const ExportNotes& rendered, std::optional<double> tempo)
{
    juce::MemoryOutputStream stream;
    // rendered.bass holds one mark per note, so notes and bass must come from the same render.
    buildMidiFile (rendered.notes, rendered.lengthBeats, tempo, rendered.bass, rendered.bassChannel).writeTo (stream);
    return stream.getMemoryBlock();
}

bool writeBytesTo (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // juce::FileOutputStream opens an existing file at its end, so without this the new bytes
    // would follow the old ones. If the old file cannot be deleted, nothing is written.
    if (file.exists() && ! file.deleteFile())
        return false;

    bool written = false;
    {
        // The inner block closes the stream before the file is deleted or checked below; Windows
        // refuses to delete a file that is still open.
        juce::FileOutputStream stream (file);
        if (stream.openedOk())
        {
            written = stream.write (bytes.getData(), bytes.getSize());
            // write may only have filled the stream's buffer. Flushing forces the bytes out, so
            // that a full disk shows in the status read next.
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }
    }

    // Never hand out a truncated file: the host would import whatever is there.
    if (! written)
    {
        file.deleteFile();
        return false;
    }
    return file.existsAsFile();
}

bool writeMidiFile (const juce::File& file, const NoteList& notes, double lengthBeats,
                    std::optional<double> tempo)
{
    return writeBytesTo (file, midiFileBytes (notes, lengthBeats, tempo));
}

bool writeMidiFile (const juce::File& file, const ExportNotes& rendered, std::optional<double> tempo)
{
    return writeBytesTo (file, midiFileBytes (rendered, tempo));
}

std::optional<juce::MemoryBlock> exportBytes (const Strip& strip, const ParamValues& values, uint32_t seed,
                                              const ExportTarget& target, double hostBpm)
{
    const auto rendered = exportNotes (strip, values, seed, target);
    // A valid target can still render to no notes; that counts as nothing to export, so no empty
    // file is made.
    if (! rendered.has_value() || rendered->notes.empty())
        return std::nullopt;

    // A NaN fails this comparison too and so leaves the tempo unset, like 0 or a negative value.
    const auto tempo = hostBpm > 0.0 ? std::optional<double> (hostBpm) : std::nullopt;
    return midiFileBytes (*rendered, tempo);
}

std::optional<juce::File> exportMidi (const Strip& strip, const ParamValues& values, uint32_t seed,
                                      const ExportTarget& target, double hostBpm, const juce::File& folder)
{
    // Rendering comes before the folder is touched, so an export with nothing in it does not leave
    // a new folder behind.
    const auto bytes = exportBytes (strip, values, seed, target, hostBpm);
    if (! bytes.has_value())
        return std::nullopt;

    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return std::nullopt;

    const auto file = folder.getChildFile (legalFileName (exportName (strip, values, target)) + ".mid");
    if (! writeBytesTo (file, *bytes))
        return std::nullopt;
    return file;
}

DragFile writeDragFile (const juce::var& description, const Strip& strip, const ParamValues& values,
                        uint32_t seed, double hostBpm, const DragFileFolder& folder)
{
    const auto target = ExportTarget::fromDescription (description);
    if (! target.has_value())
        return {};

    // The bytes are made before prepareDrag for the same reason: no drag folder is asked for
    // unless there is something to put in it.
    const auto bytes = exportBytes (strip, values, seed, *target, hostBpm);
    if (! bytes.has_value())
        return {};

    const auto prepared = folder.prepareDrag();
    if (! prepared.ok())
        return { {}, prepared.problem };

    const auto file = prepared.subfolder.getChildFile (legalFileName (exportName (strip, values, *target)) + ".mid");
    if (! DragFileFolder::writeNewFile (file, *bytes))
    {
        // The subfolder was prepared for this drag alone, so it goes when the write fails. The
        // false keeps the deletion from following symbolic links out of it.
        prepared.subfolder.deleteRecursively (false);
        return {};
    }
    return { file, {} };
}

} // namespace cb

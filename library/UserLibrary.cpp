/*
 * Turns a strip into a library entry, and a list of entries into JSON text. Each entry first
 * becomes a tree of juce::var values, which writeValue then walks to produce the text. Lists that
 * run beside the chords are matched to them by index, here and when toStrip reads them, so a slot
 * without a value still takes up a place.
 */
#include "library/UserLibrary.h"

#include "engine/Quality.h"

#include <algorithm>

namespace cb
{

namespace
{
    juce::String fromUtf8 (const std::string& text)
    {
        return juce::String::fromUTF8 (text.c_str(), (int) text.size());
    }

    /** A JSON string with the text as UTF-8: JUCE's writer escapes
        characters beyond the Basic Multilingual Plane as UTF-16 pairs, which
        its reader does not join again. */
    void writeString (juce::MemoryOutputStream& out, const juce::String& text)
    {
        out << '"';
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            // Control characters may not stand raw in a JSON string, so they become four-digit hex
            // escapes: a newline (10) gives 000a after the backslash and u. Everything else goes
            // out as it is.
            if (c == '"' || c == '\\')
                out << '\\' << (char) c;
            else if (c < 0x20)
                out << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
            else
                out << juce::String::charToString (c);
        }
        out << '"';
    }

    // Calls itself for array elements and property values, so strings at any depth, property names
    // included, go through writeString. JUCE's own writer sees only what is left once strings,
    // arrays and objects are taken.
    void writeValue (juce::MemoryOutputStream& out, const juce::var& value)
    {
        if (value.isString())
        {
            writeString (out, value.toString());
        }
        else if (const auto* array = value.getArray())
        {
            out << '[';
            for (int i = 0; i < array->size(); ++i)
            {
                out << (i == 0 ? "" : ", ");
                writeValue (out, array->getReference (i));
            }
            out << ']';
        }
        else if (auto* object = value.getDynamicObject())
        {
            out << '{';
            const auto& properties = object->getProperties();
            for (int i = 0; i < properties.size(); ++i)
            {
                out << (i == 0 ? "" : ", ");
                writeString (out, properties.getName (i).toString());
                out << ": ";
                writeValue (out, properties.getValueAt (i));
            }
            out << '}';
        }
        else
        {
            // Numbers and null as JUCE writes them (doubles to full precision).
            out << juce::JSON::toString (value, true);
        }
    }

    // The returned var holds the reference-counted object, so the bare new needs no delete.
    // bassRoot is written only when the chord has a bass.
    juce::var chordVar (const RelChord& chord)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("r", fromUtf8 (chord.roman));
        object->setProperty ("q", juce::String (juce::CharPointer_UTF8 (qualitySuffix (chord.quality))));
        object->setProperty ("root", (int) chord.rootOffset);
        if (chord.hasBass())
            object->setProperty ("bassRoot", (int) chord.bassOffset);
        return juce::var (object);
    }

    // A note is a bare array, so position alone tells its values apart; a new order would change
    // what saved notes mean.
    juce::var noteVar (const MelodyNote& note)
    {
        return juce::Array<juce::var> { (int) note.semis, note.start, note.length, (int) note.velocity };
    }

    juce::var entryVar (const LibraryEntry& entry)
    {
        juce::Array<juce::var> chords, bars, topline, inversions;
        for (const auto& chord : entry.chords)
            chords.add (chordVar (chord));
        for (const auto length : entry.bars)
            bars.add (length);
        for (const auto& melody : entry.topline)
        {
            juce::Array<juce::var> notes;
            for (const auto& note : melody)
                notes.add (noteVar (note));
            topline.add (notes);
        }
        // A slot without an override becomes an empty var, written as null, which keeps the later
        // values in place: none followed by 2 gives [null, 2].
        for (const auto& inversion : entry.inversions)
            inversions.add (inversion.has_value() ? juce::var ((int) *inversion) : juce::var());

        auto* object = new juce::DynamicObject();
        object->setProperty ("id", fromUtf8 (entry.id));
        object->setProperty ("name", fromUtf8 (entry.name));
        // Written as the user genre whatever entry.genre holds.
        object->setProperty ("genre", fromUtf8 (Library::usersGenre()));
        object->setProperty ("scale", fromUtf8 (scaleName (entry.scale)));
        if (entry.key.has_value())
            object->setProperty ("key", (int) *entry.key);
        object->setProperty ("chords", chords);
        object->setProperty ("bars", bars);
        if (! topline.isEmpty())
            object->setProperty ("topline", topline);
        if (! inversions.isEmpty())
            object->setProperty ("inversions", inversions);
        return juce::var (object);
    }
}

namespace UserLibrary
{
    LibraryEntry entryFromStrip (const Strip& strip, const std::string& id, const std::string& name,
                                 int key, Scale scale)
    {
        LibraryEntry entry;
        entry.id = id;
        entry.name = name;
        entry.genre = Library::usersGenre();
        entry.scale = scale;
        entry.key = key;

        // The top line and the overrides are each all or nothing: once one slot has a value, every
        // slot adds an element, empty or not. With three slots and an override of 1 on the second,
        // inversions holds none, 1, none; with no override it stays empty and entryVar leaves the
        // property out.
        const auto anyMelody = std::any_of (strip.slots.begin(), strip.slots.end(),
                                            [] (const StripSlot& slot) { return ! slot.melody.empty(); });
        const auto anyOverride = std::any_of (strip.slots.begin(), strip.slots.end(),
                                              [] (const StripSlot& slot) { return slot.inversionOverride.has_value(); });
        for (const auto& slot : strip.slots)
        {
            entry.chords.push_back (slot.chord);
            entry.bars.push_back (slot.lengthBars);
            if (anyMelody)
                entry.topline.push_back (slot.melody);
            if (anyOverride)
                entry.inversions.push_back (slot.inversionOverride);
        }
        return entry;
    }

    juce::String toJson (const std::vector<LibraryEntry>& entries)
    {
        juce::Array<juce::var> list;
        for (const auto& entry : entries)
            list.add (entryVar (entry));

        // One entry a line, as the built-in document: readable and diff-friendly.
        juce::MemoryOutputStream out;
        out << '[';
        for (int i = 0; i < list.size(); ++i)
        {
            out << (i == 0 ? "\n  " : ",\n  ");
            writeValue (out, list.getReference (i));
        }
        // An empty list gives [] on one line; otherwise the closing bracket gets its own line.
        out << (list.isEmpty() ? "]\n" : "\n]\n");
        return out.toUTF8();
    }

    std::optional<std::string> cleanName (const juce::String& name)
    {
        const auto trimmed = name.trim();
        if (trimmed.isEmpty())
            return std::nullopt;
        return trimmed.toStdString();
    }

} // namespace UserLibrary

} // namespace cb

/*
 * Converts between the user's progressions and their JSON document, keeping the text of each
 * element beside the entry read from it. readDocument() parses the whole, splits the text and
 * gives each element either an entry or a problem, so one bad element does not cost the others.
 * writeDocument() joins the stored texts again, which lets an element that could not be read
 * survive a round trip. New entries come the other way: entryFromStrip() builds one, and stored()
 * writes its text through entryVar() and textOf().
 */
#include "library/UserLibrary.h"

#include "engine/LibraryError.h"
#include "engine/Quality.h"
#include "library/JsonCheck.h"

#include <algorithm>
#include <set>

namespace cb
{

namespace
{
    // Decodes explicitly, because juce::String's plain char pointer constructor expects ASCII,
    // while names and numerals may hold signs such as °. The size is in bytes, not characters.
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
            if (c == '"' || c == '\\')
                out << '\\' << (char) c;
            else if (c < 0x20)
                out << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
            else
                out << juce::String::charToString (c);
        }
        out << '"';
    }

    // Walks arrays and objects itself and leaves only the other values to JUCE, so that strings at
    // any depth, property names included, go through writeString().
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
            // Properties come out in the order they were set, so entryVar() and chordVar() decide
            // the order in the document.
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

    juce::var chordVar (const RelChord& chord)
    {
        // The var returned below takes shared ownership of the object, which is why nothing
        // deletes it here.
        auto* object = new juce::DynamicObject();
        object->setProperty ("r", fromUtf8 (chord.roman));
        object->setProperty ("q", juce::String (juce::CharPointer_UTF8 (qualitySuffix (chord.quality))));
        object->setProperty ("root", (int) chord.rootOffset);
        if (chord.hasBass())
            object->setProperty ("bassRoot", (int) chord.bassOffset);
        return juce::var (object);
    }

    // A note is a bare array without names, so the order of the four values is the format itself.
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
        // A chord without melody still adds an empty array, which keeps the top line in step with
        // the chords.
        for (const auto& melody : entry.topline)
        {
            juce::Array<juce::var> notes;
            for (const auto& note : melody)
                notes.add (noteVar (note));
            topline.add (notes);
        }
        // Null holds the place of a chord without an override: one on the second of three chords
        // gives null, the number, null.
        for (const auto& inversion : entry.inversions)
            inversions.add (inversion.has_value() ? juce::var ((int) *inversion) : juce::var());

        auto* object = new juce::DynamicObject();
        object->setProperty ("id", fromUtf8 (entry.id));
        object->setProperty ("name", fromUtf8 (entry.name));
        // Written as the user's genre whatever genre the entry carries.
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

    juce::String textOf (const juce::var& value)
    {
        juce::MemoryOutputStream out;
        writeValue (out, value);
        return out.toUTF8();
    }

    /** The text of each element of a JSON array that JUCE has read, as it
        stands between the commas (trimmed). Strings may be quoted with '
        too, as JUCE reads them. */
    std::vector<juce::String> elementTexts (const juce::String& json)
    {
        std::vector<juce::String> texts;
        auto p = json.getCharPointer();
        while (! p.isEmpty() && *p != '[')
            ++p;
        if (p.isEmpty())
            return texts;

        // Starts just past the opening bracket, so depth 0 means directly inside the outer array
        // and a closing bracket met there ends it.
        auto start = ++p;
        // Sees start by reference, so start may move on only after the call. The end is exclusive,
        // which leaves the comma or bracket out.
        const auto addElement = [&] (juce::CharPointer_UTF8 end)
        {
            const auto text = juce::String (start, end).trim();
            if (text.isNotEmpty()) // JUCE allows a comma before the closing bracket
                texts.push_back (text);
        };

        // Only a comma at depth 0 parts two elements: in [{"a": [1, 2]}, 3] the inner comma is met
        // at depth 2, so the result is two texts.
        int depth = 0;
        juce::juce_wchar quote = 0;
        for (; ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (quote != 0)
            {
                // Skips the escaped character, so that \" does not end the string. The test for
                // the end keeps the loop's own step from passing the terminator.
                if (c == '\\' && ! (p + 1).isEmpty())
                    ++p;
                else if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '[' || c == '{')
                ++depth;
            else if ((c == ']' || c == '}') && depth > 0)
                --depth;
            else if (c == ']' || (c == ',' && depth == 0))
            {
                addElement (p);
                if (c == ']')
                    break;
                start = p + 1;
            }
        }
        return texts;
    }

    /** How a report names an element: its name, else its id, else its place. */
    juce::String describe (const juce::var& element, int index)
    {
        // A name that is missing, empty or not a string falls through to the id, then to the place
        // counted from 1: index 0 is "entry 1".
        if (const auto* object = element.getDynamicObject())
            for (const auto* key : { "name", "id" })
                if (const auto value = object->getProperty (key); value.isString() && value.toString().isNotEmpty())
                    return "\"" + value.toString() + "\"";
        return "entry " + juce::String (index + 1);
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

        // Top line and inversions are each all or nothing: one element per slot as soon as any
        // slot has something, else empty, and entryVar() then leaves the property out.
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

    // Goes through stored(), so the text has the same form as entries saved one by one.
    juce::String toJson (const std::vector<LibraryEntry>& entries)
    {
        std::vector<StoredEntry> elements;
        for (const auto& entry : entries)
            elements.push_back (stored (entry));
        return writeDocument (elements);
    }

    // Text that does not parse, or whose top level is no array, throws for the whole document. A
    // LibraryError from a single element is caught below and becomes that item's problem, and the
    // items keep the document's order.
    std::vector<StoredEntry> readDocument (const juce::String& json)
    {
        juce::var document;
        if (const auto parsed = parseJson (json, document); parsed.failed())
            throw LibraryError ("library: invalid JSON: " + parsed.getErrorMessage().toStdString());
        // Points into document, which must therefore stay alive and unchanged until the loop is
        // done.
        const auto* elements = document.getArray();
        if (elements == nullptr)
            throw LibraryError ("library: top level must be an array");

        // JUCE has read the text, so it splits into exactly its elements; if
        // it ever did not, each element is written as JUCE read it instead.
        auto texts = elementTexts (json);
        if (texts.size() != (size_t) elements->size())
        {
            texts.clear();
            for (const auto& element : *elements)
                texts.push_back (textOf (element));
        }

        std::vector<StoredEntry> read;
        std::set<std::string> ids;
        for (int i = 0; i < elements->size(); ++i)
        {
            const auto& element = elements->getReference (i);
            StoredEntry item;
            item.text = texts[(size_t) i];
            // Taken before the entry is checked, so an element that turns out to be bad still
            // carries its id.
            if (const auto* object = element.getDynamicObject())
                if (const auto id = object->getProperty ("id"); id.isString())
                    item.id = id.toString().toStdString();

            try
            {
                auto entry = Library::entryFromJson (element, i, Library::Source::user);
                // The id is recorded only once the element has been read, so a bad element does
                // not claim it. Of two good elements with one id the first wins; the second keeps
                // its text but gets a problem instead of an entry.
                if (! ids.insert (entry.id).second)
                    throw LibraryError::forEntry (entry.id, "another entry has the same id");
                item.entry = std::move (entry);
            }
            catch (const LibraryError& e)
            {
                item.problem = describe (element, i) + " (" + juce::String::fromUTF8 (e.detail().c_str()) + ")";
            }
            read.push_back (std::move (item));
        }
        return read;
    }

    // The text is fixed here. writeDocument() looks at nothing else, so a later change to the
    // entry alone would not reach the document.
    StoredEntry stored (const LibraryEntry& entry)
    {
        return { textOf (entryVar (entry)), entry.id, entry, {} };
    }

    // Changes the name in both the entry and the text, which must agree. The id stays the same.
    StoredEntry renamed (const StoredEntry& element, const std::string& name)
    {
        auto result = element;
        if (result.entry.has_value())
            result.entry->name = name;

        juce::var value;
        // Edits the parsed text rather than writing the entry anew, so properties that entryVar()
        // does not write are kept. This also renames an element without an entry, as long as its
        // text is an object.
        if (parseJson (element.text, value).wasOk() && value.getDynamicObject() != nullptr)
        {
            value.getDynamicObject()->setProperty ("name", fromUtf8 (name));
            result.text = textOf (value);
        }
        else if (result.entry.has_value())
        {
            // The entry already has the new name at this point, so writing it out is enough.
            result.text = textOf (entryVar (*result.entry));
        }
        return result;
    }

    juce::String writeDocument (const std::vector<StoredEntry>& elements)
    {
        // One entry a line, as the built-in document: readable and diff-friendly.
        juce::MemoryOutputStream out;
        out << '[';
        // Texts go in as they are: an element that was read with line breaks inside keeps them.
        for (size_t i = 0; i < elements.size(); ++i)
            out << (i == 0 ? "\n  " : ",\n  ") << elements[i].text;
        // An empty list gives [] on one line; otherwise the closing bracket gets a line of its
        // own.
        out << (elements.empty() ? "]\n" : "\n]\n");
        return out.toUTF8();
    }

    // None for a name of nothing but whitespace; "  My loop " becomes "My loop", with inner spaces
    // untouched.
    std::optional<std::string> cleanName (const juce::String& name)
    {
        const auto trimmed = name.trim();
        if (trimmed.isEmpty())
            return std::nullopt;
        return trimmed.toStdString();
    }

} // namespace UserLibrary

} // namespace cb

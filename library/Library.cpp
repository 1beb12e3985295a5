/*
 * Turns the JSON text of a progression library into checked LibraryEntry values, or throws
 * LibraryError at the first fault. The text becomes a juce::var tree through parseJson; fromJson
 * then hands the elements of the top-level array one by one to entryFromJson, which picks a label
 * for messages and runs a short-lived EntryReader over the object. The chords are read before the
 * lists that must match them in length, and the bar lengths before the top line that must fit
 * them. Repeated ids and names can only be seen across entries, so fromJson checks those itself.
 * The Source decides the ranges and which optional fields are looked at.
 */
#include "library/Library.h"

#include "engine/LibraryError.h"
#include "engine/Quality.h"
#include "engine/Roman.h"
#include "library/JsonCheck.h"
#include "library/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace cb
{

namespace
{
    // Booleans are not numbers here, even though juce::var converts them.
    bool isNumber (const juce::var& v)
    {
        return v.isInt() || v.isInt64() || v.isDouble();
    }

    // NaN fails every range check below, so a value of the wrong type is
    // rejected by the same check as a number out of range.
    double numberOrNaN (const juce::var& v)
    {
        return isNumber (v) ? static_cast<double> (v) : std::numeric_limits<double>::quiet_NaN();
    }

    std::string toStd (const juce::var& v)
    {
        return v.toString().toStdString();
    }

    bool contains (const std::vector<std::string>& list, const std::string& text)
    {
        // The match is exact, including case: "pop" is not found in a list that holds "Pop".
        return std::find (list.begin(), list.end(), text) != list.end();
    }

    const juce::Array<juce::var>* asArray (const juce::var& v)
    {
        // The pointer is borrowed from storage that juce::var shares by reference count, so it is
        // good only while some var still holds that array.
        return v.isArray() ? v.getArray() : nullptr;
    }

    /** Reads one entry object; every failure carries the entry's label. */
    class EntryReader
    {
    public:
        // The label is copied in, but the object is kept by reference and must outlive the reader.
        EntryReader (std::string entryLabel, const juce::DynamicObject& entryObject, Library::Source documentSource)
            : label (std::move (entryLabel)), object (entryObject), user (documentSource == Library::Source::user)
        {
        }

        LibraryEntry read()
        {
            // The order below decides which fault is reported when an entry has several. The id
            // comes first because the check of whose document this is depends on it.
            LibraryEntry entry;
            entry.id = requiredString ("id");
            entry.name = requiredString ("name");
            entry.genre = requiredString ("genre");

            // Each document keeps to its own ids and genres.
            if (user != entry.isUsers())
                fail (user ? "the id must begin with \"my-\"" : "ids beginning with \"my-\" are the user's own");
            // The user's own are all shown under one genre, whatever the file says.
            if (user)
                entry.genre = Library::usersGenre();
            else if (! contains (Library::genres(), entry.genre))
                fail ("unknown genre \"" + entry.genre + "\"");

            // Only an absent or null "moods" is excused for the user. A list that is present goes
            // through readMoods, so an empty array still fails there.
            entry.moods = user && property ("moods").isVoid() ? std::vector<std::string>() : readMoods();
            entry.scale = readScale();
            // Chords must come before bars, and bars before the top line: each result gives the
            // next reader the sizes it checks against.
            entry.chords = readChords();
            entry.bars = readBars (entry.chords.size());
            entry.topline = readTopline (entry.bars);
            if (user)
            {
                // In a built-in document these two fields are not read at all, so whatever they
                // hold is ignored rather than rejected.
                entry.inversions = readInversions (entry.chords.size());
                entry.key = readKey();
            }
            return entry;
        }

        // Being [[noreturn]] lets callers use a pointer or optional right after the check that
        // guards it, and lets readScale end without a return.
        [[noreturn]] void fail (const std::string& message) const
        {
            throw LibraryError::forEntry (label, message);
        }

    private:
        juce::var property (const char* key) const
        {
            return object.getProperty (juce::Identifier (key));
        }

        std::string requiredString (const char* key) const
        {
            const auto value = property (key);
            // The type is tested before the text, because toString would also turn a number such
            // as 7 into a usable-looking "7".
            if (! value.isString() || value.toString().isEmpty())
                fail (std::string ("missing or empty \"") + key + "\"");

            return toStd (value);
        }

        std::vector<std::string> readMoods() const
        {
            // The var returned by property is gone after this statement, yet the pointer stays
            // good: the entry object still holds the same shared array.
            const auto* list = asArray (property ("moods"));
            if (list == nullptr || list->isEmpty())
                fail ("\"moods\" must be a non-empty array");

            std::vector<std::string> moods;
            for (const auto& element : *list)
            {
                // Converted before the type check so that the message can show the offending
                // value: a bare 5 is reported as unknown mood "5".
                const auto mood = toStd (element);
                if (! element.isString() || ! contains (Library::moods(), mood))
                    fail ("unknown mood \"" + mood + "\"");
                // A linear search is enough, since only distinct names from Library::moods() get
                // this far.
                if (contains (moods, mood))
                    fail ("duplicate mood \"" + mood + "\"");

                moods.push_back (mood);
            }
            return moods;
        }

        Scale readScale() const
        {
            const auto name = requiredString ("scale");
            // Tries the scales in turn and compares names exactly. This relies on the values of
            // Scale running from 0 to numScales - 1 without a gap.
            for (int i = 0; i < numScales; ++i)
                if (scaleName (static_cast<Scale> (i)) == name)
                    return static_cast<Scale> (i);

            fail ("unknown scale \"" + name + "\"");
        }

        std::vector<RelChord> readChords() const
        {
            // The user's progressions are whole strips.
            const auto least = user ? 1 : 2;
            const auto most = user ? 16 : 8;
            const auto* list = asArray (property ("chords"));
            if (list == nullptr || list->size() < least || list->size() > most)
                fail ("\"chords\" must be an array of " + std::to_string (least) + " to " + std::to_string (most) + " chords");

            // The position in this list is what ties a chord to its bar length, note list and
            // inversion, so no chord may be skipped or reordered.
            std::vector<RelChord> chords;
            for (const auto& element : *list)
                chords.push_back (readChord (element));

            return chords;
        }

        RelChord readChord (const juce::var& element) const
        {
            const auto* chordObject = element.getDynamicObject();
            if (chordObject == nullptr)
                fail ("chord is not an object");

            // Static because building an Identifier looks its name up in JUCE's shared string
            // pool, which need not be repeated for every chord.
            static const juce::Identifier rKey ("r"), qKey ("q"), bassKey ("bass");
            const auto r = chordObject->getProperty (rKey);
            if (! r.isString())
                fail ("chord without \"r\"");
            const auto q = chordObject->getProperty (qKey);
            if (! q.isString())
                fail ("chord without \"q\"");

            RelChord chord;
            // The numeral is required even when "root" is given. The test below asks whether a
            // root is present, not whether it is non-zero, so "root": 0 counts as the tonic and
            // the numeral is then not parsed for an offset.
            chord.roman = toStd (r);
            // A strip chord keeps its exact root; its numeral is only a spelling hint.
            if (const auto root = semitones (*chordObject, "root"))
                chord.rootOffset = *root;
            else
                chord.rootOffset = degreeOffset (label, chord.roman, "r");  // throws the complete message

            const auto qualityText = toStd (q);
            const auto quality = parseQuality (qualityText);
            if (! quality)
                fail ("unknown quality \"" + qualityText + "\"");
            chord.quality = *quality;

            // null and absent are the same to juce::var: no slash bass.
            const auto bass = chordObject->getProperty (bassKey);
            // "bassRoot" wins over "bass", which is then not even checked for its type. With
            // neither given, bassOffset keeps the default of RelChord.
            if (const auto bassRoot = semitones (*chordObject, "bassRoot"))
                chord.bassOffset = *bassRoot;
            else if (! bass.isVoid())
            {
                if (! bass.isString())
                    fail ("\"bass\" must be a string");
                // The label and the field name go along so that a numeral that cannot be read is
                // reported against this entry and against "bass" rather than "r".
                chord.bassOffset = degreeOffset (label, toStd (bass), "bass");
            }
            return chord;
        }

        std::vector<double> readBars (size_t chordCount) const
        {
            const auto value = property ("bars");
            // Without "bars" every chord lasts one bar: three chords give 1, 1, 1. Later code can
            // therefore index the lengths by chord without asking whether the document had any.
            if (value.isVoid())
                return std::vector<double> (chordCount, 1.0);

            const auto* list = asArray (value);
            if (list == nullptr || (size_t) list->size() != chordCount)
                fail ("\"bars\" must have one length per chord");

            std::vector<double> bars;
            for (const auto& element : *list)
            {
                const double length = numberOrNaN (element);
                // Comparing doubles for equality is sound here because 0.5, 1 and 2 are all exact
                // in binary, and an integer 1 or 2 converts exactly too.
                if (! (length == 2.0 || length == 0.5 || length == 1.0))
                    fail ("chord length must be 0.5, 1 or 2 bars");
                bars.push_back (length);
            }
            return bars;
        }

        std::vector<std::vector<MelodyNote>> readTopline (const std::vector<double>& bars) const
        {
            const auto value = property ("topline");
            // No top line is an empty outer list, which is what hasTopline tests. A list of empty
            // note lists is different: it is accepted and counts as a top line.
            if (value.isVoid())
                return {};

            const auto* list = asArray (value);
            if (list == nullptr || (size_t) list->size() != bars.size())
                fail ("\"topline\" must have one note list per chord");

            std::vector<std::vector<MelodyNote>> topline;
            // Indexed because the place is needed for the matching bar length and for messages,
            // which count chords from 1. The size check above keeps bars[c] in range.
            for (int c = 0; c < list->size(); ++c)
            {
                const auto* notes = asArray (list->getReference (c));
                if (notes == nullptr)
                    fail ("topline entry " + std::to_string (c + 1) + " is not an array");

                std::vector<MelodyNote> melody;
                for (const auto& note : *notes)
                    melody.push_back (readNote (note, c, bars[(size_t) c]));

                topline.push_back (std::move (melody));
            }
            return topline;
        }

        MelodyNote readNote (const juce::var& value, int chordIndex, double chordBars) const
        {
            const auto* parts = asArray (value);
            if (parts == nullptr || parts->size() < 3 || parts->size() > 4)
                fail ("topline note must be [semis, start, length] or [semis, start, length, velocity]");

            const double semis = numberOrNaN (parts->getReference (0));
            const double start = numberOrNaN (parts->getReference (1));
            const double length = numberOrNaN (parts->getReference (2));
            // The fraction is dropped before the range check: 127.9 becomes 127 and passes, while
            // 0.9 becomes 0 and fails. A note of three parts gets velocity 100.
            const double velocity = parts->size() == 4 ? std::trunc (numberOrNaN (parts->getReference (3))) : 100.0;

            // Written as negated "good" conditions so that NaN always fails.
            // The user's notes have the strip's ranges: the strip cuts them at the chord's end.
            const auto lowest = user ? -36.0 : -24.0;
            const auto highest = user ? 48.0 : 36.0;
            // The floor test refuses fractions such as 2.5 but accepts a whole number written as
            // 12.0. With the range, it makes the cast to int32_t below exact.
            if (! (semis >= lowest && semis <= highest && std::floor (semis) == semis))
                fail (user ? "topline semitones must be whole numbers from -36 to 48"
                           : "topline semitones must be whole numbers from -24 to 36");

            // A bar holds 4 units of start and length, so a chord of 0.5 bars has room for 2:
            // start 1.5 with length 0.5 just fits. The small extra absorbs rounding in the sum.
            // For the user the limit only refuses a sum that is not finite.
            const auto end = user ? std::numeric_limits<double>::max() : 4.0 * chordBars + 0.000000001;
            if (! (start >= 0.0 && length > 0.0 && start + length <= end))
                fail ("topline note in chord " + std::to_string (chordIndex + 1) + " does not fit inside the chord");

            // Range-checked as a double first: casting a huge value to int is undefined.
            if (! (velocity >= 1.0 && velocity <= 127.0))
                fail ("topline velocity must be 1 to 127");

            MelodyNote note;
            note.semis = static_cast<int32_t> (semis);
            note.start = start;
            note.length = length;
            note.velocity = static_cast<int32_t> (velocity);
            return note;
        }

        /** A user chord's optional "root" or "bassRoot": semitones above the tonic. */
        std::optional<int32_t> semitones (const juce::DynamicObject& chordObject, const char* key) const
        {
            const auto value = chordObject.getProperty (juce::Identifier (key));
            // In a built-in document the field is ignored whatever it holds, so readChord falls
            // back to the numerals there.
            if (! user || value.isVoid())
                return std::nullopt;

            const auto number = numberOrNaN (value);
            if (! (number >= 0.0 && number <= 11.0 && std::floor (number) == number))
                fail (std::string ("\"") + key + "\" must be a whole number from 0 to 11");
            return static_cast<int32_t> (number);
        }

        std::vector<std::optional<int32_t>> readInversions (size_t chordCount) const
        {
            const auto value = property ("inversions");
            // An empty result means the document gave no overrides at all; otherwise there is one
            // element per chord, even if all of them are null.
            if (value.isVoid())
                return {};

            const auto* list = asArray (value);
            if (list == nullptr || (size_t) list->size() != chordCount)
                fail ("\"inversions\" must have one entry per chord");

            std::vector<std::optional<int32_t>> inversions;
            for (const auto& element : *list)
            {
                // null: the chord follows the global inversion.
                if (element.isVoid())
                {
                    // Adds an empty optional instead of skipping the element, to keep the places
                    // in step with the chords: [null, 2] leaves the first chord without an
                    // override and gives the second inversion 2.
                    inversions.emplace_back();
                    continue;
                }
                const auto number = numberOrNaN (element);
                if (! (number >= 0.0 && number <= 3.0 && std::floor (number) == number))
                    fail ("an inversion must be null or a whole number from 0 to 3");
                inversions.emplace_back (static_cast<int32_t> (number));
            }
            return inversions;
        }

        std::optional<int32_t> readKey() const
        {
            const auto value = property ("key");
            // Absence needs its own value because 0 is a valid key.
            if (value.isVoid())
                return std::nullopt;

            const auto number = numberOrNaN (value);
            if (! (number >= 0.0 && number <= 11.0 && std::floor (number) == number))
                fail ("\"key\" must be a pitch class from 0 to 11");
            return static_cast<int32_t> (number);
        }

        // The entry's id when that is usable, otherwise "#" and its index; entryFromJson chooses.
        std::string label;
        // Borrowed from the parsed document, which has to stay alive while the reader works.
        const juce::DynamicObject& object;
        bool user = false;
    };
}

const std::vector<std::string>& Library::genres()
{
    // Built on first use, which C++ makes safe between threads, and kept until the program ends,
    // so callers may hold on to the reference. Entries are matched against these spellings
    // exactly.
    static const std::vector<std::string> g { "Vantor Pack", "Pop", "Hip-Hop/Trap", "Lo-Fi", "R&B/Neo-Soul",
                                              "House/EDM", "Cinematic", "Jazz", "Rock/Indie" };
    return g;
}

const std::string& Library::usersGenre()
{
    // This name is not among genres(), so a built-in entry that claims it is rejected as having an
    // unknown genre.
    static const std::string genre { "My progressions" };
    return genre;
}

const std::vector<std::string>& Library::moods()
{
    static const std::vector<std::string> m { "Happy", "Melancholic", "Dark", "Dreamy",
                                              "Epic", "Romantic", "Tense", "Chill" };
    return m;
}

Library Library::fromJson (const juce::String& json, Source source)
{
    // JUCE's reader, behind a check for the texts it cannot read safely.
    juce::var document;
    const auto parsed = parseJson (json, document);
    if (parsed.failed())
        throw LibraryError ("library: invalid JSON: " + parsed.getErrorMessage().toStdString());

    const auto* elements = asArray (document);
    // An object at the top level gets through parseJson and is turned down here.
    if (elements == nullptr)
        throw LibraryError ("library: top level must be an array");

    Library library;
    // Both sets hold copies of the strings, so they stay intact when the entry is moved into the
    // library below.
    std::set<std::string> ids, names;

    for (int i = 0; i < elements->size(); ++i)
    {
        // An entry is checked on its own before it is compared with earlier ones, so a fault
        // inside a repeated entry is reported ahead of the repetition.
        auto entry = entryFromJson (elements->getReference (i), i, source);

        // insert reports false in second when the id was already there. This applies to both
        // sources, unlike the check on names.
        if (! ids.insert (entry.id).second)
            throw LibraryError::forEntry (entry.id, "duplicate id");
        // The user may give two progressions one name; the id tells them apart.
        if (! names.insert (entry.name).second && source == Source::builtIn)
            throw LibraryError::forEntry (entry.id, "duplicate name \"" + entry.name + "\"");

        library.entries.push_back (std::move (entry));
    }

    return library;
}

LibraryEntry Library::entryFromJson (const juce::var& element, int index, Source source)
{
    // Counts from 0, so the first element is "#0".
    std::string label = "#" + std::to_string (index);

    const auto* object = element.getDynamicObject();
    if (object == nullptr)
        throw LibraryError::forEntry (label, "not an object");

    // The id names the entry in every later message, if it is usable.
    const auto id = object->getProperty ("id");
    // An unusable id is not an error yet. If the fourth element has the number 7 as its id, the
    // label stays "#3" and the reader then fails it for a missing or empty "id".
    if (id.isString() && id.toString().isNotEmpty())
        label = toStd (id);

    // The reader lives only for this expression, while element keeps the object it refers to
    // alive.
    return EntryReader (label, *object, source).read();
}

std::string lowerCase (const std::string& text)
{
    // Decoded first because changing case byte by byte would miss letters that take several bytes
    // in UTF-8. matchesFilter passes both the query and the entry's name through here, so the two
    // are folded alike.
    const auto decoded = stringFromUtf8 (text.data(), text.size());
    return decoded.has_value() ? decoded->toLowerCase().toStdString() : text;
}

} // namespace cb

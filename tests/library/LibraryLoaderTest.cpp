/*
 * Checks how a JSON document becomes a cb::Library: which texts are refused, with what exact
 * message, and which values an accepted document yields. Documents are assembled from EntryText
 * objects, passed to Library::fromJson by load(), and a thrown LibraryError is turned into a
 * comparable string by messageFor(). Most tests are tables of ErrorRow, so a new case is usually
 * one more row. Because whole messages are compared, any change to the loader's wording, to its
 * entry labels or to the order of its checks has to be mirrored here.
 */
#include "engine/LibraryError.h"
#include "library/Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using cb::Library;
using cb::LibraryError;

/** An entry object written key by key, so a test can replace, add or drop
    one key of an otherwise valid entry. Values are raw JSON text. */
struct EntryText
{
    // A vector rather than a map, so the keys appear in the text in the order they were added.
    // Each value is pasted in as it stands, so a JSON string has to bring its own quotes:
    // "\"Pop\"" is a string, "7" a number.
    std::vector<std::pair<std::string, std::string>> keys;

    // Works on a copy, so one entry can serve many rows of a table and calls can be chained. A key
    // that exists keeps its position and gets the new value, while an unknown key such as "bars"
    // goes to the end.
    EntryText with (const std::string& key, const std::string& rawJson) const
    {
        auto copy = *this;
        for (auto& [k, v] : copy.keys)
            if (k == key)
            {
                v = rawJson;
                return copy;
            }
        copy.keys.emplace_back (key, rawJson);
        return copy;
    }

    // Also returns a copy. Removing a key that is not there changes nothing, so a misspelt key
    // here would leave the entry valid and the row would report "(loaded)".
    EntryText without (const std::string& key) const
    {
        auto copy = *this;
        copy.keys.erase (std::remove_if (copy.keys.begin(), copy.keys.end(),
                                         [&] (const auto& kv) { return kv.first == key; }),
                         copy.keys.end());
        return copy;
    }

    // The separator goes in front of each pair but the first, which avoids a trailing comma. Two
    // keys give {"id": "t-001", "name": "First"}, and no keys give {}. Nothing is escaped, so keys
    // and values must already be legal JSON text.
    std::string json() const
    {
        std::string text = "{";
        for (size_t i = 0; i < keys.size(); ++i)
            text += (i > 0 ? ", \"" : "\"") + keys[i].first + "\": " + keys[i].second;
        return text + "}";
    }
};

// Holds the required keys only; "bars" and "topline" are left for the tests to add. It has exactly
// two chords, so an added "bars" or "topline" needs two elements to get past the count check.
// Tests that put several entries in one document must pass different ids and names, or the
// duplicate checks refuse it.
EntryText validEntry (const std::string& id = "t-001", const std::string& name = "First")
{
    return { { { "id", "\"" + id + "\"" },
               { "name", "\"" + name + "\"" },
               { "genre", "\"Pop\"" },
               { "moods", "[\"Happy\"]" },
               { "scale", "\"Major\"" },
               { "chords", R"([{"r": "I", "q": ""}, {"r": "V", "q": "7"}])" } } };
}

// Puts each entry on its own line, with a comma after each but the last. An empty list gives
// "[\n]\n", still a valid array.
std::string document (const std::vector<EntryText>& entries)
{
    std::string text = "[\n";
    for (size_t i = 0; i < entries.size(); ++i)
        text += "  " + entries[i].json() + (i + 1 < entries.size() ? ",\n" : "\n");
    return text + "]\n";
}

// The vector type is spelled out because a bare { entry } could also initialise an EntryText,
// which would select this same overload and recurse without end.
std::string document (const EntryText& entry)
{
    return document (std::vector<EntryText> { entry });
}

// Decodes the bytes as UTF-8, since several documents hold signs such as the degree sign, and
// passes the length explicitly. A LibraryError from the loader goes straight through to the
// caller.
Library load (const std::string& json)
{
    return Library::fromJson (juce::String::fromUTF8 (json.c_str(), (int) json.size()));
}

/** The loader's message for a document, or "(loaded)" when it loads. */
std::string messageFor (const std::string& json)
{
    // The loaded library is thrown away, as only success or failure matters here. Nothing but
    // LibraryError is caught, so an exception of another type reaches GoogleTest and fails the
    // test instead of passing for a message.
    try
    {
        load (json);
    }
    catch (const LibraryError& e)
    {
        return e.what();
    }
    return "(loaded)";
}

// One line of a table: "what" names the case in a failure report, "json" is the whole document,
// and "message" is the complete expected result of messageFor(), which may be "(loaded)".
struct ErrorRow
{
    const char* what;
    std::string json;
    std::string message;
};

// Goes through the loader's messages one at a time, with a document that breaks a single rule in
// nearly every row. The number at the start of each label identifies the message, and a number
// that appears twice marks two ways to reach the same kind of failure.
TEST (LibraryLoaderTest, EveryMessageExactly)
{
    const auto entry = validEntry();
    // The entry has two chords of one bar each, since it has no "bars". So "[[]]" fails for having
    // one list instead of two, while "[[], 5]" passes the count and fails on its second element.
    const auto twoChordsWithTopline = [&] (const std::string& topline)
    { return document (entry.with ("topline", topline)); };

    // Positions in parse errors are line:column, both counted from 1. In the first row the closing
    // brace where a value should stand is the tenth character of the second line, hence 2:10.
    // Entry labels such as '#0' count from 0, but topline entries and chords count from 1. In row
    // 23 the note ends at 3.5 + 0.6 = 4.1 beats, past the 4 beats of a one-bar chord.
    const std::vector<ErrorRow> rows {
        { "1 parse error (JUCE's text)", "[\n  {\"id\": }\n]",
          "library: invalid JSON: 2:10: error: Syntax error" },
        { "1 unterminated array", "[", "library: invalid JSON: 1:2: error: Unexpected EOF in array declaration" },
        { "2 object at top level", "{}", "library: top level must be an array" },
        { "2 empty text", "", "library: top level must be an array" },
        { "3", "[1]", "library entry '#0': not an object" },
        { "3 array element", "[[], {}]", "library entry '#0': not an object" },
        { "4", document (validEntry ("x").without ("name")), "library entry 'x': missing or empty \"name\"" },
        { "5", document (entry.with ("genre", "\"Polka\"")), "library entry 't-001': unknown genre \"Polka\"" },
        { "6", document (entry.with ("moods", "[]")), "library entry 't-001': \"moods\" must be a non-empty array" },
        { "7", document (entry.with ("moods", "[\"happy\"]")), "library entry 't-001': unknown mood \"happy\"" },
        { "8", document (entry.with ("moods", "[\"Happy\", \"Happy\"]")),
          "library entry 't-001': duplicate mood \"Happy\"" },
        { "9", document (entry.with ("scale", "\"major\"")), "library entry 't-001': unknown scale \"major\"" },
        { "10 one chord", document (entry.with ("chords", R"([{"r": "I", "q": ""}])")),
          "library entry 't-001': \"chords\" must be an array of 2 to 8 chords" },
        { "11", document (entry.with ("chords", R"([{"r": "I", "q": ""}, "V"])")),
          "library entry 't-001': chord is not an object" },
        { "12", document (entry.with ("chords", R"([{"q": ""}, {"r": "V", "q": ""}])")),
          "library entry 't-001': chord without \"r\"" },
        { "13", document (entry.with ("chords", R"([{"r": "I"}, {"r": "V", "q": ""}])")),
          "library entry 't-001': chord without \"q\"" },
        { "14 r", document (entry.with ("chords", R"([{"r": "ii7", "q": ""}, {"r": "V", "q": ""}])")),
          "library entry 't-001': invalid roman numeral in \"r\": \"ii7\"" },
        { "15", document (entry.with ("chords", R"([{"r": "I", "q": "Maj7"}, {"r": "V", "q": ""}])")),
          "library entry 't-001': unknown quality \"Maj7\"" },
        { "16", document (entry.with ("chords", R"([{"r": "I", "q": "", "bass": 5}, {"r": "V", "q": ""}])")),
          "library entry 't-001': \"bass\" must be a string" },
        { "17", document (entry.with ("bars", "[1]")), "library entry 't-001': \"bars\" must have one length per chord" },
        { "18", document (entry.with ("bars", "[1, 1.5]")),
          "library entry 't-001': chord length must be 0.5, 1 or 2 bars" },
        { "19", twoChordsWithTopline ("[[]]"),
          "library entry 't-001': \"topline\" must have one note list per chord" },
        { "20", twoChordsWithTopline ("[[], 5]"), "library entry 't-001': topline entry 2 is not an array" },
        { "21", twoChordsWithTopline ("[[[7, 0]], []]"),
          "library entry 't-001': topline note must be [semis, start, length] or [semis, start, length, velocity]" },
        { "22", twoChordsWithTopline ("[[[7.5, 0, 1]], []]"),
          "library entry 't-001': topline semitones must be whole numbers from -24 to 36" },
        { "23", twoChordsWithTopline ("[[[7, 3.5, 0.6]], []]"),
          "library entry 't-001': topline note in chord 1 does not fit inside the chord" },
        { "24", twoChordsWithTopline ("[[[7, 0, 1, 0]], []]"), "library entry 't-001': topline velocity must be 1 to 127" },
        { "25", document ({ validEntry ("t-001", "First"), validEntry ("t-001", "Second") }),
          "library entry 't-001': duplicate id" },
        { "26", document ({ validEntry ("t-001", "First"), validEntry ("t-002", "First") }),
          "library entry 't-002': duplicate name \"First\"" },
    };

    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows each row that differs,
    // together with its label and its document.
    for (const auto& row : rows)
        EXPECT_EQ (messageFor (row.json), row.message) << row.what << "\n" << row.json;
}

// EXPECT_THROW accepts classes derived from the one it names, so this holds as long as
// LibraryError inherits publicly from std::runtime_error. The document is one that messageFor()
// reports through LibraryError in the table above.
TEST (LibraryLoaderTest, ErrorsAreRuntimeErrors)
{
    // Callers that know nothing of LibraryError catch std::runtime_error.
    EXPECT_THROW (load ("{}"), std::runtime_error);
}

// With several faults in one entry, the first check in reading order wins.
TEST (LibraryLoaderTest, FirstFaultWins)
{
    // Each row combines at least two faults, and the expected message tells which check ran first.
    // Together the rows fix the order id, name, genre, moods, scale, chords, bars, topline, with
    // duplicates across entries coming last.
    const auto entry = validEntry();
    // Lists are judged element by element too. In "moods in order" the unknown "Sad" at position 2
    // is met before the repeated "Happy" at position 3, so the duplicate is not reported. Likewise
    // a bad quality in the first chord hides a bad numeral in the second. Within a note the order
    // is semitones, then fit, then velocity: [40, 9, 1] fails on 40 although beat 9 is also
    // outside the chord.
    const std::vector<ErrorRow> rows {
        { "id before name", document (entry.without ("id").without ("name")),
          "library entry '#0': missing or empty \"id\"" },
        { "name before genre", document (entry.without ("name").with ("genre", "\"Polka\"")),
          "library entry 't-001': missing or empty \"name\"" },
        { "genre before moods", document (entry.with ("genre", "\"Polka\"").with ("moods", "[]")),
          "library entry 't-001': unknown genre \"Polka\"" },
        { "moods in order", document (entry.with ("moods", "[\"Happy\", \"Sad\", \"Happy\"]")),
          "library entry 't-001': unknown mood \"Sad\"" },
        { "moods before scale", document (entry.with ("moods", "[\"Sad\"]").without ("scale")),
          "library entry 't-001': unknown mood \"Sad\"" },
        { "missing scale", document (entry.without ("scale")), "library entry 't-001': missing or empty \"scale\"" },
        { "scale before chords", document (entry.with ("scale", "\"Blues\"").with ("chords", "[]")),
          "library entry 't-001': unknown scale \"Blues\"" },
        { "r before q", document (entry.with ("chords", R"([{}, {"r": "V", "q": ""}])")),
          "library entry 't-001': chord without \"r\"" },
        { "numeral before quality",
          document (entry.with ("chords", R"([{"r": "IIV", "q": "Maj7"}, {"r": "V", "q": ""}])")),
          "library entry 't-001': invalid roman numeral in \"r\": \"IIV\"" },
        { "quality before bass",
          document (entry.with ("chords", R"([{"r": "I", "q": "Maj7", "bass": 3}, {"r": "V", "q": ""}])")),
          "library entry 't-001': unknown quality \"Maj7\"" },
        { "bass numeral", document (entry.with ("chords", R"([{"r": "I", "q": "", "bass": "viii"}, {"r": "V", "q": ""}])")),
          "library entry 't-001': invalid roman numeral in \"bass\": \"viii\"" },
        { "first chord before second",
          document (entry.with ("chords", R"([{"r": "I", "q": "x"}, {"r": "y", "q": ""}])")),
          "library entry 't-001': unknown quality \"x\"" },
        { "chords before bars", document (entry.with ("chords", R"([{"r": "I", "q": "x"}, {"r": "V", "q": ""}])")
                                              .with ("bars", "[3]")),
          "library entry 't-001': unknown quality \"x\"" },
        { "bars before topline", document (entry.with ("bars", "[1, 3]").with ("topline", "[]")),
          "library entry 't-001': chord length must be 0.5, 1 or 2 bars" },
        { "semis before fit", document (entry.with ("topline", "[[[40, 9, 1]], []]")),
          "library entry 't-001': topline semitones must be whole numbers from -24 to 36" },
        { "fit before velocity", document (entry.with ("topline", "[[[0, 9, 1, 0]], []]")),
          "library entry 't-001': topline note in chord 1 does not fit inside the chord" },
        { "entry faults before duplicates",
          document ({ validEntry ("t-001", "First"), validEntry ("t-001", "First").with ("genre", "\"Polka\"") }),
          "library entry 't-001': unknown genre \"Polka\"" },
        { "duplicate id before duplicate name",
          document ({ validEntry ("t-001", "First"), validEntry ("t-001", "First") }),
          "library entry 't-001': duplicate id" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (messageFor (row.json), row.message) << row.what << "\n" << row.json;
}

TEST (LibraryLoaderTest, EntryLabels)
{
    // A valid entry comes first in several rows, so that the faulty one has index 1 or 2. This
    // shows that the number in the label is the position in the document and not a count of
    // faults.
    const auto good = validEntry ("a-1", "A");
    // The id is read before anything else because later messages need it as their label. In the
    // "empty id" row the genre is wrong as well, yet the missing id is what gets reported, under
    // '#2'.
    const std::vector<ErrorRow> rows {
        // Only a non-empty string id names the entry; otherwise its index does.
        { "numeric id", document ({ good, validEntry().with ("id", "42") }),
          "library entry '#1': missing or empty \"id\"" },
        { "empty id", document ({ good, validEntry ("a-2", "B"), validEntry().with ("id", "\"\"").with ("genre", "\"x\"") }),
          "library entry '#2': missing or empty \"id\"" },
        { "null id", document ({ good, validEntry().with ("id", "null") }), "library entry '#1': missing or empty \"id\"" },
        { "spaces are an id", document (validEntry ("  ").with ("genre", "\"\"")),
          "library entry '  ': missing or empty \"genre\"" },
        { "id labels the entry before any other check", document (validEntry ("x").with ("moods", "7")),
          "library entry 'x': \"moods\" must be a non-empty array" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (messageFor (row.json), row.message) << row.what << "\n" << row.json;
}

// Gives keys a value of the wrong JSON type or just outside the allowed range. No conversion is
// made on the way: the string "1" is not a bar length of 1, and true is not the semitone 1,
// although a juce::var would convert both readily.
TEST (LibraryLoaderTest, TypeChecks)
{
    const auto entry = validEntry();
    // Velocity is the one number that is truncated rather than refused for having a fraction, and
    // the range applies to the truncated value: 0.9 becomes 0 and fails. 1e300 has no int value,
    // and converting it in C++ would be undefined, so the loader has to judge its size before any
    // cast to int.
    const std::vector<ErrorRow> rows {
        { "name is a number", document (entry.with ("name", "3")), "library entry 't-001': missing or empty \"name\"" },
        { "genre is an array", document (entry.with ("genre", "[\"Pop\"]")),
          "library entry 't-001': missing or empty \"genre\"" },
        { "moods is a string", document (entry.with ("moods", "\"Happy\"")),
          "library entry 't-001': \"moods\" must be a non-empty array" },
        // A mood that is no string is reported by its text form.
        { "mood is a number", document (entry.with ("moods", "[1]")), "library entry 't-001': unknown mood \"1\"" },
        { "scale is a number", document (entry.with ("scale", "0")), "library entry 't-001': missing or empty \"scale\"" },
        { "chords is an object", document (entry.with ("chords", R"({"r": "I", "q": ""})")),
          "library entry 't-001': \"chords\" must be an array of 2 to 8 chords" },
        { "chord is an array", document (entry.with ("chords", R"([[], {"r": "V", "q": ""}])")),
          "library entry 't-001': chord is not an object" },
        { "r is a number", document (entry.with ("chords", R"([{"r": 1, "q": ""}, {"r": "V", "q": ""}])")),
          "library entry 't-001': chord without \"r\"" },
        { "empty r", document (entry.with ("chords", R"([{"r": "", "q": ""}, {"r": "V", "q": ""}])")),
          "library entry 't-001': invalid roman numeral in \"r\": \"\"" },
        { "q is null", document (entry.with ("chords", R"([{"r": "I", "q": null}, {"r": "V", "q": ""}])")),
          "library entry 't-001': chord without \"q\"" },
        { "bars is a number", document (entry.with ("bars", "1")),
          "library entry 't-001': \"bars\" must have one length per chord" },
        { "bar length is a boolean", document (entry.with ("bars", "[true, 1]")),
          "library entry 't-001': chord length must be 0.5, 1 or 2 bars" },
        { "bar length is a string", document (entry.with ("bars", "[\"1\", 1]")),
          "library entry 't-001': chord length must be 0.5, 1 or 2 bars" },
        { "topline is an object", document (entry.with ("topline", "{}")),
          "library entry 't-001': \"topline\" must have one note list per chord" },
        { "note of five numbers", document (entry.with ("topline", "[[[0, 0, 1, 100, 1]], []]")),
          "library entry 't-001': topline note must be [semis, start, length] or [semis, start, length, velocity]" },
        { "note is a number", document (entry.with ("topline", "[[7], []]")),
          "library entry 't-001': topline note must be [semis, start, length] or [semis, start, length, velocity]" },
        { "semis is a string", document (entry.with ("topline", "[[[\"7\", 0, 1]], []]")),
          "library entry 't-001': topline semitones must be whole numbers from -24 to 36" },
        { "semis is a boolean", document (entry.with ("topline", "[[[true, 0, 1]], []]")),
          "library entry 't-001': topline semitones must be whole numbers from -24 to 36" },
        { "semis above 36", document (entry.with ("topline", "[[[37, 0, 1]], []]")),
          "library entry 't-001': topline semitones must be whole numbers from -24 to 36" },
        { "semis below -24", document (entry.with ("topline", "[[[-25, 0, 1]], []]")),
          "library entry 't-001': topline semitones must be whole numbers from -24 to 36" },
        { "start is null", document (entry.with ("topline", "[[[0, null, 1]], []]")),
          "library entry 't-001': topline note in chord 1 does not fit inside the chord" },
        { "negative start", document (entry.with ("topline", "[[[0, -0.5, 1]], []]")),
          "library entry 't-001': topline note in chord 1 does not fit inside the chord" },
        { "zero length", document (entry.with ("topline", "[[], [[0, 1, 0]]]")),
          "library entry 't-001': topline note in chord 2 does not fit inside the chord" },
        { "velocity is a string", document (entry.with ("topline", "[[[0, 0, 1, \"100\"]], []]")),
          "library entry 't-001': topline velocity must be 1 to 127" },
        { "velocity above 127", document (entry.with ("topline", "[[[0, 0, 1, 128]], []]")),
          "library entry 't-001': topline velocity must be 1 to 127" },
        { "velocity truncates to 0", document (entry.with ("topline", "[[[0, 0, 1, 0.9]], []]")),
          "library entry 't-001': topline velocity must be 1 to 127" },
        { "huge velocity", document (entry.with ("topline", "[[[0, 0, 1, 1e300]], []]")),
          "library entry 't-001': topline velocity must be 1 to 127" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (messageFor (row.json), row.message) << row.what << "\n" << row.json;

    // Nine otherwise valid chords, one more than the upper limit of 8. The one-chord row in
    // EveryMessageExactly covers the lower limit. The closing bracket is added where the text is
    // used.
    std::string nine = "[";
    for (int i = 0; i < 9; ++i)
        nine += std::string (i > 0 ? ", " : "") + R"({"r": "I", "q": ""})";
    EXPECT_EQ (messageFor (document (entry.with ("chords", nine + "]"))),
               "library entry 't-001': \"chords\" must be an array of 2 to 8 chords");
}

// An array without entries is a valid document, unlike empty text or "{}", which fail because the
// top level is not an array. Whitespace around and inside the brackets makes no difference.
TEST (LibraryLoaderTest, EmptyArrayIsAnEmptyLibrary)
{
    EXPECT_TRUE (load ("[]").entries.empty());
    EXPECT_TRUE (load ("  [ ]\n").entries.empty());
}

TEST (LibraryLoaderTest, ReadsEveryField)
{
    const auto json = document (
        validEntry ("feat-001", "Every Feature")
            .with ("genre", "\"R&B/Neo-Soul\"")
            .with ("moods", "[\"Tense\", \"Dreamy\"]")
            .with ("scale", "\"Harmonic Minor\"")
            .with ("chords", R"([{"r": "i", "q": "mmaj7"}, {"r": "bIII+", "q": "aug", "bass": "V"},
                                 {"r": "ii°", "q": "m7b5", "bass": "bVI"}, {"r": "#iv\u00f8", "q": "ø7"}])")
            .with ("bars", "[1, 0.5, 2.0, 1]")
            .with ("topline", "[[[7, 0.0, 1.5], [-24, 1.5, 2.5, 90.9]], [], [[36, 4, 4, 127]], [[0, 0, 1, 1]]]")
            .with ("comment", "\"other keys are ignored\""));

    const auto library = load (json);
    // ASSERT stops the test here if the count is wrong; the next line would otherwise index into
    // an empty vector.
    ASSERT_EQ (library.entries.size(), 1u);
    const auto& e = library.entries[0];

    EXPECT_EQ (e.id, "feat-001");
    EXPECT_EQ (e.name, "Every Feature");
    EXPECT_EQ (e.genre, "R&B/Neo-Soul");
    EXPECT_EQ (e.moods, (std::vector<std::string> { "Tense", "Dreamy" }));
    EXPECT_EQ (e.scale, cb::Scale::HarmonicMinor);

    using cb::Quality;
    // Each row is root offset, quality, bass offset and numeral text. Offsets are semitones above
    // the tonic, counted from the major scale whatever the entry's own scale is: bIII is 4 - 1 =
    // 3, #iv is 5 + 1 = 6, and a bass of bVI is 9 - 1 = 8. A chord without "bass" gets -1, because
    // 0 would mean a bass on the tonic. "m7b5" and "ø7" are two spellings of one quality.
    const std::vector<cb::RelChord> chords {
        { 0, Quality::MinorMajor7, -1, "i" },
        { 3, Quality::Augmented, 7, "bIII+" },
        { 2, Quality::HalfDiminished7, 8, "ii\xC2\xB0" },
        { 6, Quality::HalfDiminished7, -1, "#iv\xC3\xB8" },  // the numeral text is kept as written
    };
    EXPECT_EQ (e.chords, chords);
    EXPECT_EQ (e.bars, (std::vector<double> { 1.0, 0.5, 2.0, 1.0 }));

    // Start and length are in beats, with 4 beats to a bar. The second note ends at 1.5 + 2.5 =
    // 4.0, the very end of its one-bar chord, and its -24 is the lowest semitone allowed, as 36 is
    // the highest. A chord without notes still needs its own empty list, or the lists after it
    // would belong to the wrong chords.
    const std::vector<std::vector<cb::MelodyNote>> topline {
        { { 7, 0.0, 1.5, 100 }, { -24, 1.5, 2.5, 90 } },  // 100 when omitted; 90.9 truncates
        {},
        { { 36, 4.0, 4.0, 127 } },                       // ends exactly at the end of two bars
        { { 0, 0.0, 1.0, 1 } },
    };
    EXPECT_EQ (e.topline, topline);
}

TEST (LibraryLoaderTest, NullOptionalKeysCountAsAbsent)
{
    // An explicit null for "bass", "bars" or "topline" must give the same result as leaving the
    // key out. Required keys differ: a null "id" or "q" is an error in the tests above. Three
    // chords are used so that the default bars have to follow the chord count.
    const auto library = load (document (
        validEntry().with ("chords", R"([{"r": "I", "q": "", "bass": null}, {"r": "V", "q": "7"}, {"r": "vi", "q": "m"}])")
            .with ("bars", "null")
            .with ("topline", "null")));

    ASSERT_EQ (library.entries.size(), 1u);
    const auto& e = library.entries[0];
    ASSERT_EQ (e.chords.size(), 3u);
    EXPECT_EQ (e.chords[0].bassOffset, -1);
    EXPECT_EQ (e.bars, (std::vector<double> { 1.0, 1.0, 1.0 }));  // one bar per chord when absent
    // An absent top line leaves the outer vector empty instead of holding one empty list per
    // chord, unlike the bars, which are filled in. Code that reads the top line by chord index
    // must check for this first.
    EXPECT_TRUE (e.topline.empty());
}

TEST (LibraryLoaderTest, QualityAliasesAndSuffixes)
{
    const auto entryWithQuality = [] (const std::string& q)
    {
        // The first raw string stops just after the opening quote of the "q" value and the second
        // begins with the closing one, so q is spliced in as plain text without quotes of its own.
        return document (validEntry().with ("chords", R"([{"r": "I", "q": ")" + q + R"("}, {"r": "V", "q": ""}])"));
    };

    // Covers an alias, a plain suffix and the empty suffix, which is a major triad and not a
    // missing value. A capital letter is enough to make a suffix unknown.
    EXPECT_EQ (load (entryWithQuality ("m7b5")).entries[0].chords[0].quality, cb::Quality::HalfDiminished7);
    EXPECT_EQ (load (entryWithQuality ("maj9")).entries[0].chords[0].quality, cb::Quality::Major9);
    EXPECT_EQ (load (entryWithQuality ("")).entries[0].chords[0].quality, cb::Quality::Major);
    EXPECT_EQ (messageFor (entryWithQuality ("Maj7")), "library entry 't-001': unknown quality \"Maj7\"");
}

TEST (LibraryLoaderTest, ToplineFitTolerance)
{
    // Takes both lists as JSON text, so a row can also pass null for the bars and get one bar per
    // chord.
    const auto withTopline = [] (const std::string& bars, const std::string& topline)
    { return document (validEntry().with ("bars", bars).with ("topline", topline)); };

    // Ends exactly on beat 4 of a one-bar chord, or within a billionth of a beat of it.
    EXPECT_EQ (messageFor (withTopline ("[1, 1]", "[[[7, 3.5, 0.5]], []]")), "(loaded)");
    // The note ends at 3.5 + 0.5000000009 = 4.0000000009, which is 0.9 billionths of a beat too
    // far and still accepted. Many decimal fractions have no exact double, so a sum can land
    // slightly past the end though the written numbers fit.
    EXPECT_EQ (messageFor (withTopline ("[1, 1]", "[[[7, 3.5, 0.5000000009]], []]")), "(loaded)");
    // Here the end is 4.000000002, two billionths past the chord and so beyond the tolerance.
    EXPECT_EQ (messageFor (withTopline ("[1, 1]", "[[[7, 3.5, 0.500000002]], []]")),
               "library entry 't-001': topline note in chord 1 does not fit inside the chord");

    // The limit follows each chord's own length.
    EXPECT_EQ (messageFor (withTopline ("[2, 0.5]", "[[[0, 6, 2]], [[0, 1.5, 0.5]]]")), "(loaded)");
    // A half-bar chord lasts 2 beats, so 1.5 + 0.6 = 2.1 is too long, although the same note would
    // fit in a full bar. The first chord has two bars, and its note ends exactly at 6 + 2 = 8.
    EXPECT_EQ (messageFor (withTopline ("[2, 0.5]", "[[[0, 6, 2]], [[0, 1.5, 0.6]]]")),
               "library entry 't-001': topline note in chord 2 does not fit inside the chord");
    // Without bars each chord has 4 beats: 3 + 1 = 4 fits, while 3.5 + 1 = 4.5 does not.
    EXPECT_EQ (messageFor (withTopline ("null", "[[[0, 3, 1]], [[0, 3.5, 1]]]")),
               "library entry 't-001': topline note in chord 2 does not fit inside the chord");
}

TEST (LibraryLoaderTest, MatchingIsCaseSensitive)
{
    // Genres and scales have to be spelled exactly as listed. The message repeats the text as
    // given, so the author of a document sees the wrong spelling.
    const auto entry = validEntry();
    EXPECT_EQ (messageFor (document (entry.with ("genre", "\"pop\""))), "library entry 't-001': unknown genre \"pop\"");
    EXPECT_EQ (messageFor (document (entry.with ("scale", "\"harmonic minor\""))),
               "library entry 't-001': unknown scale \"harmonic minor\"");
    // The same kind of name with the right capitals loads, which shows that the refusal above
    // comes from the case alone.
    EXPECT_EQ (messageFor (document (entry.with ("scale", "\"Melodic Minor\""))), "(loaded)");
}

TEST (LibraryLoaderTest, KeepsDocumentOrderAndTheFixedLists)
{
    // The ids b, a, c are in neither ascending nor descending order, so sorting the entries either
    // way would be noticed.
    const auto library = load (document ({ validEntry ("b", "B"), validEntry ("a", "A"), validEntry ("c", "C") }));
    ASSERT_EQ (library.entries.size(), 3u);
    EXPECT_EQ (library.entries[0].id, "b");
    EXPECT_EQ (library.entries[1].id, "a");
    EXPECT_EQ (library.entries[2].id, "c");

    // Compares the order as well as the contents, so adding, renaming or moving a genre means
    // changing this list too.
    EXPECT_EQ (Library::genres(), (std::vector<std::string> { "Vantor Pack", "Pop", "Hip-Hop/Trap", "Lo-Fi",
                                                              "R&B/Neo-Soul", "House/EDM", "Cinematic", "Jazz",
                                                              "Rock/Indie" }));
    // The loops below pair each of the 9 genres with each of the 8 moods, 72 documents in all, so
    // a name that is listed but refused by the loader shows up at once.
    EXPECT_EQ (Library::moods(), (std::vector<std::string> { "Happy", "Melancholic", "Dark", "Dreamy", "Epic",
                                                             "Romantic", "Tense", "Chill" }));

    // Every listed genre and mood is accepted.
    for (const auto& genre : Library::genres())
        for (const auto& mood : Library::moods())
            EXPECT_EQ (messageFor (document (validEntry().with ("genre", "\"" + genre + "\"")
                                                 .with ("moods", "[\"" + mood + "\"]"))),
                       "(loaded)")
                << genre << " / " << mood;
}

TEST (LibraryLoaderTest, LowerCase)
{
    EXPECT_EQ (cb::lowerCase ("Neon ORCHID"), "neon orchid");
    // The degree sign and ø take two bytes each in UTF-8. Treating those bytes as separate letters
    // could damage them, so they have to come out unchanged while the ASCII letters around them
    // are lowered.
    EXPECT_EQ (cb::lowerCase ("bVII ii\xC2\xB0 #IV\xC3\xB8"), "bvii ii\xC2\xB0 #iv\xC3\xB8");  // signs survive
    EXPECT_EQ (cb::lowerCase (""), "");

    // Letters beyond ASCII are lowered as the C library's character tables
    // allow, so this needs a Unicode locale for the process.
    const std::string previous = std::setlocale (LC_CTYPE, nullptr);
    // setlocale returns null and changes nothing when the system lacks this locale. The check is
    // then skipped rather than failed.
    if (std::setlocale (LC_CTYPE, "C.UTF-8") != nullptr)
    {
        EXPECT_EQ (cb::lowerCase ("\xC3\x89T\xC3\x89 \xC3\x98"), "\xC3\xA9t\xC3\xA9 \xC3\xB8");  // ÉTÉ Ø -> été ø
        // The locale belongs to the whole process, so it is put back for the tests that run later.
        // EXPECT_EQ above does not leave the function when it fails, so this line is reached
        // either way.
        std::setlocale (LC_CTYPE, previous.c_str());
    }
}

} // namespace

// Texts JUCE's JSON reader cannot read safely are invalid JSON here, with a
// message in JUCE's own form; the limits leave every real document alone.
TEST (LibraryLoaderTest, TextsJuceCannotReadSafelyAreInvalidJson)
{
    // Gives depth opening brackets followed by as many closing ones: nested (2) is "[[]]".
    const auto nested = [] (int depth) { return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']'); };
    // Puts one note into the first chord's list and leaves the second empty, so "[7, 0, 1]"
    // becomes [[[7, 0, 1]], []].
    const auto topline = [] (const std::string& note)
    { return document (validEntry().with ("topline", "[[" + note + "], []]")); };

    // Columns point at the offending character. In nested (20000) the 65th bracket is the first
    // beyond 64 levels, hence 1:65. In the mixed row one array, one object and 63 arrays make 65
    // levels, and 7 characters precede those 63 brackets, hence 7 + 63 = 70. The integer limit
    // applies to the digits without their sign: -9223372036854775808 is refused at column 3, where
    // the digits begin, although a signed 64-bit integer could hold it.
    const std::vector<ErrorRow> rows {
        { "a '-' at the end (JUCE reads past the end)", "[ -", "library: invalid JSON: 1:3: error: Syntax error in number" },
        { "an integer beyond 64 bits", "[9223372036854775808]", "library: invalid JSON: 1:2: error: Number out of range" },
        { "a negative one", "[-9223372036854775808]", "library: invalid JSON: 1:3: error: Number out of range" },
        { "a long integer part before a fraction", "[\n 123456789012345678901234.5]",
          "library: invalid JSON: 2:2: error: Number out of range" },
        { "an exponent of ten digits", "[1e9999999999]", "library: invalid JSON: 1:4: error: Number out of range" },
        { "a negative one", "[1.5E-0000099999999]", "library: invalid JSON: 1:7: error: Number out of range" },
        { "20,000 nested arrays (JUCE's reader overflows the stack)", nested (20000),
          "library: invalid JSON: 1:65: error: Nested deeper than 64 levels" },
        { "65 levels of objects and arrays", std::string ("[") + "{\"a\": " + nested (63) + "}]",
          "library: invalid JSON: 1:70: error: Nested deeper than 64 levels" },
        { "text that is not UTF-8", "[\"\xed\xa0\x80\"]", "library: invalid JSON: 1:1: error: Text is not valid UTF-8" },
        // JUCE would read "-.0" as 20 and "-x" as -72.
        { "a '-' before a point", "[-.0]", "library: invalid JSON: 1:2: error: Syntax error in number" },
        { "a '-' before a letter", "[-x]", "library: invalid JSON: 1:2: error: Syntax error in number" },
    };
    // The document is not printed on failure, as one of them consists of 40,000 brackets.
    for (const auto& row : rows)
        EXPECT_EQ (messageFor (row.json), row.message) << row.what;

    // Just inside the limits, JUCE reads the text and the loader judges it.
    const std::vector<ErrorRow> inside {
        { "the largest 64-bit integer", "[9223372036854775807]", "library entry '#0': not an object" },
        { "and its negative", "[- 9223372036854775807]", "library entry '#0': not an object" },
        { "many digits after the point", "[0.12345678901234567890123456789]", "library entry '#0': not an object" },
        { "a five-digit exponent", "[1e99999, 1e-99999]", "library entry '#0': not an object" },
        { "64 levels", nested (64), "library entry '#0': not an object" },
        { "digits and brackets inside strings", "[\"99999999999999999999 [[[[ -\"]", "library entry '#0': not an object" },
        { "deep nesting after the document (JUCE stops reading)", "[]" + nested (100), "(loaded)" },
        { "a huge exponent as top-line semitones", topline ("[1e300, 0, 1]"),
          "library entry 't-001': topline semitones must be whole numbers from -24 to 36" },
        { "a huge start", topline ("[7, 1.7976931348623157e308, 1]"),
          "library entry 't-001': topline note in chord 1 does not fit inside the chord" },
        { "a huge velocity", topline ("[7, 0, 1, -9223372036854775807]"),
          "library entry 't-001': topline velocity must be 1 to 127" },
    };
    // "not an object" is the sign of success for most of these rows: the text got through the JSON
    // stage, and the loader then refused a number, string or array where an entry belongs. In the
    // "[]" row, whatever follows the first complete value is not read, so its 100 levels do not
    // count.
    for (const auto& row : inside)
        EXPECT_EQ (messageFor (row.json), row.message) << row.what;
}

/*
 * Damages valid library documents in two ways, as raw bytes and as a parsed tree, and checks how
 * the loader copes with each result. fuzz() drives a run: it proves the base document loads, then
 * in each round hands one document from each mutator to feed(). feed() loads it and either passes
 * the library to expectWellFormed() or matches the error against the accepted messages. One random
 * generator runs through both mutators, so the order of calls decides which documents a seed
 * gives. The tests read the shared Outcomes at the end, so that a run whose mutations reached
 * nothing cannot pass.
 */
#include "BinaryData.h"
#include "engine/LibraryError.h"
#include "library/Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

// Feeds many mutated versions of valid library documents to the loader. Each
// must either load into a library that keeps every promise of the format, or
// be rejected with one of the loader's own messages; anything else (another
// exception, a crash) fails the run. Mutations are seeded, so a failure
// reproduces exactly.

namespace
{

using cb::Library;
using cb::LibraryError;

// A few entries that use every feature of the format.
const char* const smallDocument = R"([
  {"id": "f-001", "name": "One", "genre": "Vantor Pack", "moods": ["Dreamy", "Romantic"], "scale": "Major", "chords": [{"r": "I", "q": "maj9"}, {"r": "V", "q": "", "bass": "VII"}, {"r": "bVI", "q": "maj7"}, {"r": "iv", "q": "m6"}], "bars": [1, 0.5, 2, 1], "topline": [[[7, 0.0, 1.5], [11, 1.5, 0.5, 90], [14, 2.0, 2.0]], [[-2, 0.0, 2.0]], [], [[12, 0.0, 4.0, 127]]]},
  {"id": "f-002", "name": "Two", "genre": "Jazz", "moods": ["Chill"], "scale": "Harmonic Minor", "chords": [{"r": "ii\u00b0", "q": "m7b5"}, {"r": "V", "q": "7b9", "bass": null}, {"r": "i", "q": "mmaj7"}], "bars": null, "topline": null},
  {"id": "f-003", "name": "Three", "genre": "Rock/Indie", "moods": ["Epic", "Dark"], "scale": "Dorian", "chords": [{"r": "#iv\u00f8", "q": "ø7"}, {"r": "bIII+", "q": "aug", "bass": "I"}], "bars": [2, 2]}
]
)";

std::string embeddedDocument()
{
    return std::string (BinaryData::library_json, (size_t) BinaryData::library_jsonSize);
}

// Lets exceptions through: feed() sorts them, while fuzz() and the embedded test use them to judge
// the base document.
Library load (const std::string& text)
{
    return Library::fromJson (juce::String::fromUTF8 (text.c_str(), (int) text.size()));
}

//==============================================================================
/** True when an entry failure's text (without the label prefix) is one of
    the loader's messages; placeholders may hold any text. */
bool isEntryMessage (const std::string& detail)
{
    static const std::vector<std::string> fixed {
        "not an object",
        "missing or empty \"id\"",
        "missing or empty \"name\"",
        "missing or empty \"genre\"",
        "missing or empty \"scale\"",
        "\"moods\" must be a non-empty array",
        "\"chords\" must be an array of 2 to 8 chords",
        "chord is not an object",
        "chord without \"r\"",
        "chord without \"q\"",
        "\"bass\" must be a string",
        "\"bars\" must have one length per chord",
        "chord length must be 0.5, 1 or 2 bars",
        "\"topline\" must have one note list per chord",
        "topline note must be [semis, start, length] or [semis, start, length, velocity]",
        "topline semitones must be whole numbers from -24 to 36",
        "topline velocity must be 1 to 127",
        "duplicate id",
    };
    // Messages without a placeholder must match in full; only the rest go on to the patterns.
    if (std::find (fixed.begin(), fixed.end(), detail) != fixed.end())
        return true;

    struct Pattern
    {
        std::string prefix, suffix;
        bool number;  // the placeholder is a chord position from 1
    };
    static const std::vector<Pattern> patterns {
        { "unknown genre \"", "\"", false },
        { "unknown mood \"", "\"", false },
        { "duplicate mood \"", "\"", false },
        { "unknown scale \"", "\"", false },
        { "invalid roman numeral in \"r\": \"", "\"", false },
        { "invalid roman numeral in \"bass\": \"", "\"", false },
        { "unknown quality \"", "\"", false },
        { "duplicate name \"", "\"", false },
        { "topline entry ", " is not an array", true },
        { "topline note in chord ", " does not fit inside the chord", true },
    };
    // The size test comes first because prefix and suffix must not overlap. The 14 characters of
    // unknown mood " also end in a quote, but with its suffix that pattern needs at least 15;
    // without the test that one quote would count twice and the length worked out for the middle
    // would wrap around.
    for (const auto& p : patterns)
    {
        if (detail.size() < p.prefix.size() + p.suffix.size() || detail.compare (0, p.prefix.size(), p.prefix) != 0
            || detail.compare (detail.size() - p.suffix.size(), p.suffix.size(), p.suffix) != 0)
            continue;

        const auto middle = detail.substr (p.prefix.size(), detail.size() - p.prefix.size() - p.suffix.size());
        // A text placeholder may even be empty, as when the document names a mood "".
        if (! p.number)
            return true;
        // A position is plain digits without a leading zero: "topline entry 3 is not an array"
        // passes, while 0, 03 or an empty position does not.
        if (! middle.empty() && middle[0] != '0'
            && middle.find_first_not_of ("0123456789") == std::string::npos)
            return true;
    }
    return false;
}

/** Everything a loaded library promises its users. */
void expectWellFormed (const Library& library, const std::string& context)
{
    // Both sets span the whole library, so a repeat is caught between entries that lie far apart:
    // insert() then returns false in its second member.
    std::set<std::string> ids, names;
    for (const auto& e : library.entries)
    {
        SCOPED_TRACE (context + " / entry " + e.id);
        EXPECT_FALSE (e.id.empty());
        EXPECT_FALSE (e.name.empty());
        EXPECT_TRUE (ids.insert (e.id).second);
        EXPECT_TRUE (names.insert (e.name).second);
        EXPECT_NE (std::find (Library::genres().begin(), Library::genres().end(), e.genre), Library::genres().end());

        // The ASSERT checks leave this function at once, so later entries go unchecked after one
        // fails. They guard what the code below relies on, such as equal sizes before indexing.
        ASSERT_FALSE (e.moods.empty());
        // A set drops repeats, so equal sizes mean that no mood is listed twice.
        EXPECT_EQ (std::set<std::string> (e.moods.begin(), e.moods.end()).size(), e.moods.size());
        for (const auto& mood : e.moods)
            EXPECT_NE (std::find (Library::moods().begin(), Library::moods().end(), mood), Library::moods().end());

        EXPECT_TRUE ((int) e.scale >= 0 && (int) e.scale < cb::numScales);
        ASSERT_TRUE (e.chords.size() >= 2 && e.chords.size() <= 8);
        for (const auto& c : e.chords)
        {
            EXPECT_TRUE (c.rootOffset >= 0 && c.rootOffset <= 11);
            // The bass may also be -1, which lies outside the semitone range 0 to 11; the root has
            // no such value.
            EXPECT_TRUE (c.bassOffset >= -1 && c.bassOffset <= 11);
            EXPECT_TRUE ((int) c.quality >= 0 && (int) c.quality < cb::numQualities);
        }

        // A document may give null for the bars, as f-002 does, but the loaded entry must still
        // hold one length per chord. The topline check below indexes bars by chord.
        ASSERT_EQ (e.bars.size(), e.chords.size());
        // Exact comparison works here, since 0.5, 1 and 2 have exact binary forms.
        for (const auto b : e.bars)
            EXPECT_TRUE (b == 0.5 || b == 1.0 || b == 2.0) << b;

        // An entry without a topline is valid. Otherwise there is one list per chord, and a list
        // may itself be empty, like the third in f-001.
        if (e.topline.empty())
            continue;
        ASSERT_EQ (e.topline.size(), e.chords.size());
        for (size_t c = 0; c < e.topline.size(); ++c)
            for (const auto& n : e.topline[c])
            {
                EXPECT_TRUE (n.semis >= -24 && n.semis <= 36);
                EXPECT_TRUE (n.start >= 0.0 && n.length > 0.0);
                // A chord holds four time units per bar. The second chord of f-001 lasts 0.5 bars,
                // so its limit is 2.0, and its note from 0.0 with length 2.0 just fits. The small
                // margin absorbs rounding in the sum.
                EXPECT_LE (n.start + n.length, 4.0 * e.bars[c] + 0.000000001);
                EXPECT_TRUE (n.velocity >= 1 && n.velocity <= 127);
            }
    }
}

struct Outcomes
{
    // A document raises at most one of these counters; an unexpected message or exception raises
    // none and fails the test instead.
    int loaded = 0, invalidJson = 0, notArray = 0, entryFailures = 0;
    std::set<std::string> kinds;  // distinct entry failures seen, to show the mutations reach deep
};

void feed (const std::string& text, const std::string& context, Outcomes& outcomes)
{
    try
    {
        expectWellFormed (load (text), context);
        ++outcomes.loaded;
    }
    catch (const LibraryError& e)
    {
        const std::string message = e.what();
        // An empty label marks a failure of the document as a whole, which has its own two
        // messages; a label ties the failure to an entry.
        if (e.label().empty())
        {
            // The prefix is 23 characters long, so the size test demands some detail from the
            // parser after it.
            if (message.rfind ("library: invalid JSON: ", 0) == 0 && message.size() > 23)
                ++outcomes.invalidJson;
            else if (message == "library: top level must be an array")
                ++outcomes.notArray;
            else
                ADD_FAILURE() << context << ": unexpected message: " << message;
            return;
        }

        EXPECT_TRUE (isEntryMessage (e.detail())) << context << ": unexpected message: " << message;
        // The full message must be exactly the label's prefix plus the detail, so the parts and
        // the text shown cannot drift apart.
        EXPECT_EQ (message, LibraryError::entryPrefix (e.label()) + e.detail()) << context;
        ++outcomes.entryFailures;
        // Cutting at 20 characters merges messages that differ late: topline notes that do not fit
        // count as one kind whatever the chord, and so do bad numerals in "r" and "bass". Shorter
        // openings keep the start of their placeholder, so two unknown moods can count as two
        // kinds.
        outcomes.kinds.insert (e.detail().substr (0, 20));
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << context << ": foreign exception: " << e.what() << "\n" << text.substr (0, 2000);
    }
}

//==============================================================================
// Raw text damage: overwrite, delete or insert a few bytes.
std::string mutateBytes (std::string text, std::mt19937& rng)
{
    // Holds JSON punctuation, number characters and three bytes that are not valid UTF-8 on their
    // own.
    static const std::string interesting = "\"',:[]{}0123456789-.eE \n\\u\x80\xC3\xFF";
    const int edits = std::uniform_int_distribution<int> (1, 4) (rng);

    // Deletions can empty a very short text; the loop must then stop, because size() - 1 would
    // wrap around.
    for (int i = 0; i < edits && ! text.empty(); ++i)
    {
        const auto pos = std::uniform_int_distribution<size_t> (0, text.size() - 1) (rng);
        // Drawn for each edit, though only two of the four cases use it. Adding, removing or
        // moving a draw changes the documents that follow from the same seed.
        const auto byte = interesting[std::uniform_int_distribution<size_t> (0, interesting.size() - 1) (rng)];

        switch (std::uniform_int_distribution<int> (0, 3) (rng))
        {
            // Flips a single bit, which can turn one bracket into another: { is 0x7B, and flipping
            // bit 5 gives 0x5B, which is [.
            case 0:  text[pos] = (char) (text[pos] ^ (1 << std::uniform_int_distribution<int> (0, 7) (rng))); break;
            case 1:  text[pos] = byte; break;
            case 2:  text.erase (pos, 1); break;
            default: text.insert (pos, 1, byte); break;
        }
    }
    return text;
}

/** Every value inside a parsed document, and every object and array. */
struct Nodes
{
    // These pointers lead into the document itself and own nothing, so they hold only until an
    // edit moves or frees what they point to.
    std::vector<juce::var*> values;
    std::vector<juce::DynamicObject*> objects;
    std::vector<juce::Array<juce::var>*> arrays;

    void collect (juce::var& v)
    {
        // The root is recorded too, so values is never empty after a collect() and an edit can
        // replace the whole document.
        values.push_back (&v);
        if (auto* array = v.getArray())
        {
            arrays.push_back (array);
            for (auto& element : *array)
                collect (element);
        }
        else if (auto* object = v.getDynamicObject())
        {
            objects.push_back (object);
            // Must be a reference: pointers into a copy would dangle, and edits would miss the
            // document.
            auto& properties = object->getProperties();
            for (int i = 0; i < properties.size(); ++i)
                collect (*properties.getVarPointerAt (i));
        }
    }
};

template <typename T>
T pick (const std::vector<T>& list, std::mt19937& rng)
{
    // The list must not be empty, or size() - 1 wraps around and the index runs past the end.
    // Callers check objects and arrays first.
    return list[std::uniform_int_distribution<size_t> (0, list.size() - 1) (rng)];
}

juce::var randomValue (std::mt19937& rng)
{
    // Mixes types, words that fit some fields but not others, and numbers near or far beyond the
    // limits: 37 is one above the highest topline semitone, and 1 << 40 does not fit in 32 bits.
    // Functions are stored instead of values so that only the chosen one is built.
    const std::vector<std::function<juce::var()>> makers {
        [] { return juce::var(); },
        [] { return juce::var (true); },
        [] { return juce::var (false); },
        [] { return juce::var (0); },
        [] { return juce::var (-1); },
        [] { return juce::var (2); },
        [] { return juce::var (37); },
        [] { return juce::var (0.5); },
        [] { return juce::var (3.9999999999); },
        [] { return juce::var (1.0e300); },
        [] { return juce::var (-1.0e300); },
        [] { return juce::var ((juce::int64) 1 << 40); },
        [] { return juce::var (""); },
        [] { return juce::var ("x"); },
        [] { return juce::var ("I"); },
        [] { return juce::var ("Happy"); },
        [] { return juce::var ("Pop"); },
        [] { return juce::var ("Major"); },
        [] { return juce::var (juce::String::fromUTF8 ("\xC3\xB8")); },
        [] { return juce::var (juce::Array<juce::var>()); },
        [] { return juce::var (juce::Array<juce::var> { 7, 0.0, 1.0 }); },
        [] { return juce::var (new juce::DynamicObject()); },
    };
    return pick (makers, rng)();
}

// Damage to the structure: drop a key, retype a value, truncate an array or
// repeat one of its elements (duplicate ids, too many chords).
std::string mutateStructure (const std::string& text, std::mt19937& rng)
{
    juce::var document;
    // Text that does not parse comes back unchanged, as there is no tree to damage.
    if (juce::JSON::parse (juce::String::fromUTF8 (text.c_str(), (int) text.size()), document).failed())
        return text;

    Nodes nodes;
    nodes.collect (document);

    const int edits = std::uniform_int_distribution<int> (1, 3) (rng);
    for (int i = 0; i < edits; ++i)
    {
        switch (std::uniform_int_distribution<int> (0, 3) (rng))
        {
            case 0:
            {
                // An earlier edit may have replaced the root with a plain value, leaving no
                // objects or arrays; the edit is then spent without effect.
                if (nodes.objects.empty())
                    break;
                auto* object = pick (nodes.objects, rng);
                auto& properties = object->getProperties();
                if (! properties.isEmpty())
                    object->removeProperty (properties.getName (
                        std::uniform_int_distribution<int> (0, properties.size() - 1) (rng)));
                break;
            }
            // Overwriting a value can free everything below it, including nodes still listed in
            // Nodes.
            case 1:
                *pick (nodes.values, rng) = randomValue (rng);
                break;
            case 2:
            {
                if (nodes.arrays.empty())
                    break;
                auto* array = pick (nodes.arrays, rng);
                // The new size runs from 0 to one less than the old, so the array always shrinks:
                // four chords become three at most.
                if (! array->isEmpty())
                    array->resize (std::uniform_int_distribution<int> (0, array->size() - 1) (rng));
                break;
            }
            default:
            {
                if (nodes.arrays.empty())
                    break;
                auto* array = pick (nodes.arrays, rng);
                // Copying a var that holds an object shares that object, so clone() is needed for
                // a later edit to change one of the twins alone.
                if (! array->isEmpty())
                    array->add (array->getReference (std::uniform_int_distribution<int> (0, array->size() - 1) (rng)).clone());
                break;
            }
        }

        // Earlier edits may have freed nodes: collect afresh.
        nodes = {};
        nodes.collect (document);
    }

    // Writing the tree back to text sends it through the loader's whole path, parser included.
    return juce::JSON::toString (document, true).toStdString();
}

void fuzz (const std::string& base, const std::string& name, int rounds, Outcomes& outcomes)
{
    // A failed ASSERT leaves only fuzz(); the calling test carries on to its own checks with the
    // counters still at zero.
    ASSERT_NO_THROW (load (base)) << name << " must be valid before it is damaged";

    // Each call starts from the same seed, so its documents do not depend on which tests ran
    // before.
    std::mt19937 rng (20240611u);
    for (int i = 0; i < rounds; ++i)
    {
        // Both mutators start from the base each round, so damage does not pile up and a failing
        // document holds just a few edits.
        feed (mutateBytes (base, rng), name + " bytes #" + std::to_string (i), outcomes);
        feed (mutateStructure (base, rng), name + " structure #" + std::to_string (i), outcomes);
        if (::testing::Test::HasFailure())
            return;  // one reproducible case is enough
    }
}

TEST (LibraryFuzzTest, SmallDocument)
{
    Outcomes outcomes;
    // Two documents per round make 6000 in all. The checks below then require that damage led to
    // each of the main outcomes and to many kinds of entry failure.
    fuzz (smallDocument, "small", 3000, outcomes);

    EXPECT_GT (outcomes.loaded, 0);
    EXPECT_GT (outcomes.invalidJson, 0);
    EXPECT_GT (outcomes.entryFailures, 0);
    EXPECT_GE (outcomes.kinds.size(), 15u);
}

TEST (LibraryFuzzTest, EmbeddedDocument)
{
    const auto base = embeddedDocument();
    bool hasEntries = false;
    // A rejected or empty embedded document leads to a skip, not a failure; an exception of
    // another type still fails the test.
    try
    {
        hasEntries = ! load (base).entries.empty();
    }
    catch (const LibraryError&)
    {
    }
    if (! hasEntries)
        GTEST_SKIP() << "the embedded document has no entries to damage";

    Outcomes outcomes;
    // Runs a tenth of the small document's rounds, 600 documents in all.
    fuzz (base, "embedded", 300, outcomes);

    EXPECT_GT (outcomes.loaded, 0);
    EXPECT_GT (outcomes.entryFailures, 0);
}

} // namespace

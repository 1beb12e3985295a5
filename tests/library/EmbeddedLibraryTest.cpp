/*
 * Pins the content of the JSON library that is compiled into the program as BinaryData. The text
 * is decoded and loaded once, on the first call of embedded(), and the tests then read that one
 * shared result, directly or through findEntry(). A failed load does not stop the program: it
 * leaves an empty error-free-looking library plus the loader's message, which the tests print
 * beside their own failure. Some tests compare with literal values such as ids, counts and
 * offsets, while the last one loads a second, small document and compares whole entries. An
 * intended change to the built-in library therefore has to be made in the expected lists and
 * totals here as well.
 */
#include "BinaryData.h"
#include "engine/LibraryError.h"
#include "library/Library.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using cb::Library;
using cb::LibraryEntry;

// Takes the length from the generated size constant, so the number of bytes decoded follows the
// resource and needs no upkeep here.
juce::String embeddedText()
{
    return juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize);
}

/** The built-in library, loaded once for all tests of this file. The
    message of a failed load is kept so that every test can show it. */
struct Embedded
{
    // Keeps its default-constructed state when the load throws, because the assignment happens
    // after fromJson has returned.
    Library library;
    // Empty as long as fromJson has not thrown a LibraryError; otherwise the text of that error.
    std::string error;
};

// The local static is initialised by the first caller and lives until the program ends, so
// references and pointers into its entries stay valid across tests. LibraryError is the one
// exception handled here. Another type would escape into the calling test, and since the static
// would then not count as initialised, the next call would load again.
const Embedded& embedded()
{
    static const Embedded result = []
    {
        Embedded e;
        try
        {
            e.library = Library::fromJson (embeddedText());
        }
        catch (const cb::LibraryError& error)
        {
            e.error = error.what();
        }
        return e;
    }();
    return result;
}

// Searches from the front and returns the first entry with this id, or nullptr when there is none,
// which is also the outcome after a failed load. Callers therefore check the pointer before using
// it and print embedded().error with the failure. The pointer refers into the shared library, so
// nobody has to free it.
const LibraryEntry* findEntry (const std::string& id)
{
    for (const auto& entry : embedded().library.entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// Every id and name of the built-in library, in document order.
const std::vector<std::pair<std::string, std::string>>& expectedIdsAndNames()
{
    // The order matters, because IdsAndNamesInOrder compares by position: a new entry has to be
    // inserted at the place it has in the document. The list holds 20 vantor entries and eight
    // groups of 25, so 20 + 8 * 25 = 220, the number the other tests expect.
    static const std::vector<std::pair<std::string, std::string>> list {
        { "vantor-001", "Nebula Drift" },
        { "vantor-002", "Orbit of Venus" },
        { "vantor-003", "Lydian Satellites" },
        { "vantor-004", "Dorian Comet" },
        { "vantor-005", "Event Horizon" },
        { "vantor-006", "Supernova Gospel" },
        { "vantor-007", "Neo-Soul Moonwalk" },
        { "vantor-008", "Gravity Well" },
        { "vantor-009", "Starlight Bossa" },
        { "vantor-010", "Andromeda Rise" },
        { "vantor-011", "Midnight Quasar" },
        { "vantor-012", "Neapolitan Night" },
        { "vantor-013", "Pulsar Groove" },
        { "vantor-014", "Saturn's Rings" },
        { "vantor-015", "Interstellar Ballad" },
        { "vantor-016", "Photon Funk" },
        { "vantor-017", "Celestial Choir" },
        { "vantor-018", "Retrograde Motion" },
        { "vantor-019", "Red Giant Blues" },
        { "vantor-020", "Dark Matter" },
        { "pop-001", "Golden Hour" },
        { "pop-002", "Open Road" },
        { "pop-003", "Fifties Diner" },
        { "pop-004", "Royal Road" },
        { "pop-005", "Canon Walk" },
        { "pop-006", "Borrowed Tears" },
        { "pop-007", "Strange Bloom" },
        { "pop-008", "Stairway Down" },
        { "pop-009", "Victory Lap" },
        { "pop-010", "Sunday Drive" },
        { "pop-011", "Kite String" },
        { "pop-012", "Velvet Promise" },
        { "pop-013", "Firefly Night" },
        { "pop-014", "Mirror Ball" },
        { "pop-015", "Hometown Glow" },
        { "pop-016", "Rooftop Lights" },
        { "pop-017", "Second Chance" },
        { "pop-018", "Starlit Bridge" },
        { "pop-019", "Morning Coffee" },
        { "pop-020", "Quiet Confession" },
        { "pop-021", "Teenage Summer" },
        { "pop-022", "Last Dance" },
        { "pop-023", "Glass Heart" },
        { "pop-024", "Lemon Soda" },
        { "pop-025", "Daydream Loop" },
        { "hiphop-001", "Night Shift" },
        { "hiphop-002", "Cold Ritual" },
        { "hiphop-003", "Phantom Drip" },
        { "hiphop-004", "Bandit Lullaby" },
        { "hiphop-005", "Midnight Bounce" },
        { "hiphop-006", "Glacier Chains" },
        { "hiphop-007", "Diamond Teeth" },
        { "hiphop-008", "Boom Bap Sunday" },
        { "hiphop-009", "Golden Era" },
        { "hiphop-010", "Hollow Crown" },
        { "hiphop-011", "Ghost Money" },
        { "hiphop-012", "Smoke Signals" },
        { "hiphop-013", "Snake Eyes" },
        { "hiphop-014", "Penthouse View" },
        { "hiphop-015", "Sirens" },
        { "hiphop-016", "Afterparty" },
        { "hiphop-017", "Iron Halo" },
        { "hiphop-018", "Black Ice" },
        { "hiphop-019", "Static Dreams" },
        { "hiphop-020", "Champagne Rain" },
        { "hiphop-021", "Underpass" },
        { "hiphop-022", "Concrete Drill" },
        { "hiphop-023", "Soul Flip" },
        { "hiphop-024", "Desert Throne" },
        { "hiphop-025", "Cloud Surfer" },
        { "lofi-001", "Rainy Window" },
        { "lofi-002", "Study Session" },
        { "lofi-003", "Dusty Vinyl" },
        { "lofi-004", "Tea Steam" },
        { "lofi-005", "Sleepy Cat" },
        { "lofi-006", "Window Seat" },
        { "lofi-007", "Lantern Light" },
        { "lofi-008", "Overcast" },
        { "lofi-009", "Moonlit Bus" },
        { "lofi-010", "Cassette Hiss" },
        { "lofi-011", "Snow Globe" },
        { "lofi-012", "Faded Polaroid" },
        { "lofi-013", "Hallway Echo" },
        { "lofi-014", "Rooftop Garden" },
        { "lofi-015", "Paper Lanterns" },
        { "lofi-016", "Late Train Home" },
        { "lofi-017", "Autumn Bench" },
        { "lofi-018", "Bedroom Tape" },
        { "lofi-019", "Drizzle" },
        { "lofi-020", "Old Photographs" },
        { "lofi-021", "Sunbeam Nap" },
        { "lofi-022", "Grey Morning" },
        { "lofi-023", "Pillow Fort" },
        { "lofi-024", "Night Owl" },
        { "lofi-025", "Last Light" },
        { "rnb-001", "Silk Sheets" },
        { "rnb-002", "Candle Talk" },
        { "rnb-003", "Neo Sunrise" },
        { "rnb-004", "Midnight Groove" },
        { "rnb-005", "Velvet Rope" },
        { "rnb-006", "Honey Drip" },
        { "rnb-007", "Late Call" },
        { "rnb-008", "Golden Skin" },
        { "rnb-009", "Rose Petals" },
        { "rnb-010", "Pillow Talk" },
        { "rnb-011", "Uptown Mist" },
        { "rnb-012", "Quiet Storm" },
        { "rnb-013", "Soul Searching" },
        { "rnb-014", "Saturday Glow" },
        { "rnb-015", "After Hours" },
        { "rnb-016", "Gospel Turn" },
        { "rnb-017", "Two Step" },
        { "rnb-018", "Moonlit Satin" },
        { "rnb-019", "Slow Burn" },
        { "rnb-020", "Neon Orchid" },
        { "rnb-021", "Warm Static" },
        { "rnb-022", "Fade Away" },
        { "rnb-023", "Sugar Coat" },
        { "rnb-024", "Dim Lights" },
        { "rnb-025", "Satin Sky" },
        { "house-001", "Warehouse Pulse" },
        { "house-002", "Deep Current" },
        { "house-003", "Festival Lights" },
        { "house-004", "Sunrise Set" },
        { "house-005", "Piano Anthem" },
        { "house-006", "Velvet Club" },
        { "house-007", "Strobe Heart" },
        { "house-008", "Acid Basement" },
        { "house-009", "Disco Ball" },
        { "house-010", "Afterglow" },
        { "house-011", "Big Room Drop" },
        { "house-012", "Tropical Breeze" },
        { "house-013", "Night Bus" },
        { "house-014", "Hypnotic" },
        { "house-015", "Euphoria Rising" },
        { "house-016", "Summer Terrace" },
        { "house-017", "Midnight Garage" },
        { "house-018", "Laser Grid" },
        { "house-019", "Lighthouse" },
        { "house-020", "Soft Landing" },
        { "house-021", "Rave Cathedral" },
        { "house-022", "Pool Party" },
        { "house-023", "Dark Room" },
        { "house-024", "Golden Mile" },
        { "house-025", "Ocean Drive" },
        { "cine-001", "Hero's Rise" },
        { "cine-002", "Distant Shores" },
        { "cine-003", "Wonder Gate" },
        { "cine-004", "Shadow March" },
        { "cine-005", "Falling Thread" },
        { "cine-006", "Rising Thread" },
        { "cine-007", "Dawn Over Ruins" },
        { "cine-008", "Final Stand" },
        { "cine-009", "Starfield" },
        { "cine-010", "Empty Chair" },
        { "cine-011", "Villain's Waltz" },
        { "cine-012", "Haunted Hall" },
        { "cine-013", "Ocean Vista" },
        { "cine-014", "Heartstrings" },
        { "cine-015", "Chase Sequence" },
        { "cine-016", "Ancient Kingdom" },
        { "cine-017", "Snowfall" },
        { "cine-018", "Requiem" },
        { "cine-019", "Triumph" },
        { "cine-020", "Mystery Box" },
        { "cine-021", "Abyss" },
        { "cine-022", "Lost Letters" },
        { "cine-023", "Rising Tide" },
        { "cine-024", "Fairy Glade" },
        { "cine-025", "Eternal Night" },
        { "jazz-001", "Blue Room" },
        { "jazz-002", "Smoke Ring" },
        { "jazz-003", "Uptown Turnaround" },
        { "jazz-004", "Tritone Taxi" },
        { "jazz-005", "Backdoor" },
        { "jazz-006", "Falling Leaves" },
        { "jazz-007", "Juke Joint" },
        { "jazz-008", "Bossa Breeze" },
        { "jazz-009", "Modal Shift" },
        { "jazz-010", "Three Tonics" },
        { "jazz-011", "Midnight Ballad" },
        { "jazz-012", "Bridge Changes" },
        { "jazz-013", "Gypsy Road" },
        { "jazz-014", "Cool Blue Line" },
        { "jazz-015", "Rain on Brass" },
        { "jazz-016", "Swing Street" },
        { "jazz-017", "Night Club Vamp" },
        { "jazz-018", "Sunny Standard" },
        { "jazz-019", "Constant Light" },
        { "jazz-020", "Basement Blues" },
        { "jazz-021", "Ladder Down" },
        { "jazz-022", "Coffeehouse" },
        { "jazz-023", "Smoky Lounge" },
        { "jazz-024", "Ice Skater" },
        { "jazz-025", "Harbor Lights" },
        { "rock-001", "Open Throttle" },
        { "rock-002", "Andalusian Dust" },
        { "rock-003", "Arena Ballad" },
        { "rock-004", "Three Chord Truth" },
        { "rock-005", "Flannel Fuzz" },
        { "rock-006", "Indie Sunbeam" },
        { "rock-007", "Britpop Swagger" },
        { "rock-008", "Shoegaze Haze" },
        { "rock-009", "Basement Riff" },
        { "rock-010", "Midnight Motor" },
        { "rock-011", "Indie Heartache" },
        { "rock-012", "Wild Orchard" },
        { "rock-013", "Sunset Strip" },
        { "rock-014", "Campfire Strum" },
        { "rock-015", "Spiral Staircase" },
        { "rock-016", "Falling Water" },
        { "rock-017", "Slow Bloom" },
        { "rock-018", "Flamenco Steps" },
        { "rock-019", "Garage Anthem" },
        { "rock-020", "Desert Mirage" },
        { "rock-021", "Rainy Highway" },
        { "rock-022", "Neon Riot" },
        { "rock-023", "Northern Sky" },
        { "rock-024", "Last Stand Riff" },
        { "rock-025", "Small Town Hymn" },
    };
    return list;
}

// Looks the resource up by its string name and expects the very data that the generated symbols
// give, so that both ways of reaching the library agree. The resource name has an underscore where
// the file name has a dot, and both spellings are checked.
TEST (EmbeddedLibraryTest, ResourceIsNamedLibraryJson)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource ("library_json", size);
    // Both sides are char pointers, so EXPECT_EQ compares addresses and not text: the lookup has
    // to return the same array, not an equal copy. The file name below is compared with
    // EXPECT_STREQ because there the characters count.
    EXPECT_EQ (data, BinaryData::library_json);
    EXPECT_EQ (size, BinaryData::library_jsonSize);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("library_json"), "library.json");
}

// Comparing the message with "" instead of testing a flag makes a failed load print the loader's
// own words. Both checks are EXPECTs, so the entry count is reported as well.
TEST (EmbeddedLibraryTest, LoadsWithoutErrorInto220Entries)
{
    EXPECT_EQ (embedded().error, "");
    EXPECT_EQ (embedded().library.entries.size(), 220u);
}

TEST (EmbeddedLibraryTest, IdsAndNamesInOrder)
{
    const auto& entries = embedded().library.entries;
    const auto& expected = expectedIdsAndNames();
    // Has to be an ASSERT: the loop below runs to entries.size() and indexes expected with the
    // same i, so a longer library would read past the end of the list.
    ASSERT_EQ (entries.size(), expected.size()) << embedded().error;

    // Position, id and name are checked together, so two swapped entries fail at both of their
    // places. The index in the message shows where the order first goes wrong.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i].id, expected[i].first) << "entry " << i;
        EXPECT_EQ (entries[i].name, expected[i].second) << "entry " << i;
    }
}

// Checks three things in one walk: the entries follow the order of Library::genres(), each id
// carries the prefix of its genre, and each genre has its fixed number of entries.
TEST (EmbeddedLibraryTest, GenresGroupedInListOrder)
{
    const auto& entries = embedded().library.entries;
    ASSERT_EQ (entries.size(), 220u) << embedded().error;

    // Read with at(), which throws std::out_of_range for a genre that has no row here, so a genre
    // added to the library needs a row in this map and one in the expected counts.
    const std::map<std::string, std::string> prefixOf {
        { "Vantor Pack", "vantor-" }, { "Pop", "pop-" }, { "Hip-Hop/Trap", "hiphop-" }, { "Lo-Fi", "lofi-" },
        { "R&B/Neo-Soul", "rnb-" }, { "House/EDM", "house-" }, { "Cinematic", "cine-" }, { "Jazz", "jazz-" },
        { "Rock/Indie", "rock-" },
    };

    // Walking the entries, the genre index never goes back.
    std::map<std::string, int> counts;
    // Declared outside the loop so that it carries over from entry to entry and can stay or move
    // forward. Entries of one genre leave it where it is. An entry of a genre already passed, say
    // a Pop one after the Hip-Hop/Trap group, finds no match ahead and drives the index to
    // genres.size(), which the ASSERT_LT below reports. A genre without entries is stepped over
    // here and shows up in the counts instead.
    size_t genreIndex = 0;
    for (const auto& entry : entries)
    {
        const auto& genres = Library::genres();
        while (genreIndex < genres.size() && genres[genreIndex] != entry.genre)
            ++genreIndex;
        ASSERT_LT (genreIndex, genres.size()) << entry.id << " is out of genre order";

        // With a start position of 0, rfind can match at the very beginning or not at all, so a
        // result of 0 means "starts with". For "pop-008" and the prefix "pop-" it gives 0; for
        // another prefix it gives npos.
        EXPECT_EQ (entry.id.rfind (prefixOf.at (entry.genre), 0), 0u) << entry.id << " in " << entry.genre;
        ++counts[entry.genre];
    }

    // Maps are equal when they have the same keys and the same values, so a missing genre, an
    // additional one and a wrong count all fail in this single comparison.
    const std::map<std::string, int> expected {
        { "Vantor Pack", 20 }, { "Pop", 25 }, { "Hip-Hop/Trap", 25 }, { "Lo-Fi", 25 }, { "R&B/Neo-Soul", 25 },
        { "House/EDM", 25 }, { "Cinematic", 25 }, { "Jazz", 25 }, { "Rock/Indie", 25 },
    };
    EXPECT_EQ (counts, expected);
}

// Separates the one genre that carries melodies from the others, which must have none, and counts
// the notes on the way.
TEST (EmbeddedLibraryTest, OnlyVantorPackHasToplinesAllAtVelocity100)
{
    const auto& entries = embedded().library.entries;
    ASSERT_EQ (entries.size(), 220u) << embedded().error;

    int notes = 0;
    for (const auto& entry : entries)
    {
        if (entry.genre != "Vantor Pack")
        {
            EXPECT_TRUE (entry.topline.empty()) << entry.id;
            continue;
        }

        // One melody belongs to each chord: vantor-001 has four chords and four note lists. A
        // chord without notes would still need its own, empty list.
        ASSERT_EQ (entry.topline.size(), entry.chords.size()) << entry.id;
        for (const auto& melody : entry.topline)
            for (const auto& note : melody)
            {
                // The notes written out in CompleteEntriesAsPublished, such as [7, 0.0, 1.5],
                // contain no 100, so for them the expected velocity has to come from the loader
                // and not from the document.
                EXPECT_EQ (note.velocity, 100) << entry.id;
                ++notes;
            }
    }
    // The total catches a note lost or added anywhere in the pack. It also proves that the loops
    // above really visited notes, since empty melodies would pass the velocity check without a
    // single comparison.
    EXPECT_EQ (notes, 408);
}

TEST (EmbeddedLibraryTest, Pop008BassOffsets)
{
    const auto* entry = findEntry ("pop-008");
    ASSERT_NE (entry, nullptr) << embedded().error;

    std::vector<int> bass;
    for (const auto& chord : entry->chords)
        bass.push_back (chord.bassOffset);
    EXPECT_EQ (bass, (std::vector<int> { -1, 11, -1, 7, -1, 4, -1, -1 }));
}

// Root offsets are semitones above the tonic with the accidental applied: III would be 4, so bIII+
// gives 3, and its plus sign does not move the root. The quality text "9" on IV becomes Dominant9,
// and "mmaj7" on i becomes MinorMajor7.
TEST (EmbeddedLibraryTest, Rnb020QualitiesAndRoots)
{
    const auto* entry = findEntry ("rnb-020");
    ASSERT_NE (entry, nullptr) << embedded().error;

    std::vector<cb::Quality> qualities;
    std::vector<int> roots;
    for (const auto& chord : entry->chords)
    {
        qualities.push_back (chord.quality);
        roots.push_back (chord.rootOffset);
    }
    using cb::Quality;
    EXPECT_EQ (qualities, (std::vector<Quality> { Quality::MinorMajor7, Quality::Augmented, Quality::Dominant9,
                                                  Quality::MinorMajor7 }));
    EXPECT_EQ (roots, (std::vector<int> { 0, 3, 5, 0 }));
}

// The entries whose whole content is fixed, written in the document's own form.
TEST (EmbeddedLibraryTest, CompleteEntriesAsPublished)
{
    // In a raw string the JSON quotes need no escaping, but the literal would end at the first
    // closing parenthesis followed by a quote, so that pair must not occur in the text. Entries
    // such as pop-001 have neither "bars" nor "topline", which brings the loader's defaults into
    // the comparison too.
    const std::string expectedJson = R"([
  {"id": "pop-001", "name": "Golden Hour", "genre": "Pop", "moods": ["Happy"], "scale": "Major", "chords": [{"r": "I", "q": ""}, {"r": "V", "q": ""}, {"r": "vi", "q": "m"}, {"r": "IV", "q": ""}]},
  {"id": "pop-008", "name": "Stairway Down", "genre": "Pop", "moods": ["Romantic", "Melancholic"], "scale": "Major", "chords": [{"r": "I", "q": ""}, {"r": "V", "q": "", "bass": "VII"}, {"r": "vi", "q": "m"}, {"r": "I", "q": "", "bass": "V"}, {"r": "IV", "q": ""}, {"r": "I", "q": "", "bass": "III"}, {"r": "ii", "q": "m"}, {"r": "V", "q": ""}]},
  {"id": "hiphop-023", "name": "Soul Flip", "genre": "Hip-Hop/Trap", "moods": ["Romantic", "Melancholic"], "scale": "Minor", "chords": [{"r": "bVI", "q": "maj7"}, {"r": "bVII", "q": "7"}, {"r": "i", "q": "m7"}], "bars": [1, 1, 2]},
  {"id": "rnb-020", "name": "Neon Orchid", "genre": "R&B/Neo-Soul", "moods": ["Dreamy", "Tense"], "scale": "Melodic Minor", "chords": [{"r": "i", "q": "mmaj7"}, {"r": "bIII+", "q": "aug"}, {"r": "IV", "q": "9"}, {"r": "i", "q": "mmaj7"}]},
  {"id": "rnb-021", "name": "Warm Static", "genre": "R&B/Neo-Soul", "moods": ["Chill", "Dreamy"], "scale": "Major", "chords": [{"r": "I", "q": "maj9"}, {"r": "IV", "q": "maj7", "bass": "I"}, {"r": "ii", "q": "m7", "bass": "I"}, {"r": "I", "q": "maj9"}]},
  {"id": "vantor-001", "name": "Nebula Drift", "genre": "Vantor Pack", "moods": ["Dreamy", "Romantic"], "scale": "Major", "chords": [{"r": "I", "q": "maj9"}, {"r": "bVI", "q": "maj7"}, {"r": "IV", "q": "maj9"}, {"r": "iv", "q": "m6"}], "bars": [1, 1, 1, 1], "topline": [[[7, 0.0, 1.5], [11, 1.5, 0.5], [14, 2.0, 1.0], [12, 3.0, 1.0]], [[12, 0.0, 1.5], [15, 1.5, 1.0], [14, 2.5, 0.5], [7, 3.0, 1.0]], [[9, 0.0, 1.0], [7, 1.0, 0.5], [4, 1.5, 1.5], [7, 3.0, 1.0]], [[8, 0.0, 1.5], [5, 1.5, 0.5], [2, 2.0, 2.0]]]},
  {"id": "vantor-005", "name": "Event Horizon", "genre": "Vantor Pack", "moods": ["Dark", "Tense"], "scale": "Harmonic Minor", "chords": [{"r": "i", "q": "mmaj7"}, {"r": "bVI", "q": "maj7"}, {"r": "ii°", "q": "m7b5"}, {"r": "V", "q": "7b9"}], "bars": [1, 1, 1, 1], "topline": [[[7, 0.0, 1.0], [11, 1.0, 0.5], [15, 1.5, 1.5], [14, 3.0, 1.0]], [[12, 0.0, 1.5], [10, 1.5, 0.5], [7, 2.0, 1.0], [8, 3.0, 1.0]], [[5, 0.0, 1.0], [8, 1.0, 1.0], [12, 2.0, 1.5], [10, 3.5, 0.5]], [[11, 0.0, 1.5], [8, 1.5, 0.5], [5, 2.0, 1.0], [2, 3.0, 1.0]]]}
]
)";

    // The length is in bytes, not characters: the degree sign in vantor-005 takes two bytes in
    // UTF-8. Both sides of the comparison pass through the same loader, so this test is about the
    // content of the document, while the tests with literal offsets and qualities pin what the
    // loader makes of it.
    const auto expected = Library::fromJson (juce::String::fromUTF8 (expectedJson.c_str(), (int) expectedJson.size()));
    // Makes sure the loop below really compares all seven entries; an empty result would otherwise
    // pass without a check.
    ASSERT_EQ (expected.entries.size(), 7u);

    for (const auto& want : expected.entries)
    {
        // Adds the id to each failure reported until the end of this round, since the comparisons
        // below do not name the entry themselves.
        SCOPED_TRACE (want.id);
        // Entries are matched by id, so the order of the text above is free; it already differs
        // from the library's, where the vantor entries come first.
        const auto* got = findEntry (want.id);
        // An ASSERT because got is dereferenced right below. It leaves the whole test, so entries
        // after a missing one are not compared in that run.
        ASSERT_NE (got, nullptr) << embedded().error;

        EXPECT_EQ (got->name, want.name);
        EXPECT_EQ (got->genre, want.genre);
        EXPECT_EQ (got->moods, want.moods);
        EXPECT_EQ (got->scale, want.scale);
        EXPECT_EQ (got->chords, want.chords);  // includes the numeral texts
        // hiphop-023 gives its bars as 1, 1, 2; for entries that give none, both sides hold what
        // the loader filled in.
        EXPECT_EQ (got->bars, want.bars);
        EXPECT_EQ (got->topline, want.topline);
    }
}

} // namespace

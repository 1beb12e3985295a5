/*
 * Measures a chord library's JSON text and sets the results beside figures fixed in the code, so
 * that a lost, changed or misplaced entry shows up as a named difference. libraryStatsForFile
 * decodes the bytes and hands the text to libraryStats, which parses it and runs its passes in
 * turn: identity, genres, counts, top lines, entries in full, layout. The passes share one
 * Collector, and report and failures later read its figures in the order they were added. Helpers
 * turn a missing or wrongly typed property into an empty string, an empty list or NaN. The
 * expected tables agree with one another and must be changed together.
 */
#include "LibraryStats.h"

#include "library/JsonCheck.h"
#include "library/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>

namespace cb
{
namespace
{
using Counts = std::map<std::string, int>;

struct IdName
{
    const char* id;
    const char* name;
};

// The position in this list counts as well as the text: libraryStats compares entry i of the
// document with row i here. A new entry therefore belongs at the same place in both, and
// expectedEntries, the genre rows and the count tables have to follow.
const std::vector<IdName>& expectedIdsAndNames()
{
    static const std::vector<IdName> list {
        { "vantor-001", "Nebula Drift" }, { "vantor-002", "Orbit of Venus" },
        { "vantor-003", "Lydian Satellites" }, { "vantor-004", "Dorian Comet" },
        { "vantor-005", "Event Horizon" }, { "vantor-006", "Supernova Gospel" },
        { "vantor-007", "Neo-Soul Moonwalk" }, { "vantor-008", "Gravity Well" },
        { "vantor-009", "Starlight Bossa" }, { "vantor-010", "Andromeda Rise" },
        { "vantor-011", "Midnight Quasar" }, { "vantor-012", "Neapolitan Night" },
        { "vantor-013", "Pulsar Groove" }, { "vantor-014", "Saturn's Rings" },
        { "vantor-015", "Interstellar Ballad" }, { "vantor-016", "Photon Funk" },
        { "vantor-017", "Celestial Choir" }, { "vantor-018", "Retrograde Motion" },
        { "vantor-019", "Red Giant Blues" }, { "vantor-020", "Dark Matter" },
        { "pop-001", "Golden Hour" }, { "pop-002", "Open Road" },
        { "pop-003", "Fifties Diner" }, { "pop-004", "Royal Road" },
        { "pop-005", "Canon Walk" }, { "pop-006", "Borrowed Tears" },
        { "pop-007", "Strange Bloom" }, { "pop-008", "Stairway Down" },
        { "pop-009", "Victory Lap" }, { "pop-010", "Sunday Drive" },
        { "pop-011", "Kite String" }, { "pop-012", "Velvet Promise" },
        { "pop-013", "Firefly Night" }, { "pop-014", "Mirror Ball" },
        { "pop-015", "Hometown Glow" }, { "pop-016", "Rooftop Lights" },
        { "pop-017", "Second Chance" }, { "pop-018", "Starlit Bridge" },
        { "pop-019", "Morning Coffee" }, { "pop-020", "Quiet Confession" },
        { "pop-021", "Teenage Summer" }, { "pop-022", "Last Dance" },
        { "pop-023", "Glass Heart" }, { "pop-024", "Lemon Soda" },
        { "pop-025", "Daydream Loop" }, { "hiphop-001", "Night Shift" },
        { "hiphop-002", "Cold Ritual" }, { "hiphop-003", "Phantom Drip" },
        { "hiphop-004", "Bandit Lullaby" }, { "hiphop-005", "Midnight Bounce" },
        { "hiphop-006", "Glacier Chains" }, { "hiphop-007", "Diamond Teeth" },
        { "hiphop-008", "Boom Bap Sunday" }, { "hiphop-009", "Golden Era" },
        { "hiphop-010", "Hollow Crown" }, { "hiphop-011", "Ghost Money" },
        { "hiphop-012", "Smoke Signals" }, { "hiphop-013", "Snake Eyes" },
        { "hiphop-014", "Penthouse View" }, { "hiphop-015", "Sirens" },
        { "hiphop-016", "Afterparty" }, { "hiphop-017", "Iron Halo" },
        { "hiphop-018", "Black Ice" }, { "hiphop-019", "Static Dreams" },
        { "hiphop-020", "Champagne Rain" }, { "hiphop-021", "Underpass" },
        { "hiphop-022", "Concrete Drill" }, { "hiphop-023", "Soul Flip" },
        { "hiphop-024", "Desert Throne" }, { "hiphop-025", "Cloud Surfer" },
        { "lofi-001", "Rainy Window" }, { "lofi-002", "Study Session" },
        { "lofi-003", "Dusty Vinyl" }, { "lofi-004", "Tea Steam" },
        { "lofi-005", "Sleepy Cat" }, { "lofi-006", "Window Seat" },
        { "lofi-007", "Lantern Light" }, { "lofi-008", "Overcast" },
        { "lofi-009", "Moonlit Bus" }, { "lofi-010", "Cassette Hiss" },
        { "lofi-011", "Snow Globe" }, { "lofi-012", "Faded Polaroid" },
        { "lofi-013", "Hallway Echo" }, { "lofi-014", "Rooftop Garden" },
        { "lofi-015", "Paper Lanterns" }, { "lofi-016", "Late Train Home" },
        { "lofi-017", "Autumn Bench" }, { "lofi-018", "Bedroom Tape" },
        { "lofi-019", "Drizzle" }, { "lofi-020", "Old Photographs" },
        { "lofi-021", "Sunbeam Nap" }, { "lofi-022", "Grey Morning" },
        { "lofi-023", "Pillow Fort" }, { "lofi-024", "Night Owl" },
        { "lofi-025", "Last Light" }, { "rnb-001", "Silk Sheets" },
        { "rnb-002", "Candle Talk" }, { "rnb-003", "Neo Sunrise" },
        { "rnb-004", "Midnight Groove" }, { "rnb-005", "Velvet Rope" },
        { "rnb-006", "Honey Drip" }, { "rnb-007", "Late Call" },
        { "rnb-008", "Golden Skin" }, { "rnb-009", "Rose Petals" },
        { "rnb-010", "Pillow Talk" }, { "rnb-011", "Uptown Mist" },
        { "rnb-012", "Quiet Storm" }, { "rnb-013", "Soul Searching" },
        { "rnb-014", "Saturday Glow" }, { "rnb-015", "After Hours" },
        { "rnb-016", "Gospel Turn" }, { "rnb-017", "Two Step" },
        { "rnb-018", "Moonlit Satin" }, { "rnb-019", "Slow Burn" },
        { "rnb-020", "Neon Orchid" }, { "rnb-021", "Warm Static" },
        { "rnb-022", "Fade Away" }, { "rnb-023", "Sugar Coat" },
        { "rnb-024", "Dim Lights" }, { "rnb-025", "Satin Sky" },
        { "house-001", "Warehouse Pulse" }, { "house-002", "Deep Current" },
        { "house-003", "Festival Lights" }, { "house-004", "Sunrise Set" },
        { "house-005", "Piano Anthem" }, { "house-006", "Velvet Club" },
        { "house-007", "Strobe Heart" }, { "house-008", "Acid Basement" },
        { "house-009", "Disco Ball" }, { "house-010", "Afterglow" },
        { "house-011", "Big Room Drop" }, { "house-012", "Tropical Breeze" },
        { "house-013", "Night Bus" }, { "house-014", "Hypnotic" },
        { "house-015", "Euphoria Rising" }, { "house-016", "Summer Terrace" },
        { "house-017", "Midnight Garage" }, { "house-018", "Laser Grid" },
        { "house-019", "Lighthouse" }, { "house-020", "Soft Landing" },
        { "house-021", "Rave Cathedral" }, { "house-022", "Pool Party" },
        { "house-023", "Dark Room" }, { "house-024", "Golden Mile" },
        { "house-025", "Ocean Drive" }, { "cine-001", "Hero's Rise" },
        { "cine-002", "Distant Shores" }, { "cine-003", "Wonder Gate" },
        { "cine-004", "Shadow March" }, { "cine-005", "Falling Thread" },
        { "cine-006", "Rising Thread" }, { "cine-007", "Dawn Over Ruins" },
        { "cine-008", "Final Stand" }, { "cine-009", "Starfield" },
        { "cine-010", "Empty Chair" }, { "cine-011", "Villain's Waltz" },
        { "cine-012", "Haunted Hall" }, { "cine-013", "Ocean Vista" },
        { "cine-014", "Heartstrings" }, { "cine-015", "Chase Sequence" },
        { "cine-016", "Ancient Kingdom" }, { "cine-017", "Snowfall" },
        { "cine-018", "Requiem" }, { "cine-019", "Triumph" },
        { "cine-020", "Mystery Box" }, { "cine-021", "Abyss" },
        { "cine-022", "Lost Letters" }, { "cine-023", "Rising Tide" },
        { "cine-024", "Fairy Glade" }, { "cine-025", "Eternal Night" },
        { "jazz-001", "Blue Room" }, { "jazz-002", "Smoke Ring" },
        { "jazz-003", "Uptown Turnaround" }, { "jazz-004", "Tritone Taxi" },
        { "jazz-005", "Backdoor" }, { "jazz-006", "Falling Leaves" },
        { "jazz-007", "Juke Joint" }, { "jazz-008", "Bossa Breeze" },
        { "jazz-009", "Modal Shift" }, { "jazz-010", "Three Tonics" },
        { "jazz-011", "Midnight Ballad" }, { "jazz-012", "Bridge Changes" },
        { "jazz-013", "Gypsy Road" }, { "jazz-014", "Cool Blue Line" },
        { "jazz-015", "Rain on Brass" }, { "jazz-016", "Swing Street" },
        { "jazz-017", "Night Club Vamp" }, { "jazz-018", "Sunny Standard" },
        { "jazz-019", "Constant Light" }, { "jazz-020", "Basement Blues" },
        { "jazz-021", "Ladder Down" }, { "jazz-022", "Coffeehouse" },
        { "jazz-023", "Smoky Lounge" }, { "jazz-024", "Ice Skater" },
        { "jazz-025", "Harbor Lights" }, { "rock-001", "Open Throttle" },
        { "rock-002", "Andalusian Dust" }, { "rock-003", "Arena Ballad" },
        { "rock-004", "Three Chord Truth" }, { "rock-005", "Flannel Fuzz" },
        { "rock-006", "Indie Sunbeam" }, { "rock-007", "Britpop Swagger" },
        { "rock-008", "Shoegaze Haze" }, { "rock-009", "Basement Riff" },
        { "rock-010", "Midnight Motor" }, { "rock-011", "Indie Heartache" },
        { "rock-012", "Wild Orchard" }, { "rock-013", "Sunset Strip" },
        { "rock-014", "Campfire Strum" }, { "rock-015", "Spiral Staircase" },
        { "rock-016", "Falling Water" }, { "rock-017", "Slow Bloom" },
        { "rock-018", "Flamenco Steps" }, { "rock-019", "Garage Anthem" },
        { "rock-020", "Desert Mirage" }, { "rock-021", "Rainy Highway" },
        { "rock-022", "Neon Riot" }, { "rock-023", "Northern Sky" },
        { "rock-024", "Last Stand Riff" }, { "rock-025", "Small Town Hymn" },
    };
    return list;
}

struct GenreRow
{
    const char* genre;
    const char* prefix;
    // These stand in the same order as the three slots of the per-genre array in libraryStats: 0
    // counts entries, 1 entries with "bars", 2 chords with "bass".
    int entries, withBars, chordsWithBass;
};

// The row order is the order in which the genres must appear in the document, because the row
// index serves as the rank in the genre check. The entries add up to 220 and the bass chords to
// 38, which are also the totals checked elsewhere.
const std::vector<GenreRow>& expectedGenres()
{
    static const std::vector<GenreRow> rows {
        { "Vantor Pack", "vantor", 20, 20, 7 },
        { "Pop", "pop", 25, 2, 6 },
        { "Hip-Hop/Trap", "hiphop", 25, 6, 0 },
        { "Lo-Fi", "lofi", 25, 2, 0 },
        { "R&B/Neo-Soul", "rnb", 25, 5, 3 },
        { "House/EDM", "house", 25, 6, 3 },
        { "Cinematic", "cine", 25, 6, 7 },
        { "Jazz", "jazz", 25, 11, 0 },
        { "Rock/Indie", "rock", 25, 0, 12 },
    };
    return rows;
}

using CountRows = std::vector<std::pair<std::string, int>>;

// Keys are chord counts written as text, since the counting maps are keyed by string. The rows tie
// two totals together: the counts add up to 220 entries, and size times count (2 x 12 + 3 x 10 + 4
// x 157 and so on) gives the 942 chords.
const CountRows& expectedChordsPerEntry()
{
    static const CountRows rows { { "2", 12 }, { "3", 10 }, { "4", 157 }, { "5", 14 },
                                  { "6", 8 }, { "7", 10 }, { "8", 9 } };
    return rows;
}

// One scale per entry, so these counts add up to the 220 entries.
const CountRows& expectedScales()
{
    static const CountRows rows { { "Major", 101 }, { "Minor", 63 }, { "Dorian", 14 },
                                  { "Harmonic Minor", 14 }, { "Phrygian", 11 }, { "Mixolydian", 8 },
                                  { "Lydian", 7 }, { "Melodic Minor", 2 } };
    return rows;
}

// An entry with two moods counts under both, so the sum is 423 rather than 220: 203 entries with
// two moods and 17 with one give 2 x 203 + 17.
const CountRows& expectedMoodUses()
{
    static const CountRows rows { { "Chill", 69 }, { "Romantic", 61 }, { "Melancholic", 58 },
                                  { "Happy", 55 }, { "Dark", 51 }, { "Dreamy", 46 },
                                  { "Epic", 42 }, { "Tense", 41 } };
    return rows;
}

// Compared as one string, so the ids must stand in document order with ", " between them. There
// are 17, the number checked for entries with one mood.
const char* expectedSingleMoodIds()
{
    return "pop-001, pop-011, pop-021, lofi-008, lofi-012, house-022, cine-001, cine-010, cine-015, "
           "cine-021, jazz-003, jazz-011, jazz-014, jazz-015, jazz-018, jazz-024, rock-004";
}

// Counts single lengths, and just those of entries that have "bars", which is why the sum is 257
// and not 942. The keys must be spelled as number() prints them: "1", not "1.0".
const CountRows& expectedBarLengths()
{
    static const CountRows rows { { "1", 173 }, { "2", 64 }, { "0.5", 20 } };
    return rows;
}

// The most frequent bar patterns, with lengths joined by single spaces. Other patterns may occur
// below 8 entries; the smallest count here is the threshold that libraryStats repeats as a literal
// in its rivals check, so the two change together.
const CountRows& expectedTopPatterns()
{
    static const CountRows rows { { "2 2", 12 }, { "1 1 2", 9 }, { "1 1 1 1", 8 },
                                  { "1 1 1 1 1 1 2", 8 } };
    return rows;
}

// The empty key takes chords whose "q" is an empty string, and also those where it is missing or
// not a string, because stringProperty returns the same for the three. The counts add up to the
// 942 chords.
const CountRows& expectedQualities()
{
    static const CountRows rows {
        { "", 247 }, { "m7", 119 }, { "m", 119 }, { "maj7", 102 }, { "m9", 70 }, { "7", 64 },
        { "maj9", 52 }, { "9", 24 }, { "add9", 23 }, { "7b9", 21 }, { "m6", 16 }, { "6", 16 },
        { "13", 12 }, { "m7b5", 12 }, { "dim7", 10 }, { "7sus4", 9 }, { "mmaj7", 8 }, { "m11", 6 },
        { "sus4", 4 }, { "dim", 3 }, { "aug", 3 }, { "sus2", 2 }
    };
    return rows;
}

// Case matters: "I" and "i" are separate rows. The escapes are the UTF-8 bytes of the ø and °
// signs, matching the UTF-8 that toStdString yields. There are 32 rows, the number of distinct
// numerals checked beside them, and their counts add up to 942.
const CountRows& expectedRoots()
{
    static const CountRows rows {
        { "I", 144 }, { "i", 122 }, { "V", 110 }, { "IV", 97 }, { "bVI", 72 }, { "iv", 58 },
        { "ii", 50 }, { "bVII", 48 }, { "vi", 45 }, { "bIII", 44 }, { "iii", 30 }, { "bII", 23 },
        { "v", 23 }, { "VI", 15 }, { "II", 12 }, { "III", 9 }, { "ii\xc3\xb8", 6 }, { "bvii", 5 },
        { "vii", 4 }, { "ii\xc2\xb0", 4 }, { "#iv\xc2\xb0", 3 }, { "vii\xc2\xb0", 3 },
        { "#i\xc2\xb0", 2 }, { "#ii\xc2\xb0", 2 }, { "VII", 2 }, { "bIII+", 2 }, { "vi\xc3\xb8", 2 },
        { "vii\xc3\xb8", 1 }, { "I+", 1 }, { "bii", 1 }, { "biii\xc2\xb0", 1 }, { "#iv\xc3\xb8", 1 }
    };
    return rows;
}

// The counts add up to 38, the same total that the bass column of expectedGenres gives.
const CountRows& expectedBasses()
{
    static const CountRows rows { { "V", 11 }, { "VII", 10 }, { "I", 7 }, { "III", 6 },
                                  { "VI", 3 }, { "bVI", 1 } };
    return rows;
}

// The entries written out in full, in the notation numeral, quality text
// (or "(empty)"), then " / " and the bass numeral.
struct CompleteEntry
{
    const char* id;
    // Compared character by character with what entryText or toplineText builds, depending on the
    // table, so any change to the separators or number format of those two functions has to be
    // made in the rows as well.
    const char* text;
};

const std::vector<CompleteEntry>& expectedCompleteEntries()
{
    static const std::vector<CompleteEntry> rows {
        { "pop-001", "Golden Hour | Pop | Happy | Major | I (empty); V (empty); vi \"m\"; IV (empty) | bars absent" },
        { "pop-008", "Stairway Down | Pop | Romantic, Melancholic | Major | I (empty); V (empty) / VII; vi \"m\"; "
                     "I (empty) / V; IV (empty); I (empty) / III; ii \"m\"; V (empty) | bars absent" },
        { "hiphop-023", "Soul Flip | Hip-Hop/Trap | Romantic, Melancholic | Minor | bVI \"maj7\"; bVII \"7\"; "
                        "i \"m7\" | bars 1, 1, 2" },
        { "rnb-020", "Neon Orchid | R&B/Neo-Soul | Dreamy, Tense | Melodic Minor | i \"mmaj7\"; bIII+ \"aug\"; "
                     "IV \"9\"; i \"mmaj7\" | bars absent" },
        { "rnb-021", "Warm Static | R&B/Neo-Soul | Chill, Dreamy | Major | I \"maj9\"; IV \"maj7\" / I; "
                     "ii \"m7\" / I; I \"maj9\" | bars absent" },
        { "vantor-001", "Nebula Drift | Vantor Pack | Dreamy, Romantic | Major | I \"maj9\"; bVI \"maj7\"; "
                        "IV \"maj9\"; iv \"m6\" | bars 1, 1, 1, 1" },
        { "vantor-005", "Event Horizon | Vantor Pack | Dark, Tense | Harmonic Minor | i \"mmaj7\"; bVI \"maj7\"; "
                        "ii\xc2\xb0 \"m7b5\"; V \"7b9\" | bars 1, 1, 1, 1" },
    };
    return rows;
}

// Rows in the format of toplineText: chords numbered from 1, semitones as plain numbers, the two
// times with one decimal even when whole, as in [14, 2.0, 1.0].
const std::vector<CompleteEntry>& expectedToplines()
{
    static const std::vector<CompleteEntry> rows {
        { "vantor-001", "chord 1 [7, 0.0, 1.5], [11, 1.5, 0.5], [14, 2.0, 1.0], [12, 3.0, 1.0]; "
                        "chord 2 [12, 0.0, 1.5], [15, 1.5, 1.0], [14, 2.5, 0.5], [7, 3.0, 1.0]; "
                        "chord 3 [9, 0.0, 1.0], [7, 1.0, 0.5], [4, 1.5, 1.5], [7, 3.0, 1.0]; "
                        "chord 4 [8, 0.0, 1.5], [5, 1.5, 0.5], [2, 2.0, 2.0]" },
        { "vantor-005", "chord 1 [7, 0.0, 1.0], [11, 1.0, 0.5], [15, 1.5, 1.5], [14, 3.0, 1.0]; "
                        "chord 2 [12, 0.0, 1.5], [10, 1.5, 0.5], [7, 2.0, 1.0], [8, 3.0, 1.0]; "
                        "chord 3 [5, 0.0, 1.0], [8, 1.0, 1.0], [12, 2.0, 1.5], [10, 3.5, 0.5]; "
                        "chord 4 [11, 0.0, 1.5], [8, 1.5, 0.5], [5, 2.0, 1.0], [2, 3.0, 1.0]" },
    };
    return rows;
}

constexpr int expectedEntries = 220;
constexpr int expectedChords = 942;
// Used for two figures: the number of notes and the number of notes with exactly three elements.
// Both must reach it, so a note of another size makes the second one differ.
constexpr int expectedToplineNotes = 408;
// Goes into the report as a reference and is not compared, so the text may grow or shrink without
// a failure from this value.
constexpr int referenceBytes = 59567;

// Default stream formatting drops trailing zeros, so 1.0 becomes "1" and 0.5 stays "0.5"; the keys
// of the bar tables depend on that. It keeps six significant digits. NaN comes out as text too, so
// a value that is not a number appears in the figure as an unexpected string.
std::string number (double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Keeps the zero of a whole time, 2.0 giving "2.0". It rounds, so 1.46 would read "1.5" here; such
// values are caught by the half-beat grid check, not by the printed text.
std::string oneDecimal (double value)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision (1) << value;
    return out.str();
}

std::string quoted (const std::string& text)
{
    return "\"" + text + "\"";
}

// The separator goes before each part except the first, so an empty list gives an empty string and
// a single part comes back unchanged.
std::string join (const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i == 0 ? "" : separator) + parts[i];
    return out;
}

// A value lies on the grid when its double is whole within 1e-9: 1.5 gives 3 and passes, while
// 0.75 gives 1.5, which is half a unit from the nearest whole number. NaN fails the comparison and
// so counts as off the grid.
bool onHalfBeatGrid (double value)
{
    return std::abs (value * 2.0 - std::round (value * 2.0)) < 1.0e-9;
}

/** The text of a string property; empty for anything that is not a string. */
std::string stringProperty (const juce::var& object, const char* key)
{
    const auto& value = object[key];
    return value.isString() ? value.toString().toStdString() : std::string();
}

// Tells whether an optional property is there. One that holds a void value counts as absent, but
// an empty string or an empty list counts as present, unlike with stringProperty and items, which
// cannot tell these from a missing one.
bool present (const juce::var& object, const char* key)
{
    if (auto* dynamic = object.getDynamicObject())
        return dynamic->hasProperty (key) && ! dynamic->getProperty (key).isVoid();
    return false;
}

// Has static storage because items() returns references to it; a local empty array would be gone
// by the time the caller loops over it.
const juce::Array<juce::var> noItems;

/** A JSON number as a double; anything else is NaN. A string is not read
    as a number: JUCE's text-to-number reader overflows on long exponents. */
double numberIn (const juce::var& value)
{
    // Booleans pass this test as well and come out as 1 or 0.
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return static_cast<double> (value);
    // NaN makes later comparisons false, so such a value leaves the minima and maxima as they are
    // and does not count as running past its chord. It shows up in the grid check and in printed
    // values.
    return std::numeric_limits<double>::quiet_NaN();
}

// Lets callers loop without testing the type first: whatever is not an array acts as an empty
// list. The reference points into the given var, so the document that owns it must stay alive
// while the result is in use.
const juce::Array<juce::var>& items (const juce::var& value)
{
    if (auto* array = value.getArray())
        return *array;
    return noItems;
}

std::string chordText (const juce::var& chord)
{
    const auto quality = stringProperty (chord, "q");
    auto text = stringProperty (chord, "r") + " " + (quality.empty() ? std::string ("(empty)") : quoted (quality));
    if (present (chord, "bass"))
        text += " / " + stringProperty (chord, "bass");
    return text;
}

std::string entryText (const juce::var& entry)
{
    std::vector<std::string> moods, chords, bars;
    for (const auto& mood : items (entry["moods"]))
        moods.push_back (mood.toString().toStdString());
    for (const auto& chord : items (entry["chords"]))
        chords.push_back (chordText (chord));
    for (const auto& length : items (entry["bars"]))
        bars.push_back (number (numberIn (length)));

    // Six fields joined by " | ". Missing bars are spelled out as "bars absent", so that an entry
    // without "bars" differs from one with an empty list, which would end in "bars ".
    return stringProperty (entry, "name") + " | " + stringProperty (entry, "genre") + " | " + join (moods, ", ")
           + " | " + stringProperty (entry, "scale") + " | " + join (chords, "; ") + " | "
           + (present (entry, "bars") ? "bars " + join (bars, ", ") : std::string ("bars absent"));
}

std::string toplineText (const juce::var& entry)
{
    std::vector<std::string> lists;
    int chord = 0;
    for (const auto& list : items (entry["topline"]))
    {
        std::vector<std::string> notes;
        for (const auto& note : items (list))
        {
            std::vector<std::string> fields;
            // The index decides the format: element 0 is the semitone value and prints plainly,
            // while those after it are times and get one decimal. The loop follows the note's real
            // size, so an extra or absent element changes the text.
            for (int i = 0; i < note.size(); ++i)
                fields.push_back (i == 0 ? number (numberIn (note[i]))
                                         : oneDecimal (numberIn (note[i])));
            notes.push_back ("[" + join (fields, ", ") + "]");
        }
        // The number goes up for an empty list too, so the chords after a silent one keep their
        // own numbers and the text still shows which chord a note belongs to.
        lists.push_back ("chord " + std::to_string (++chord) + " " + join (notes, ", "));
    }
    return join (lists, "; ");
}

/** Values outside the expected rows, as "name" x count, or "none". */
std::string unlisted (const Counts& counts, const CountRows& rows)
{
    std::vector<std::string> extra;
    for (const auto& [key, count] : counts)
    {
        // A structured binding cannot be captured in C++17 (clang refuses it).
        const auto& value = key;
        // A linear search is enough here because the tables are short. Together with checkRows
        // this covers both directions: the rows find wrong counts of known values, and this finds
        // values that have no row.
        const auto listed = std::any_of (rows.begin(), rows.end(), [&value] (const auto& row) { return row.first == value; });
        if (! listed && count > 0)
            extra.push_back (quoted (key) + " x" + std::to_string (count));
    }
    return extra.empty() ? std::string ("none") : join (extra, ", ");
}

// Looks the key up without inserting it, which the const map requires; operator[] would add a zero
// entry. An absent value yields 0 and so differs from its expected count.
int countOf (const Counts& counts, const std::string& key)
{
    const auto found = counts.find (key);
    return found == counts.end() ? 0 : found->second;
}

/** Key order inside an entry and inside its chords, as the document layout
    prescribes; required keys must be there, optional ones may be missing. */
bool keysInOrder (const juce::var& object, const std::vector<const char*>& order, size_t required)
{
    auto* dynamic = object.getDynamicObject();
    if (dynamic == nullptr)
        return false;

    // Position in the prescribed order. It moves forward alone: a key is searched from here on, so
    // one that is unknown or comes after a later key runs to the end of the list and fails.
    size_t next = 0;
    std::vector<std::string> seen;
    for (const auto& property : dynamic->getProperties())
    {
        const auto name = property.name.toString().toStdString();
        while (next < order.size() && name != order[next])
            ++next;
        if (next == order.size())
            return false;
        seen.push_back (name);
        ++next;
    }
    // The walk above lets required keys be skipped, so the beginning is compared again. With the
    // order r, q, bass and two required, an object holding r and bass passes the walk but fails
    // here, since its second key is not q. The size test must come first, because std::equal reads
    // that many elements of seen.
    return seen.size() >= required
           && std::equal (order.begin(), order.begin() + static_cast<long> (required), seen.begin());
}

// Compares the spelling and not the value: "1.0" and "2.00" are refused although they equal
// permitted lengths.
bool plainBarNumber (const juce::String& token)
{
    return token == "0.5" || token == "1" || token == "2";
}

// Accepts "7" and "-2" but not "+7", "7.0" or a lone minus sign. The emptiness test is needed
// because containsOnly holds for an empty string.
bool wholeNumberToken (const juce::String& token)
{
    const auto digits = token.startsWithChar ('-') ? token.substring (1) : token;
    return digits.isNotEmpty() && digits.containsOnly ("0123456789");
}

bool oneDecimalToken (const juce::String& token)
{
    // The point must be second from the end with something before it. For "0.5" it is at 1 and the
    // length is 3, so 1 == 3 - 2 passes; "1.50" has it at 1 instead of 2, and ".5" has it at 0. A
    // minus sign fails the digit test, so negative times are refused.
    const auto point = token.indexOfChar ('.');
    return point > 0 && point == token.length() - 2 && token.removeCharacters (".").containsOnly ("0123456789");
}

/** Checks how the numbers of one entry line are written: bar lengths as
    plain numbers, top-line notes as [semitones, start, length] with the two
    times at one decimal. */
bool numbersWellWritten (const juce::String& line)
{
    const auto barsAt = line.indexOf ("\"bars\": [");
    if (barsAt >= 0)
    {
        // 9 is the length of the text searched for, including its opening bracket, so the body
        // starts at the first length. The parsed numbers would not do for this check, since 1 and
        // 1.0 are the same value once read.
        const auto body = line.substring (barsAt + 9).upToFirstOccurrenceOf ("]", false, false);
        for (const auto& token : juce::StringArray::fromTokens (body, ",", {}))
            if (! plainBarNumber (token.trim()))
                return false;
    }

    // "topline" is optional, so a line without it has passed once its bar lengths have.
    const auto toplineAt = line.indexOf ("\"topline\": ");
    if (toplineAt < 0)
        return true;

    // Innermost brackets hold one note each (or nothing, for an empty list).
    const auto text = line.substring (toplineAt);
    // Index of the latest opening bracket, or -1 when none is waiting. Each '[' overwrites it, so
    // outer brackets are forgotten, and each ']' clears it, so the closing outer ones are ignored.
    // In [[[7, 0.0, 1.5]], []] the fields of the one note are tested, the empty list is skipped
    // and the last bracket does nothing.
    int open = -1;
    for (int i = 0; i < text.length(); ++i)
    {
        if (text[i] == '[')
            open = i;
        else if (text[i] == ']' && open >= 0)
        {
            const auto body = text.substring (open + 1, i).trim();
            open = -1;
            if (body.isEmpty())
                continue;
            const auto fields = juce::StringArray::fromTokens (body, ",", {});
            for (int f = 0; f < fields.size(); ++f)
            {
                const auto token = fields[f].trim();
                // Fields 1 and 2 are the start and the length; field 0 and anything past field 2
                // must be whole numbers. The number of fields is not judged here but by the figure
                // for notes of three elements.
                const auto ok = (f == 1 || f == 2) ? oneDecimalToken (token) : wholeNumberToken (token);
                if (! ok)
                    return false;
            }
        }
    }
    return true;
}

// Collects figures in the order the passes produce them, which is also the order of the report.
// Values are stored as text, so that counts, lists and yes/no answers go through one comparison.
class Collector
{
public:
    void check (std::string name, std::string actual, std::string expected)
    {
        stats.figures.push_back ({ std::move (name), std::move (actual), std::move (expected), true });
    }

    void check (std::string name, int actual, int expected)
    {
        check (std::move (name), std::to_string (actual), std::to_string (expected));
    }

    // Adds a figure whose last member is false: report() prints its reference value as unchecked
    // instead of marking a difference.
    void note (std::string name, std::string actual, std::string reference)
    {
        stats.figures.push_back ({ std::move (name), std::move (actual), std::move (reference), false });
    }

    // Makes one figure per expected row and a final one for values without a row. Without that
    // last figure, a misspelled scale or quality would show up as a lowered count alone and a
    // wholly new value might go unnoticed.
    void checkRows (const std::string& what, const Counts& counts, const CountRows& rows)
    {
        for (const auto& [key, expected] : rows)
            check (what + " " + (key.empty() ? std::string ("(empty)") : quoted (key)), countOf (counts, key), expected);
        check (what + ", unlisted values", unlisted (counts, rows), "none");
    }

    LibraryStats stats;
};

void checkLayout (Collector& out, const juce::String& text, int entries)
{
    // Lines as written; the final line break ends the last line rather than
    // starting an empty one.
    juce::StringArray lines;
    // Splits at "\n" and keeps a carriage return in the line, so text with Windows line ends fails
    // the first-line check. The text "[\n  {}\n]\n" gives three lines. Where no break is left, the
    // remainder becomes empty and the loop ends.
    for (auto rest = text; rest.isNotEmpty();)
    {
        lines.add (rest.upToFirstOccurrenceOf ("\n", false, false));
        rest = rest.fromFirstOccurrenceOf ("\n", false, false);
    }
    const auto endsWithBreak = text.endsWith ("]\n") && ! text.endsWith ("\n\n");

    out.check ("layout: first line", lines.isEmpty() ? std::string() : lines[0].toStdString(), "[");
    out.check ("layout: last line is ] with a line break", endsWithBreak ? "yes" : "no", "yes");
    // The two bracket lines are taken off, and the lower limit of 0 keeps an empty text from
    // giving a negative count. The caller passes the fixed expected number, not the number of
    // entries that were parsed.
    out.check ("layout: lines between the brackets", std::max (0, lines.size() - 2), entries);

    int badLines = 0, badNumbers = 0;
    for (int i = 1; i < lines.size() - 1; ++i)
    {
        const auto& line = lines[i];
        const auto last = (i == lines.size() - 2);
        // The last entry must end without a comma and the others with one, so adding an entry at
        // the end also means adding a comma to the line before it.
        const auto shaped = line.startsWith ("  {") && ! line.startsWith ("   ")
                            && (last ? line.endsWith ("}") : line.endsWith ("},"));
        // The comma has to go before the line can be parsed as JSON of its own. On a line that
        // lacks it, this removes the closing brace instead, and the parse then fails as well.
        const auto lineText = last ? line : line.dropLastCharacters (1);
        // The text goes through checkJsonText before JUCE parses it. A refused line becomes a void
        // var, which is not an object and so counts as a bad line, as does one that holds some
        // other JSON value.
        const auto parsed = checkJsonText (lineText).wasOk() ? juce::JSON::parse (lineText) : juce::var();
        if (! shaped || ! parsed.isObject())
            ++badLines;
        // Counted apart from the shape, so one line can raise both figures. The raw line is
        // passed, since the parsed object no longer shows how its numbers were written.
        if (! numbersWellWritten (line))
            ++badNumbers;
    }
    out.check ("layout: entry lines not of the form '  {...},'", badLines, 0);
    out.check ("layout: lines with numbers not written as 7, 0.5, 1.5 (times one decimal)", badNumbers, 0);
    // Measured on the decoded text; for a file, libraryStatsForFile has already taken off any byte
    // order mark.
    out.note ("layout: size in bytes", std::to_string (text.getNumBytesAsUTF8()),
              std::to_string (referenceBytes));
}

} // namespace

// Lists the names of differing figures in the order they were added; an empty result means that no
// figure reported a mismatch.
std::vector<std::string> LibraryStats::failures() const
{
    std::vector<std::string> names;
    for (const auto& figure : figures)
        if (! figure.matches())
            names.push_back (figure.name);
    return names;
}

// One line per figure. A count that is off reads like "entries: 219  <-- DIFFERS, expected 220",
// and a matching one has nothing after its value.
std::string LibraryStats::report() const
{
    std::string out;
    for (const auto& figure : figures)
    {
        out += figure.name + ": " + figure.actual;
        if (! figure.checked)
            out += "  (reference " + figure.expected + ", not checked)";
        else if (! figure.matches())
            out += "  <-- DIFFERS, expected " + figure.expected;
        out += "\n";
    }
    return out;
}

// Runs the passes on the whole document text. Both the text and its parsed form are needed: the
// counts come from the parsed entries, while spacing, line breaks and number spelling survive in
// the text alone.
LibraryStats libraryStats (const juce::String& documentText)
{
    Collector out;

    juce::var document;
    const auto parsed = parseJson (documentText, document);
    out.check ("document is JSON", parsed.wasOk() ? std::string ("yes") : "no: " + parsed.getErrorMessage().toStdString(), "yes");
    // Nothing can be counted without a document, so the run ends here with a single figure. A
    // short report thus means that the later checks did not run, not that they passed.
    if (parsed.failed())
        return out.stats;
    out.check ("top level is an array", document.isArray() ? "yes" : "no", "yes");
    if (! document.isArray())
        return out.stats;

    // A reference into document, which therefore has to stay alive and unchanged until the
    // function returns.
    const auto& entries = items (document);
    out.check ("entries", entries.size(), expectedEntries);
    int notObjects = 0;
    for (const auto& entry : entries)
        notObjects += entry.isObject() ? 0 : 1;
    out.check ("entries that are not objects", notObjects, 0);

    // Identity and order.
    {
        const auto& listed = expectedIdsAndNames();
        std::string firstDifference = "none";
        // Runs to the longer of the two lists, so a missing entry shows as "(missing)" and a
        // surplus one as listed "(none)".
        for (size_t i = 0; i < std::max (listed.size(), static_cast<size_t> (entries.size())); ++i)
        {
            const auto haveEntry = i < static_cast<size_t> (entries.size());
            const auto got = haveEntry ? stringProperty (entries[static_cast<int> (i)], "id") + " "
                                             + stringProperty (entries[static_cast<int> (i)], "name")
                                       : std::string ("(missing)");
            const auto want = i < listed.size() ? std::string (listed[i].id) + " " + listed[i].name
                                                : std::string ("(none)");
            if (got != want)
            {
                // Stops at the first difference, because one lost entry shifts those behind it and
                // would report them too. Indices start at 0: with "pop-001" gone, the text is #20
                // is "pop-002 Open Road", listed "pop-001 Golden Hour".
                firstDifference = "#" + std::to_string (i) + " is " + quoted (got) + ", listed " + quoted (want);
                break;
            }
        }
        out.check ("ids and names differing from the list", firstDifference, "none");
    }

    // Genres: counts, and entries grouped in list order under their prefix.
    {
        const auto& genres = expectedGenres();
        std::map<std::string, std::array<int, 3>> perGenre;
        int outOfOrder = 0, lastGenre = 0;
        for (const auto& entry : entries)
        {
            const auto genre = stringProperty (entry, "genre");
            // operator[] creates the row with three zeros on first use, and a reference into a map
            // stays valid while other genres are added.
            auto& row = perGenre[genre];
            ++row[0];
            row[1] += present (entry, "bars") ? 1 : 0;
            for (const auto& chord : items (entry["chords"]))
                row[2] += present (chord, "bass") ? 1 : 0;

            // The rank of the genre in the expected list. An unknown genre gets the list's size,
            // 9, which is above the listed ranks.
            const auto index = static_cast<int> (std::find_if (genres.begin(), genres.end(),
                                                               [&genre] (const GenreRow& g) { return genre == g.genre; })
                                                 - genres.begin());
            // The range test must come first, as it keeps an unknown genre from indexing past the
            // rows. The added "-" makes the prefix end there, so "pop" does not accept an id such
            // as "popular-001".
            const auto prefixOk = index < static_cast<int> (genres.size())
                                  && juce::String (stringProperty (entry, "id")).startsWith (juce::String (genres[static_cast<size_t> (index)].prefix) + "-");
            if (index < lastGenre || ! prefixOk)
                ++outOfOrder;
            // Keeps the highest rank so far, so an entry of an earlier genre is counted even if
            // several others lie between. Ranks 1, 2, 1, 2 give one misplaced entry, the third.
            // After an unknown genre with rank 9, later entries of listed genres count as
            // misplaced too.
            lastGenre = std::max (lastGenre, index);
        }
        for (const auto& g : genres)
        {
            // A listed genre that does not occur is created here with zeros and so reports 0
            // instead of dropping out of the report. Genres outside the list get no row and show
            // up in the order figure below.
            const auto& row = perGenre[g.genre];
            const std::string label = std::string ("genre ") + quoted (g.genre);
            out.check (label + ": entries", row[0], g.entries);
            out.check (label + ": entries with \"bars\"", row[1], g.withBars);
            out.check (label + ": chords with \"bass\"", row[2], g.chordsWithBass);
        }
        out.check ("entries out of genre order or under another genre's prefix", outOfOrder, 0);
    }

    // Sizes, scales, moods.
    {
        Counts sizes, scales, moodUses, barLengths, patterns, qualities, roots, basses;
        int chords = 0, oneMood = 0, twoMoods = 0, otherMoods = 0;
        std::vector<std::string> singleMoodIds;
        for (const auto& entry : entries)
        {
            const auto& entryChords = items (entry["chords"]);
            chords += entryChords.size();
            ++sizes[std::to_string (entryChords.size())];
            ++scales[stringProperty (entry, "scale")];

            const auto& moods = items (entry["moods"]);
            for (const auto& mood : moods)
                ++moodUses[mood.toString().toStdString()];
            if (moods.size() == 1)
            {
                ++oneMood;
                singleMoodIds.push_back (stringProperty (entry, "id"));
            }
            else if (moods.size() == 2)
                ++twoMoods;
            else
                ++otherMoods;

            // Entries without "bars" add neither lengths nor a pattern; counting them as one-bar
            // chords would break the expected numbers. Lengths of 1, 1 and 2 give the pattern "1 1
            // 2" and raise the counts of "1" twice and "2" once.
            if (present (entry, "bars"))
            {
                std::vector<std::string> pattern;
                for (const auto& length : items (entry["bars"]))
                {
                    pattern.push_back (number (numberIn (length)));
                    ++barLengths[pattern.back()];
                }
                ++patterns[join (pattern, " ")];
            }

            for (const auto& chord : entryChords)
            {
                ++qualities[stringProperty (chord, "q")];
                ++roots[stringProperty (chord, "r")];
                if (present (chord, "bass"))
                    ++basses[stringProperty (chord, "bass")];
            }
        }

        out.checkRows ("chords per entry", sizes, expectedChordsPerEntry());
        out.check ("chords in all", chords, expectedChords);
        out.checkRows ("scale", scales, expectedScales());
        out.check ("entries with two moods", twoMoods, 203);
        out.check ("entries with one mood", oneMood, 17);
        out.check ("entries with another number of moods", otherMoods, 0);
        out.check ("entries with one mood, ids", join (singleMoodIds, ", "), expectedSingleMoodIds());
        out.checkRows ("mood uses", moodUses, expectedMoodUses());
        out.checkRows ("chords of bar length", barLengths, expectedBarLengths());
        // Does not use checkRows, because bar patterns outside the table are permitted as long as
        // they stay rarer than the listed ones.
        for (const auto& [pattern, count] : expectedTopPatterns())
            out.check ("bar pattern " + quoted (pattern) + ", entries", countOf (patterns, pattern), count);
        {
            std::vector<std::string> rivals;
            for (const auto& [pattern, count] : patterns)
            {
                // The init-capture gives the lambda a variable of its own name, since C++17 does
                // not let it capture the structured binding directly.
                const auto listed = std::any_of (expectedTopPatterns().begin(), expectedTopPatterns().end(),
                                                 [&pattern = pattern] (const auto& row) { return row.first == pattern; });
                if (! listed && count >= 8)
                    rivals.push_back (quoted (pattern) + " x" + std::to_string (count));
            }
            out.check ("other bar patterns as frequent as the listed ones (8 or more entries)",
                       rivals.empty() ? std::string ("none") : join (rivals, ", "), "none");
        }
        out.checkRows ("quality", qualities, expectedQualities());
        // Catches a numeral that appears or vanishes as a plain number; the row checks that follow
        // then say which one it is.
        out.check ("distinct root numerals", static_cast<int> (roots.size()), 32);
        out.checkRows ("root", roots, expectedRoots());
        int bassTotal = 0;
        for (const auto& [bass, count] : basses)
            bassTotal += count;
        out.check ("bass numerals in all", bassTotal, 38);
        out.checkRows ("bass", basses, expectedBasses());
    }

    // Top lines.
    {
        int withTopline = 0, vantorWithToplineAndBars = 0, listMismatch = 0;
        int notes = 0, threeElements = 0, offGrid = 0, pastEnd = 0;
        // Starting values lie outside any plausible reading, so the first real note replaces them.
        // If there is none they would remain, which is why the figures below print "-" in that
        // case.
        double lowest = 1.0e9, highest = -1.0e9, shortest = 1.0e9, longest = -1.0e9;
        int fewest = 1 << 30, most = -1;
        for (const auto& entry : entries)
        {
            if (! present (entry, "topline"))
                continue;
            ++withTopline;
            if (stringProperty (entry, "genre") == "Vantor Pack" && present (entry, "bars"))
                ++vantorWithToplineAndBars;

            const auto& lists = items (entry["topline"]);
            const auto& bars = items (entry["bars"]);
            // Counted once per entry, whatever the difference. The lists are still read, so their
            // notes enter the totals as well.
            if (lists.size() != items (entry["chords"]).size())
                ++listMismatch;
            for (int c = 0; c < lists.size(); ++c)
            {
                const auto& list = items (lists[c]);
                // An empty list counts as 0 notes, and the expected minimum is 0: at least one
                // chord of the library is meant to have no melody.
                fewest = std::min (fewest, list.size());
                most = std::max (most, list.size());
                // Four beats to the bar, with one bar assumed for a chord without a length. At a
                // length of 0.5 the chord has 2 beats, so a note starting at 1.5 and lasting 1.0
                // ends at 2.5 and counts as running past it.
                const auto chordBeats = 4.0 * (c < bars.size() ? numberIn (bars[c]) : 1.0);
                for (const auto& note : list)
                {
                    ++notes;
                    threeElements += note.size() == 3 ? 1 : 0;
                    const auto semis = numberIn (note[0]);
                    const auto start = numberIn (note[1]);
                    const auto length = numberIn (note[2]);
                    lowest = std::min (lowest, semis);
                    highest = std::max (highest, semis);
                    shortest = std::min (shortest, length);
                    longest = std::max (longest, length);
                    offGrid += (onHalfBeatGrid (start) && onHalfBeatGrid (length)) ? 0 : 1;
                    // The small tolerance lets a note end exactly with its chord in spite of
                    // floating-point rounding.
                    pastEnd += start + length > chordBeats + 1.0e-9 ? 1 : 0;
                }
            }
        }
        // Copies the note count when the lambda is made, so it has to stand after the loop; made
        // earlier, it would hold 0 and print "-" for the extremes.
        const auto extreme = [notes] (double value) { return notes == 0 ? std::string ("-") : number (value); };
        out.check ("entries with \"topline\"", withTopline, 20);
        out.check ("\"Vantor Pack\" entries with \"topline\" and \"bars\"", vantorWithToplineAndBars, 20);
        out.check ("top lines without one note list per chord", listMismatch, 0);
        out.check ("top-line notes", notes, expectedToplineNotes);
        out.check ("top-line notes of three elements", threeElements, expectedToplineNotes);
        out.check ("top-line semitones, lowest", extreme (lowest), "-2");
        out.check ("top-line semitones, highest", extreme (highest), "17");
        out.check ("top-line notes with start or length off the half-beat grid", offGrid, 0);
        out.check ("top-line length, shortest", extreme (shortest), "0.5");
        out.check ("top-line length, longest", extreme (longest), "4");
        out.check ("top-line notes per chord, fewest", notes == 0 ? std::string ("-") : std::to_string (fewest), "0");
        out.check ("top-line notes per chord, most", notes == 0 ? std::string ("-") : std::to_string (most), "5");
        out.check ("top-line notes ending after their chord", pastEnd, 0);
    }

    // The entries and top lines written out in full.
    {
        // Returns the first entry with the id, or a void var. The callers turn the latter into
        // "(missing)", which differs from the expected text and so becomes a failing figure.
        const auto find = [&entries] (const char* id) -> juce::var
        {
            for (const auto& entry : entries)
                if (stringProperty (entry, "id") == id)
                    return entry;
            return {};
        };
        for (const auto& row : expectedCompleteEntries())
        {
            const auto entry = find (row.id);
            out.check (std::string ("complete entry ") + row.id, entry.isObject() ? entryText (entry) : "(missing)", row.text);
        }
        for (const auto& row : expectedToplines())
        {
            const auto entry = find (row.id);
            out.check (std::string ("top line of ") + row.id, entry.isObject() ? toplineText (entry) : "(missing)", row.text);
        }
    }

    // Layout of the text itself.
    {
        int badOrder = 0;
        for (const auto& entry : entries)
        {
            // The first six keys are required; "bars" and "topline" may be missing but must come
            // last and in this order. For chords, "bass" is the optional one. An entry counts
            // once, however many of its chords are out of order.
            auto ok = keysInOrder (entry, { "id", "name", "genre", "moods", "scale", "chords", "bars", "topline" }, 6);
            for (const auto& chord : items (entry["chords"]))
                ok = ok && keysInOrder (chord, { "r", "q", "bass" }, 2);
            badOrder += ok ? 0 : 1;
        }
        out.check ("layout: entries with keys out of order", badOrder, 0);
        checkLayout (out, documentText, expectedEntries);
    }

    return out.stats;
}

// Reports an unreadable file as a figure like the others, so callers handle it through failures()
// and report() with no separate error path.
LibraryStats libraryStatsForFile (const juce::File& file)
{
    if (! file.existsAsFile())
    {
        LibraryStats stats;
        stats.figures.push_back ({ "document readable", "no: " + file.getFullPathName().toStdString() + " not found", "yes", true });
        return stats;
    }
    // Read as bytes and checked: JUCE's own text loading trusts the file to
    // be well-formed UTF-8 and may read past the end of one that is not.
    juce::MemoryBlock bytes;
    // Keeps no value if loading fails or the bytes cannot be decoded, and both cases end in the
    // single failing figure below.
    std::optional<juce::String> text;
    if (file.loadFileAsData (bytes))
    {
        const auto* data = static_cast<const char*> (bytes.getData());
        auto size = bytes.getSize();
        // The size test comes first so that memcmp does not read beyond a file shorter than three
        // bytes. Moving the pointer and reducing the size go together; otherwise the decoder would
        // read three bytes too far.
        if (size >= 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0) // a byte order mark
        {
            data += 3;
            size -= 3;
        }
        text = stringFromUtf8 (data, size);
    }
    if (! text.has_value())
    {
        LibraryStats stats;
        stats.figures.push_back ({ "document readable", "no: " + file.getFullPathName().toStdString() + " is not UTF-8 text", "yes", true });
        return stats;
    }
    return libraryStats (*text);
}

} // namespace cb

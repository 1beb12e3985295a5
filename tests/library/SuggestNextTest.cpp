/*
 * Tests the ranking of next chords by cb::suggestNext and the counts it draws on. Progressions are
 * written as numeral text and turned into chords by chordsOf; they serve either as the chords so
 * far or, through handMade, as a small library that passes through the real JSON reader and
 * corpusOf. Musical cases run against a corpus of the embedded library, so they also depend on its
 * contents, while the corpus tests use hand-made progressions with counts that can be checked on
 * paper. Answers are compared by offerKeyOf, not by their spelling.
 */
#include "BinaryData.h"
#include "engine/ChordNumeral.h"
#include "engine/HarmonicMoves.h"
#include "engine/Roman.h"
#include "library/Library.h"
#include "library/SuggestNext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using cb::RelChord;
using cb::Scale;

const cb::NextChordCorpus& builtInCorpus()
{
    // Built on first use and then shared, since parsing the library and counting its changes need
    // doing only once. It is const, so no test can disturb another.
    static const auto corpus = cb::corpusOf (cb::Library::fromJson (
        juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize)));
    return corpus;
}

/** Chords from numerals as the library writes them, each with an optional
    ":QUALITY": upper case major, lower case minor, ° diminished, ø
    half-diminished, + augmented. */
std::vector<RelChord> chordsOf (const std::string& numerals)
{
    std::vector<RelChord> chords;
    std::istringstream words (numerals);
    for (std::string word; words >> word;)
    {
        // Without a colon, find returns npos and substr then takes the whole word, so a plain
        // numeral needs no case of its own.
        const auto colon = word.find (':');
        const auto numeral = word.substr (0, colon);
        RelChord chord;
        chord.roman = numeral;
        chord.rootOffset = cb::degreeOffset ("test", numeral, "r");
        // Finds the first numeral letter past an accidental, as index 1 in "bVII", and its case
        // picks major or minor. A word without such a letter would index out of range, so the
        // input must be real numerals.
        const auto letter = numeral.find_first_of ("IViv");
        chord.quality = numeral[letter] == 'I' || numeral[letter] == 'V' ? cb::Quality::Major : cb::Quality::Minor;
        // The signs are two bytes each in UTF-8 and are therefore searched as strings. They come
        // after the letter's case because they override it: "vii" alone would be minor.
        if (numeral.find ("\xC2\xB0") != std::string::npos)
            chord.quality = cb::Quality::Diminished;
        else if (numeral.find ("\xC3\xB8") != std::string::npos)
            chord.quality = cb::Quality::HalfDiminished7;
        else if (numeral.find ('+') != std::string::npos)
            chord.quality = cb::Quality::Augmented;
        // The explicit quality comes last and wins over case and sign. "#iv°:°7" is first minor,
        // then diminished, then the quality read from "°7". The optional is dereferenced
        // unchecked, so the text must be one that parseQuality knows.
        if (colon != std::string::npos)
            chord.quality = *cb::parseQuality (word.substr (colon + 1));
        chords.push_back (chord);
    }
    return chords;
}

// Text for failure messages, so a failed ranking shows the full list with its reasons.
std::string listed (const std::vector<cb::Suggestion>& suggestions)
{
    std::string text;
    for (const auto& s : suggestions)
        text += s.chord.roman + cb::qualitySuffix (s.chord.quality) + " (" + s.reason + ")  ";
    return text;
}

/** Position of the chord written numeral (as the triad of its kind) in the list, or -1. */
int rankOf (const std::vector<cb::Suggestion>& suggestions, const std::string& numeral, Scale scale)
{
    // The numeral goes through chordsOf as well, so it may carry a quality after a colon but must
    // not be empty, because front() needs a chord. Positions count from 0.
    const auto wanted = chordsOf (numeral).front();
    for (size_t i = 0; i < suggestions.size(); ++i)
        if (cb::offerKeyOf (suggestions[i].chord, scale) == cb::offerKeyOf (wanted, scale))
            return (int) i;
    return -1;
}

std::string progressionJson (const std::string& id, const std::string& scale, const std::string& numerals)
{
    // Qualities are written out as suffixes, so "V:7" becomes r "V" with q "7". Nothing is
    // escaped, so ids and numerals must not contain quotes or backslashes.
    std::string chords;
    for (const auto& chord : chordsOf (numerals))
        chords += std::string (chords.empty() ? "" : ", ") + "{\"r\": \"" + chord.roman + "\", \"q\": \""
                + cb::qualitySuffix (chord.quality) + "\"}";
    return "{\"id\": \"" + id + "\", \"name\": \"" + id + "\", \"genre\": \"Pop\", \"moods\": [\"Happy\"], \"scale\": \""
         + scale + "\", \"chords\": [" + chords + "]}";
}

/** A library of the given progressions ({scale, numerals}), ids test-001 … */
cb::Library handMade (const std::vector<std::pair<std::string, std::string>>& progressions)
{
    std::string json = "[";
    // Counting from 100 gives each progression its own three-digit id.
    for (size_t i = 0; i < progressions.size(); ++i)
        json += (i == 0 ? "" : ", ") + progressionJson ("test-" + std::to_string (100 + i), progressions[i].first, progressions[i].second);
    json += "]";
    return cb::Library::fromJson (juce::String::fromUTF8 (json.c_str(), (int) json.size()));
}

// ---- musical cases -------------------------------------------------------------------

struct LeaderCase
{
    Scale scale;
    const char* chordsSoFar;
    const char* expected;
    int within;      // the expected chord is among the first `within`
};

TEST (SuggestNext, LeadersOfMusicalCases)
{
    const LeaderCase cases[] {
        { Scale::Major, "ii V", "I", 1 },                       // the cadence home
        { Scale::Major, "ii:m7 V:7", "I", 1 },                  // the same with its sevenths
        { Scale::Major, "I vi IV", "V", 3 },
        { Scale::Minor, "i bVI bIII", "bVII", 3 },
        { Scale::Minor, "iv V", "i", 1 },
        { Scale::Major, "I III:7", "vi", 1 },                   // V/vi resolves to vi
        { Scale::Major, "I #iv\xC2\xB0:\xC2\xB0""7", "V", 1 },  // a leading-tone seventh goes up
        { Scale::Major, "I V:7sus4", "V", 1 },                  // a suspension resolves on its root
        { Scale::Major, "", "I", 1 },                           // nothing yet: the tonic first
        { Scale::Minor, "", "i", 1 },
        { Scale::Dorian, "", "i", 1 },
        { Scale::Mixolydian, "", "I", 1 },
    };

    for (const auto& c : cases)
    {
        const auto suggestions = cb::suggestNext (chordsOf (c.chordsSoFar), c.scale, builtInCorpus(), 14);
        // Positions start at 0, so an expected chord within 1 has to lead the list. The check
        // below also needs rank >= 0, because the -1 for a missing chord would pass a plain "less
        // than".
        const auto rank = rankOf (suggestions, c.expected, c.scale);
        EXPECT_TRUE (rank >= 0 && rank < c.within)
            << cb::scaleName (c.scale) << " after \"" << c.chordsSoFar << "\": " << c.expected << " at " << rank
            << "; got " << listed (suggestions);
    }
}

TEST (SuggestNext, ReasonsNameTheirSource)
{
    const auto afterCadence = cb::suggestNext (chordsOf ("ii V"), Scale::Major, builtInCorpus(), 14);
    EXPECT_EQ (afterCadence.front().reason, "resolves") << listed (afterCadence);

    const auto start = cb::suggestNext ({}, Scale::Major, builtInCorpus(), 14);
    EXPECT_EQ (start.front().reason, "tonic");

    // The colours come with their function: a secondary dominant by its
    // target, a borrowed chord by the scale it comes from.
    const auto afterTonic = cb::suggestNext (chordsOf ("I"), Scale::Major, builtInCorpus(), 14);
    // Collected in a set because only their presence matters here, not where in the list they
    // stand.
    std::set<std::string> reasons;
    for (const auto& s : afterTonic)
        reasons.insert (s.reason);
    EXPECT_TRUE (reasons.count ("common after I")) << listed (afterTonic);
    EXPECT_TRUE (reasons.count ("from minor")) << listed (afterTonic);
    EXPECT_TRUE (reasons.count ("V/vi")) << listed (afterTonic);
}

// ---- every answer ---------------------------------------------------------------------

TEST (SuggestNext, EverySuggestionIsARealChordOfItsOwnAndNeverTheLastChord)
{
    // The same contexts are tried in every scale, including those whose chords do not belong to
    // it, such as i bVI bIII in major. The rules below must hold even then.
    const char* contexts[] { "", "I", "ii V", "I vi IV", "i bVI bIII", "V:7", "I:maj7 IV:maj9", "i iiø V:7b9",
                             "bII:7", "I:sus2", "vii\xC2\xB0", "I bVII IV", "i bVII bVI V" };

    for (int s = 0; s < cb::numScales; ++s)
        for (const auto* context : contexts)
        {
            const auto scale = static_cast<Scale> (s);
            const auto chords = chordsOf (context);
            const auto suggestions = cb::suggestNext (chords, scale, builtInCorpus(), 14);
            const auto where = cb::scaleName (scale) + " after \"" + context + "\": " + listed (suggestions);

            // Fourteen are asked for and exactly fourteen must come, so no context may run out of
            // chords to offer.
            EXPECT_EQ (suggestions.size(), 14u) << where;
            std::set<cb::OfferKey> keys;
            for (const auto& suggestion : suggestions)
            {
                const auto& chord = suggestion.chord;
                // Roots must already be wrapped into one octave, since the numeral is derived from
                // the offset.
                EXPECT_TRUE (chord.rootOffset >= 0 && chord.rootOffset < 12) << where;
                EXPECT_FALSE (chord.hasBass()) << where;
                // The stored numeral must be the one numeralFor gives for root, quality and scale,
                // so a suggestion cannot carry a name that disagrees with its sound.
                EXPECT_EQ (chord.roman, cb::numeralFor (chord.rootOffset, chord.quality, scale)) << where;
                EXPECT_TRUE (cb::isStrictRoman (chord.roman)) << where;
                EXPECT_FALSE (suggestion.reason.empty()) << where;
                // insert reports false when the key is already present, which is how a chord
                // offered twice shows up.
                EXPECT_TRUE (keys.insert (cb::offerKeyOf (chord, scale)).second) << "offered twice: " << chord.roman << " in " << where;
                // The empty context has no last chord, and back() on an empty vector is undefined.
                if (! chords.empty())
                {
                    const auto& last = chords.back();
                    EXPECT_FALSE (cb::offerKeyOf (chord, scale) == cb::offerKeyOf (last, scale)) << "the last chord again in " << where;
                    // Goes further than the key: a chord on the same root and of the same kind is
                    // refused too, so an extended form of the last chord does not count as a
                    // change. Dominant sevenths are exempt.
                    EXPECT_FALSE (chord.rootOffset == last.rootOffset && cb::chordKind (chord.quality) == cb::chordKind (last.quality)
                                  && ! cb::isDominantSeventh (chord.quality))
                        << "the last chord's triad in " << where;
                }
            }
        }
}

TEST (SuggestNext, CountLimitsTheList)
{
    EXPECT_TRUE (cb::suggestNext (chordsOf ("I"), Scale::Major, builtInCorpus(), 0).empty());
    EXPECT_TRUE (cb::suggestNext (chordsOf ("I"), Scale::Major, builtInCorpus(), -3).empty());

    const auto three = cb::suggestNext (chordsOf ("I"), Scale::Major, builtInCorpus(), 3);
    const auto fourteen = cb::suggestNext (chordsOf ("I"), Scale::Major, builtInCorpus(), 14);
    ASSERT_EQ (three.size(), 3u);
    // A shorter list must be the start of the longer one, meaning that count only cuts the ranking
    // and does not influence it.
    EXPECT_TRUE (std::equal (three.begin(), three.end(), fourteen.begin()));
}

TEST (SuggestNext, SameQuestionSameAnswer)
{
    // A second corpus from a fresh parse shows that the answer depends on the contents alone, not
    // on the particular object.
    const auto again = cb::corpusOf (cb::Library::fromJson (
        juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize)));

    for (const auto* context : { "", "I vi IV", "i bVI bIII", "ii:m7 V:7" })
        for (const auto scale : { Scale::Major, Scale::Minor, Scale::Lydian })
        {
            const auto first = cb::suggestNext (chordsOf (context), scale, builtInCorpus(), 20);
            // Whole suggestions are compared, so the reasons and the order must repeat as well as
            // the chords.
            EXPECT_EQ (first, cb::suggestNext (chordsOf (context), scale, builtInCorpus(), 20));
            EXPECT_EQ (first, cb::suggestNext (chordsOf (context), scale, again, 20));
        }
}

// ---- the corpus ---------------------------------------------------------------------------

TEST (NextChordCorpus, CountsChangesAroundTheLoopByNumeralAndFamily)
{
    const auto corpus = cb::corpusOf (handMade ({
        { "Major", "I V vi IV" },
        { "Major", "I I:7 IV V" },                  // I and I7 are one chord in a row
        { "Minor", "i bVI bIII bVII" },
        { "Dorian", "i IV i" },                     // the minor family; i ... i is one chord around the loop
        { "Major", "V I" },
    }));

    // The context may be one chord or two, so the same helper reads both kinds of count.
    const auto n = [&] (Scale scale, const char* context, const char* next)
    {
        return corpus.count (scale, chordsOf (context), chordsOf (next).front());
    };

    EXPECT_EQ (n (Scale::Major, "I", "V"), 2);           // I V vi IV, and V I around
    EXPECT_EQ (n (Scale::Major, "I", "V:7"), 2);         // by numeral: V7 is V
    EXPECT_EQ (n (Scale::Lydian, "I:maj7", "V"), 2);     // Lydian reads the major-type counts
    EXPECT_EQ (n (Scale::Major, "I", "IV"), 1);
    EXPECT_EQ (n (Scale::Major, "I", "I"), 0);           // a repeat is no change
    EXPECT_EQ (n (Scale::Major, "V", "I"), 2);           // I I7 IV V around, and V I
    EXPECT_EQ (n (Scale::Major, "IV", "I"), 1);          // around the loop of I V vi IV
    EXPECT_EQ (n (Scale::Major, "V", "vi"), 1);

    // The last change of this progression leads back to its start, so bVII to i counts as well, as
    // checked further down.
    EXPECT_EQ (n (Scale::Minor, "i", "bVI"), 1);
    EXPECT_EQ (n (Scale::Minor, "i", "IV"), 1);          // from the Dorian progression
    EXPECT_EQ (n (Scale::Phrygian, "IV", "i"), 1);
    EXPECT_EQ (n (Scale::Major, "i", "bVI"), 0);         // the families stay apart
    EXPECT_EQ (n (Scale::Minor, "bVII", "i"), 1);

    EXPECT_EQ (n (Scale::Major, "vi IV", "I"), 1);
    EXPECT_EQ (n (Scale::Major, "IV I", "V"), 1);        // two chords across the loop's end
    EXPECT_EQ (n (Scale::Minor, "bIII bVII", "i"), 1);
    EXPECT_EQ (n (Scale::Major, "IV V", "I"), 1);
    EXPECT_EQ (n (Scale::Major, "vi IV", "V"), 0);

    EXPECT_EQ (corpus.starts[0].at (cb::numeralOf (chordsOf ("I").front())), 2);
    EXPECT_EQ (corpus.starts[0].at (cb::numeralOf (chordsOf ("V").front())), 1);
    EXPECT_EQ (corpus.starts[1].at (cb::numeralOf (chordsOf ("i").front())), 2);
}

TEST (NextChordCorpus, TwoChordsOfContextOnlyWithEnoughCases)
{
    // After IV the corpus goes home more often; after vi–IV it goes to V.
    std::vector<std::pair<std::string, std::string>> progressions (6, { "Major", "ii IV I" });
    // Adds exactly as many cases of vi IV going to V as the two-chord context requires. The six
    // progressions above have to outnumber them for the second half of the test, so raising
    // minContextCases may mean raising that six.
    for (int i = 0; i < cb::minContextCases; ++i)
        progressions.push_back ({ "Major", "I vi IV V" });

    const auto enough = cb::suggestNext (chordsOf ("I vi IV"), Scale::Major, cb::corpusOf (handMade (progressions)), 5);
    EXPECT_EQ (enough.front().chord.roman, "V") << listed (enough);
    EXPECT_EQ (enough.front().reason, "common after vi\xE2\x80\x93IV");

    progressions.pop_back();
    const auto tooFew = cb::suggestNext (chordsOf ("I vi IV"), Scale::Major, cb::corpusOf (handMade (progressions)), 5);
    EXPECT_EQ (tooFew.front().chord.roman, "I") << listed (tooFew);
    EXPECT_EQ (tooFew.front().reason, "common after IV");
}

TEST (NextChordCorpus, AnEmptyLibraryStillSuggests)
{
    // A default corpus holds no counts, so these answers come from the harmonic rules alone. The
    // list must still be full, and a dominant seventh must still resolve to the tonic.
    const cb::NextChordCorpus none;
    const auto start = cb::suggestNext ({}, Scale::Minor, none, 14);
    ASSERT_EQ (start.size(), 14u);
    EXPECT_EQ (start.front().chord.roman, "i");

    const auto afterDominant = cb::suggestNext (chordsOf ("V:7"), Scale::Major, none, 14);
    EXPECT_EQ (afterDominant.front().chord.roman, "I");
    EXPECT_EQ (afterDominant.front().reason, "resolves");
}

} // namespace

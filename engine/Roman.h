#pragma once

#include <optional>
#include <string>

namespace cb
{

/** What the lenient numeral reader extracts: the summed accidentals
    (# and ♯ +1, b and ♭ -1 each) and the degree, 0 (I) .. 6 (VII). */
struct RomanParts
{
    int accidental = 0;
    int degree = 0;

    bool operator== (const RomanParts& other) const
    {
        return accidental == other.accidental && degree == other.degree;
    }
};

/** Lenient reader used for spelling: accidentals, then the run of i/v/I/V
    (any case mix); everything after the run is ignored ("V/V" reads as V).
    Empty when the run is not one of the seven numerals. */
std::optional<RomanParts> parseRoman (const std::string& text);

/** The library grammar: an optional single ASCII "b" or "#", one of the
    seven numerals all upper or all lower case, then nothing or exactly one
    of "°", "o", "+", "ø". */
bool isStrictRoman (const std::string& text);

/** The exact message for a numeral the library grammar rejects, without the
    entry prefix:  invalid roman numeral in "<field>": "<text>" */
std::string invalidRomanMessage (const char* field, const std::string& text);

/** Semitones 0..11 above the tonic for a library numeral, measured on the
    major scale whatever the progression's scale (bVI is 8, VI is 9).
    Throws cb::LibraryError::forEntry(entryLabel, invalidRomanMessage(...))
    for a numeral outside the library grammar, so its what() is already the
    complete loader message:
        library entry 'pop-001': invalid roman numeral in "r": "IIV"
    field is the JSON key being read ("r" or "bass"). */
int degreeOffset (const std::string& entryLabel, const std::string& text, const char* field);

} // namespace cb

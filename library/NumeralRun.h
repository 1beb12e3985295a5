#pragma once

#include "engine/RelChord.h"

#include <optional>
#include <string>
#include <vector>

namespace cb
{

/** One roman numeral as the library search compares it: accidental ("",
    "b" or "#"), numeral (I..VII, case kept: upper major, lower minor) and
    degree mark ("", "°", "ø" or "+"). */
struct NumeralPattern
{
    std::string accidental;
    std::string numeral;
    std::string mark;

    bool operator== (const NumeralPattern& other) const
    {
        return accidental == other.accidental && numeral == other.numeral && mark == other.mark;
    }
};

/** Reads one numeral: an optional accidental (b, ♭, #, ♯), the numeral in
    one case, an optional degree mark (°, or o or º for it; ø; +) and an
    optional extension that is dropped (7, maj7, m7b5, 9, sus4, add9, 6 ...).
    None for anything else. */
std::optional<NumeralPattern> parseNumeral (const std::string& text);

/** The numerals of a search such as "ii V I", "I-V-vi-IV" or "i–♭VI":
    numerals separated by spaces, "-", "–" or "—". None unless the text
    holds at least one numeral and nothing but numerals and separators. */
std::optional<std::vector<NumeralPattern>> parseNumeralRun (const std::string& text);

/** Whether the query numeral names the written one: accidental and numeral
    equal (case included); a degree mark only when the query gives one, so
    "ii" finds "ii", "ii°" and "iiø" while "ii°" finds only "ii°". */
bool numeralMatches (const NumeralPattern& query, const NumeralPattern& written);

/** Whether the chords' numerals (RelChord::roman) hold the run in order
    and without a gap. An empty run is in every progression. */
bool containsNumeralRun (const std::vector<RelChord>& chords, const std::vector<NumeralPattern>& run);

} // namespace cb

/*
 * Holds the chord qualities as one static table and answers lookups in both directions.
 * qualityInfo goes from a quality to its row, and the suffix and interval shorthands build on it;
 * parseQuality and matchQuality go back from text or intervals to a quality. Lookups by quality
 * fall back to major, whereas the two reverse lookups return nullopt when nothing fits.
 */
#include "engine/Quality.h"

#include <algorithm>
#include <array>
#include <utility>

namespace cb
{

// Rows must list their intervals in ascending order, as matchQuality compares them without
// sorting. Some suffixes are split into two literals, such as "\xC2\xB0" "7", because a hex escape
// swallows all hex digits that follow it and would take in the 7 or 9.
const std::vector<QualityInfo>& qualityTable()
{
    static const std::vector<QualityInfo> t {
        { Quality::Major,           "",              { 0, 4, 7 } },
        { Quality::Minor,           "m",             { 0, 3, 7 } },
        { Quality::Diminished,      "\xC2\xB0",      { 0, 3, 6 } },
        { Quality::Augmented,       "+",             { 0, 4, 8 } },
        { Quality::Sus2,            "sus2",          { 0, 2, 7 } },
        { Quality::Sus4,            "sus4",          { 0, 5, 7 } },
        { Quality::Six,             "6",             { 0, 4, 7, 9 } },
        { Quality::MinorSix,        "m6",            { 0, 3, 7, 9 } },
        { Quality::Add9,            "add9",          { 0, 4, 7, 14 } },
        { Quality::Major7,          "maj7",          { 0, 4, 7, 11 } },
        { Quality::Dominant7,       "7",             { 0, 4, 7, 10 } },
        { Quality::Minor7,          "m7",            { 0, 3, 7, 10 } },
        { Quality::HalfDiminished7, "\xC3\xB8" "7",  { 0, 3, 6, 10 } },
        { Quality::Diminished7,     "\xC2\xB0" "7",  { 0, 3, 6, 9 } },
        { Quality::MinorMajor7,     "m(maj7)",       { 0, 3, 7, 11 } },
        { Quality::SevenSus4,       "7sus4",         { 0, 5, 7, 10 } },
        { Quality::SevenFlat9,      "7\xE2\x99\xAD" "9", { 0, 4, 7, 10, 13 } },
        { Quality::Major9,          "maj9",          { 0, 4, 7, 11, 14 } },
        { Quality::Dominant9,       "9",             { 0, 4, 7, 10, 14 } },
        { Quality::Minor9,          "m9",            { 0, 3, 7, 10, 14 } },
        { Quality::Dominant11,      "11",            { 0, 4, 7, 10, 14, 17 } },
        { Quality::Minor11,         "m11",           { 0, 3, 7, 10, 14, 17 } },
        { Quality::Major13,         "maj13",         { 0, 4, 7, 11, 14, 21 } },
        { Quality::Dominant13,      "13",            { 0, 4, 7, 10, 14, 21 } },
        { Quality::Minor13,         "m13",           { 0, 3, 7, 10, 14, 21 } },
    };
    return t;
}

const QualityInfo& qualityInfo (Quality quality)
{
    const auto& t = qualityTable();

    // The rows are in enumeration order, so the direct index is the row a
    // search from the start would find.
    const auto index = static_cast<int> (quality);
    // The range test comes before the cast to size_t, which would turn a negative index into a
    // huge one. Comparing the row's own quality means a row out of place is still found, by the
    // loop below.
    if (index >= 0 && index < static_cast<int> (t.size()) && t[(size_t) index].quality == quality)
        return t[(size_t) index];

    for (const auto& row : t)
        if (row.quality == quality)
            return row;

    // The first row has to remain the major triad, since it serves as the answer for unknown
    // values.
    return t.front();
}

const char* qualitySuffix (Quality quality)
{
    return qualityInfo (quality).suffix;
}

// Refers into the static table, so the reference does not expire and no vector is copied.
const std::vector<int>& qualityIntervals (Quality quality)
{
    return qualityInfo (quality).intervals;
}

// Compares the whole text, so "m7b5" is not mistaken for "m7" with a remainder. Suffixes are tried
// before aliases; no alias equals a suffix, and a new one that did would never be reached.
std::optional<Quality> parseQuality (const std::string& text)
{
    static const std::vector<std::pair<const char*, Quality>> aliases {
        { "maj",   Quality::Major },
        { "dim",   Quality::Diminished },
        { "aug",   Quality::Augmented },
        { "hdim7", Quality::HalfDiminished7 },
        { "dim7",  Quality::Diminished7 },
        { "mmaj7", Quality::MinorMajor7 },
        { "7b9",   Quality::SevenFlat9 },
        { "min",   Quality::Minor },
        { "mi",    Quality::Minor },
        { "M7",    Quality::Major7 },
        { "min7",  Quality::Minor7 },
        { "m7b5",  Quality::HalfDiminished7 },
    };

    // std::string == compares length and bytes, so embedded NULs in the
    // text never match a shorter C string.
    for (const auto& row : qualityTable())
        if (text == row.suffix)
            return row.quality;

    for (const auto& [alias, quality] : aliases)
        if (text == alias)
            return quality;

    return std::nullopt;
}

// Takes a copy because it sorts it. Intervals must be measured from the chord's root: { 7, 0, 4 }
// is Major, but { 0, 3, 8 }, a major triad seen from its third, matches nothing. Repeated notes
// are not merged, so { 0, 4, 4, 7 } fails too.
std::optional<Quality> matchQuality (std::vector<int> intervals)
{
    // The list must name all qualities. The array size comes from numQualities, so a forgotten
    // entry would still compile and be filled with value 0, Major.
    static constexpr std::array<Quality, numQualities> all {
        Quality::Major, Quality::Minor, Quality::Diminished, Quality::Augmented,
        Quality::Sus2, Quality::Sus4, Quality::Six, Quality::MinorSix, Quality::Add9,
        Quality::Major7, Quality::Dominant7, Quality::Minor7, Quality::HalfDiminished7,
        Quality::Diminished7, Quality::MinorMajor7, Quality::SevenSus4, Quality::SevenFlat9,
        Quality::Major9, Quality::Dominant9, Quality::Minor9, Quality::Dominant11,
        Quality::Minor11, Quality::Major13, Quality::Dominant13, Quality::Minor13
    };

    std::sort (intervals.begin(), intervals.end());

    for (const auto q : all)
    {
        const auto& candidate = qualityIntervals (q);
        // Needed for safety as well as speed: the three-iterator std::equal below reads as many
        // elements from intervals as the candidate has.
        if (candidate.size() != intervals.size())
            continue;

        // The table rows are already ascending, so no sorted copy is needed.
        if (std::equal (candidate.begin(), candidate.end(), intervals.begin()))
            return q;
    }

    return std::nullopt;
}

} // namespace cb

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cb
{

/** The 25 chord qualities. The numbers are stored (state, drag payloads),
    so never reorder them. */
enum class Quality : int32_t
{
    Major = 0,
    Minor = 1,
    Diminished = 2,
    Augmented = 3,
    Sus2 = 4,
    Sus4 = 5,
    Six = 6,
    MinorSix = 7,
    Add9 = 8,
    Major7 = 9,
    Dominant7 = 10,
    Minor7 = 11,
    HalfDiminished7 = 12,
    Diminished7 = 13,
    MinorMajor7 = 14,
    SevenSus4 = 15,
    SevenFlat9 = 16,
    Major9 = 17,
    Dominant9 = 18,
    Minor9 = 19,
    Dominant11 = 20,
    Minor11 = 21,
    Major13 = 22,
    Dominant13 = 23,
    Minor13 = 24
};

inline constexpr int numQualities = 25;

/** One row of the quality table. Intervals start at 0 and keep compound
    extensions (13, 14, 17, 21) unreduced: voicing and complexity rely on it. */
struct QualityInfo
{
    Quality quality = Quality::Major;
    const char* suffix = "";  // UTF-8, may hold "°", "ø" or "♭"
    std::vector<int> intervals;
};

/** All 25 rows in enumeration order; built once, never changed. */
const std::vector<QualityInfo>& qualityTable();

/** The row of a quality; any value outside 0..24 reads as the major triad,
    so an unknown quality never fails anywhere downstream. */
const QualityInfo& qualityInfo (Quality quality);

/** Shorthands for the two fields of qualityInfo(). */
const char* qualitySuffix (Quality quality);
const std::vector<int>& qualityIntervals (Quality quality);

/** Reads a quality from its suffix ("m7", "ø7", "" = Major) or one of the
    ASCII aliases ("m7b5", "dim", "M7" ...). Case-sensitive, no trimming. */
std::optional<Quality> parseQuality (const std::string& text);

/** The quality whose interval set equals the given intervals (in any order,
    compared unreduced: {0, 4, 7, 14} is Add9, {0, 2, 4, 7} is nothing). */
std::optional<Quality> matchQuality (std::vector<int> intervals);

} // namespace cb

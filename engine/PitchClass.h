#pragma once

#include <array>

namespace cb
{

/** Non-negative remainder modulo 12: always 0..11, so -1 maps to 11.
    Safe for every int (no overflow). */
constexpr int mod12 (int x) noexcept
{
    const int r = x % 12;
    return r < 0 ? r + 12 : r;
}

/** Non-negative remainder modulo 7, for letter and degree arithmetic. */
constexpr int mod7 (int x) noexcept
{
    const int r = x % 7;
    return r < 0 ? r + 7 : r;
}

/** Semitones above the tonic of the major-scale degrees I..VII (also the
    pitch classes of the letters C..B). Numeral offsets and note spelling
    are both measured on this scale. */
inline constexpr std::array<int, 7> naturalPc { 0, 2, 4, 5, 7, 9, 11 };

} // namespace cb

#pragma once

#include <string>

namespace cb
{

/** The text with its accidentals written as music symbols (UTF-8): every '#'
    becomes "♯"; a 'b' becomes "♭" when it follows a note letter A..G ("Bb")
    or precedes a numeral letter I, V, i or v ("bVII"). Any other 'b' stays a
    letter, so "sub" and "7b9" are unchanged. */
std::string prettyAccidentals (const std::string& text);

} // namespace cb

#pragma once

#include "engine/Quality.h"
#include "engine/Scale.h"

#include <string>

namespace cb
{

/** The roman numeral of a chord built from any root and quality, written as
    the library writes its numerals, so it reads back through parseRoman()
    and degreeOffset() to the same root:

    - the degree and its accidental are measured on the major scale whatever
      the scale, as in the library ("bIII", "bVI", "bVII" in minor); a root
      off the major scale takes the letter the key names it by ("bII",
      "bIII", "#IV", "bVI", "bVII"), except a diminished seventh off the
      scale, written as the raised degree below it leads from ("#i°", "#ii°");
    - upper case with a major third, lower case with a minor third; a chord
      without a third (sus) takes the case of the triad on that degree in
      the major scale, or the natural minor for a minor-type scale, as the
      palette writes its sus pads; upper case on a root outside it;
    - "°" for the diminished triad and seventh, "ø" for the half-diminished
      seventh, "+" for the augmented triad; no extension ("V" for V7, "ii"
      for ii9): the quality is in the chord's name.

    The slash bass is not part of the numeral ("V/V" means a secondary
    dominant here). Every result passes isStrictRoman(). UTF-8, like the
    library's numerals. */
std::string numeralFor (int rootOffset, Quality quality, Scale scale);

} // namespace cb

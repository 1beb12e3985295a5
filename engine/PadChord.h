#pragma once

#include "engine/RelChord.h"

#include <string>

namespace cb
{

/** One pad of the chord palette. Neither chord is a slash chord. */
struct PadChord
{
    RelChord chord;        // complexity applied; roman is the pad's numeral text
    std::string category;  // "diatonic", "sus", "borrowed", "secondary" or "colour"
    RelChord base;         // as written, before the complexity level

    bool operator== (const PadChord& other) const
    {
        return chord == other.chord && category == other.category && base == other.base;
    }
};

} // namespace cb

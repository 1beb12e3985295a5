#pragma once

#include "engine/PadChord.h"

#include <cstdint>
#include <string>

namespace cb
{

/** What the pad grid offers. The numbers are stored (saved state), so
    never reorder them. */
enum class PadSource : int32_t
{
    inKey = 0,   // the key's palette
    next = 1,    // the best chords to follow the strip
    colour = 2   // borrowed and secondary chords of the key
};

inline constexpr int numPadSources = 3;

/** One pad as the grid shows it: its chord and, for the pads that are not
    the key's palette, why it is offered ("V/vi", "from minor", "common
    after IV"); empty for the palette. */
struct ShownPad
{
    PadChord pad;
    std::string reason;

    bool operator== (const ShownPad& other) const { return pad == other.pad && reason == other.reason; }
};

} // namespace cb

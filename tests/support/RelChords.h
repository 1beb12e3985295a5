#pragma once

#include "engine/RelChord.h"

namespace testing_support
{
/** A chord relative to the key's tonic, over its own root unless a bass is given. */
inline cb::RelChord chord (int rootOffset, cb::Quality quality, const char* roman, int bassOffset = -1)
{
    cb::RelChord c;
    c.rootOffset = rootOffset;
    c.quality = quality;
    c.bassOffset = bassOffset;
    c.roman = roman;
    return c;
}
} // namespace testing_support

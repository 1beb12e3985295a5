#pragma once

#include "engine/Quality.h"

#include <cstdint>
#include <string>

namespace cb
{

/** A chord written relative to the key: what the library, the strip and the
    saved state store. Copied by value everywhere. */
struct RelChord
{
    int32_t rootOffset = 0;         // semitones from the tonic to the root, 0..11
    Quality quality = Quality::Major;
    int32_t bassOffset = -1;        // -1: no slash bass; else 0..11 above the tonic
    std::string roman;              // numeral as written ("bVII", "V/V"); display and spelling hint only

    bool hasBass() const noexcept { return bassOffset >= 0; }

    bool operator== (const RelChord& other) const
    {
        return rootOffset == other.rootOffset && quality == other.quality
            && bassOffset == other.bassOffset && roman == other.roman;
    }

    bool operator!= (const RelChord& other) const { return ! (*this == other); }
};

} // namespace cb

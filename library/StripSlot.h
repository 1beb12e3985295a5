#pragma once

#include "engine/MelodyNote.h"
#include "engine/RelChord.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cb
{

/** One chord slot of the strip. */
struct StripSlot
{
    RelChord chord;
    double lengthBars = 1.0;                  // 0.5, 1 or 2 bars of four beats
    std::optional<int32_t> inversionOverride; // replaces the global inversion for this slot only
    std::vector<MelodyNote> melody;           // in the order written, not necessarily sorted

    double lengthBeats() const noexcept { return lengthBars * 4.0; }

    bool operator== (const StripSlot& other) const
    {
        return chord == other.chord && lengthBars == other.lengthBars
            && inversionOverride == other.inversionOverride && melody == other.melody;
    }

    bool operator!= (const StripSlot& other) const { return ! (*this == other); }
};

} // namespace cb

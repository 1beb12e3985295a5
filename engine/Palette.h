#pragma once

#include "engine/PadChord.h"
#include "engine/Scale.h"

#include <vector>

namespace cb
{

inline constexpr int paletteSize = 14;

/** The fourteen pads for a scale and complexity level: the seven diatonic
    triads in degree order, then seven extra chords (sus, borrowed,
    secondary, colour); an extra chord already on the palette is replaced by
    the first free fallback. */
std::vector<PadChord> buildPalette (Scale scale, int complexity);

} // namespace cb

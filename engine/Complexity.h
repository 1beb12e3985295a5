#pragma once

#include "engine/RelChord.h"
#include "engine/Scale.h"

namespace cb
{

/** Levels of the complexity control: 0 triads as written, 1 sevenths,
    2 ninths, 3 elevenths / thirteenths. */
inline constexpr int maxComplexity = 3;

/** The chord enriched by stacking diatonic thirds up to the level (values
    above 3 act as 3, 0 or below return the chord unchanged). Only the
    quality of the returned copy may differ from the input. */
RelChord applyComplexity (const RelChord& chord, Scale scale, int level);

} // namespace cb

#pragma once

#include "engine/Quality.h"
#include "engine/Scale.h"

#include <cstddef>

namespace cb
{

/** The triad a scale builds on one of its degrees from its own thirds. */
struct ScaleTriad
{
    int root = 0; // semitones above the tonic
    Quality quality = Quality::Major;
};

/** The triad on the degree (0..6) of the scale: minor or diminished over a
    minor third, augmented over a major third and a raised fifth, else major. */
ScaleTriad scaleTriad (Scale scale, std::size_t degree);

} // namespace cb

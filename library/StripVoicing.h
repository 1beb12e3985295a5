#pragma once

#include "engine/Scale.h"
#include "engine/VoicedSlot.h"
#include "engine/VoicingParams.h"
#include "library/Strip.h"

#include <vector>

namespace cb
{

/** Every slot of the strip as heard: complexity applied, the slot's own
    inversion (if any) in place of the global one, made absolute in the key
    and voiced. One element per slot, in strip order. */
std::vector<VoicedSlot> voiceStrip (const Strip& strip, int key, Scale scale, int complexity,
                                    const VoicingParams& params);

} // namespace cb

#include "library/StripVoicing.h"

#include "engine/Voicing.h"

namespace cb
{

std::vector<VoicedSlot> voiceStrip (const Strip& strip, int key, Scale scale, int complexity,
                                    const VoicingParams& params)
{
    std::vector<VoicedSlot> voiced;
    voiced.reserve (strip.slots.size());

    for (const auto& slot : strip.slots)
    {
        auto slotParams = params;
        if (slot.inversionOverride.has_value())
            slotParams.inversion = *slot.inversionOverride;

        voiced.push_back ({ voiceInKey (slot.chord, key, scale, complexity, slotParams), slot.lengthBeats() });
    }
    return voiced;
}

} // namespace cb

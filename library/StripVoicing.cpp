#include "library/StripVoicing.h"

#include "engine/Complexity.h"
#include "engine/Naming.h"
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

std::string heardChordName (const RelChord& chord, int key, Scale scale, int complexity)
{
    // applyComplexity takes levels above 3 as 3 and below 0 as 0.
    return chordNameInKey (applyComplexity (chord, scale, complexity), key, scale);
}

} // namespace cb

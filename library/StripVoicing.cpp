/*
 * Turns a strip's relative chords into timed notes and a single chord into its name. Both paths
 * apply the complexity level first, so name and sound come from the same altered chord. The strip
 * is voiced as one sequence, not slot by slot.
 */
#include "library/StripVoicing.h"

#include "engine/Complexity.h"
#include "engine/Naming.h"
#include "engine/VoiceLeading.h"

namespace cb
{

std::vector<VoicedSlot> voiceStrip (const Strip& strip, int key, Scale scale, int complexity,
                                    const VoicingParams& params)
{
    std::vector<Chord> chords;
    std::vector<std::optional<int32_t>> overrides;
    chords.reserve (strip.slots.size());
    overrides.reserve (strip.slots.size());
    // An override is pushed even when it is empty, so chords and overrides stay matched index for
    // index.
    for (const auto& slot : strip.slots)
    {
        chords.push_back (absoluteChord (applyComplexity (slot.chord, scale, complexity), key));
        overrides.push_back (slot.inversionOverride);
    }

    const auto placed = voiceChordSequence (chords, overrides, params);

    std::vector<VoicedSlot> voiced;
    voiced.reserve (placed.size());
    for (size_t i = 0; i < placed.size(); ++i)
        voiced.push_back ({ placed[i].notes, strip.slots[i].lengthBeats() });
    return voiced;
}

std::string heardChordName (const RelChord& chord, int key, Scale scale, int complexity)
{
    // applyComplexity takes levels above 3 as 3 and below 0 as 0.
    return chordNameInKey (applyComplexity (chord, scale, complexity), key, scale);
}

} // namespace cb

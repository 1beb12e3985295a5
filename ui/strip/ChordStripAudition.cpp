// The strip's sounds outside playback: a held card sounds its chord as the
// strip plays it, and a chord editor choice sounds briefly.

#include "ui/strip/ChordStrip.h"

#include "engine/EventAssembly.h"
#include "library/StripVoicing.h"
#include "plugin/VantorChordsProcessor.h"

std::vector<int> ChordStrip::heardNotes (int index) const
{
    if (index < 0 || index >= slotCount())
        return {};

    // The whole strip is voiced: voice leading and the slot's own inversion
    // depend on it, and the card must sound as it plays.
    const auto p = processor.paramValues();
    const auto voiced = cb::voiceStrip (processor.strip, p.root, static_cast<cb::Scale> (p.scale), p.complexity,
                                        cb::voicingFor (p));
    return voiced[(size_t) index].notes;
}

void ChordStrip::startCardAudition (int index)
{
    if (! validIndex (index) || index >= slotCount())
        return;

    // Sounds over a playing strip too, as the pads do.
    auditionIndex = index;
    auditionTimer = 0.0f;
    processor.engine.audition (heardNotes (index));
}

void ChordStrip::stopCardAudition()
{
    if (auditionIndex < 0)
        return;
    auditionIndex = -1;
    processor.engine.releaseAudition();
}

void ChordStrip::tickChoiceSound (float dt)
{
    if (auditionTimer <= 0.0f)
        return;

    auditionTimer -= dt;
    if (auditionTimer <= 0.0f && auditionIndex < 0)
        processor.engine.releaseAudition();
}

#include "engine/KeyChords.h"

#include "engine/EventAssembly.h"
#include "engine/Palette.h"
#include "engine/Voicing.h"
#include "library/StripVoicing.h"

#include <algorithm>

namespace cb
{

namespace
{
KeyChords::Chord chordOf (const std::vector<int>& notes)
{
    KeyChords::Chord chord;
    for (const auto note : notes)
        if (chord.count < KeyChords::maxNotes && note >= 0 && note <= 127)
            chord.notes[(size_t) chord.count++] = (uint8_t) note;
    return chord;
}
} // namespace

KeyChords keyChordsFor (const ParamValues& values, const Strip& strip)
{
    std::vector<ShownPad> palette;
    for (auto& pad : buildPalette (static_cast<Scale> (values.scale), values.complexity))
        palette.push_back ({ std::move (pad), {} });
    return keyChordsFor (values, strip, palette);
}

KeyChords keyChordsFor (const ParamValues& values, const Strip& strip, const std::vector<ShownPad>& pads)
{
    KeyChords table;
    const auto scale = static_cast<Scale> (values.scale);

    // A pad sounds with the global voicing: a slot's override is not a pad's.
    const auto padCount = std::min ((int) pads.size(), KeyChords::maxPads);
    for (int i = 0; i < padCount; ++i)
        table.pads[(size_t) i] = chordOf (voiceChord (absoluteChord (pads[(size_t) i].pad.chord, values.root),
                                                      voicingFor (values)));

    const auto voiced = voiceStrip (strip, values.root, scale, values.complexity, voicingFor (values));
    table.slotCount = std::min ((int) voiced.size(), KeyChords::maxSlots);
    for (int i = 0; i < table.slotCount; ++i)
        table.slots[(size_t) i] = chordOf (voiced[(size_t) i].notes);

    return table;
}

} // namespace cb

/*
 * Voices the chords of the pads and of the strip's slots ahead of time into fixed-size tables.
 * Pads are voiced one at a time, whereas the slots are taken from voicing the whole strip. When
 * the mode is not 0, each chord is also run through the pattern generator and stored as note-on
 * and note-off steps. The pad patterns are made from the pad notes already in the table, so the
 * chords must be filled in before the patterns.
 */
#include "engine/KeyChords.h"

#include "engine/EventAssembly.h"
#include "engine/Palette.h"
#include "engine/PatternGenerator.h"
#include "engine/Scale.h"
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
    // Notes outside 0 to 127 are dropped without using up a place, and valid notes beyond maxNotes
    // are dropped too, so count cannot pass the end of the array.
    for (const auto note : notes)
        if (chord.count < KeyChords::maxNotes && note >= 0 && note <= 127)
            chord.notes[(size_t) chord.count++] = (uint8_t) note;
    return chord;
}

/** One repetition of a chord through the style, as the strip would play a
    slot of that chord and length on its own. */
KeyChords::Pattern patternOf (const VoicedSlot& slot, const ParamValues& values)
{
    KeyChords::Pattern pattern;
    pattern.length = slot.lengthBeats > 0.0 ? slot.lengthBeats : 4.0;
    const auto notes = generateEvents ({ slot }, styleFor (values, values.seed));
    const auto marks = bassMarks (notes, { slot });
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& n = notes[i];
        // A note is cut at the end of the repetition: in a pattern of 4 beats, one starting at 3.5
        // and lasting 1 ends at 4.0. One starting at or after the end is skipped, so a stored
        // note-on always has its note-off within the pattern.
        const auto end = std::min (pattern.length, n.start + n.length);
        if (n.pitch < 0 || n.pitch > 127 || ! (n.start < end))
            continue;
        // A MIDI note-on with velocity 0 means note-off, so the lower limit is 1.
        const auto velocity = (uint8_t) std::clamp (n.velocity, 1, 127);
        pattern.steps.push_back ({ n.start, (uint8_t) n.pitch, velocity, false, marks[i] != 0 });
        pattern.steps.push_back ({ end, (uint8_t) n.pitch, 0, true, marks[i] != 0 });
    }
    // Off before on at equal beats lets a repeated pitch sound again; in the other order the old
    // note's off would end the new note.
    std::stable_sort (pattern.steps.begin(), pattern.steps.end(),
                      [] (const KeyChords::Pattern::Step& a, const KeyChords::Pattern::Step& b)
                      { return a.beat != b.beat ? a.beat < b.beat : (a.off && ! b.off); });
    return pattern;
}
} // namespace

int nearestInScale (int note, uint16_t scaleMask) noexcept
{
    if ((scaleMask & 0xfff) == 0)
        return note;
    const auto inScale = [scaleMask] (int n) { return n >= 0 && n <= 127 && ((scaleMask >> (n % 12)) & 1) != 0; };
    // The lower note is tried first, so in C major 61 goes to 60 and not to 62.
    for (int distance = 0; distance < 12; ++distance)
    {
        if (inScale (note - distance))
            return note - distance;
        if (inScale (note + distance))
            return note + distance;
    }
    return note;
}

namespace
{
uint16_t scaleMaskOf (int root, Scale scale)
{
    uint16_t mask = 0;
    // Adding 12 before the last remainder keeps the shift within 0 to 11 even for a negative root.
    for (const auto interval : scaleIntervals (scale))
        mask = (uint16_t) (mask | (1u << (unsigned) (((root + interval) % 12 + 12) % 12)));
    return mask;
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

    table.scaleMask = scaleMaskOf (values.root, scale);
    if (values.mode != 0) // Rhythm or Arp: a pattern to loop
    {
        for (int i = 0; i < padCount; ++i)
        {
            VoicedSlot pad;
            for (int k = 0; k < table.pads[(size_t) i].count; ++k)
                pad.notes.push_back (table.pads[(size_t) i].notes[(size_t) k]);
            pad.lengthBeats = 4.0;
            table.padPatterns[(size_t) i] = patternOf (pad, values);
        }
        for (int i = 0; i < table.slotCount; ++i)
            table.slotPatterns[(size_t) i] = patternOf (voiced[(size_t) i], values);
    }

    return table;
}

} // namespace cb

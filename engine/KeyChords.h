#pragma once

#include "engine/ParamValues.h"
#include "engine/ShownPad.h"
#include "library/Strip.h"

#include <array>
#include <cstdint>
#include <vector>

namespace cb
{

/** The chords that keys play, voiced in advance so that the audio thread
    only copies notes: each pad as a mouse press on it sounds, and each strip
    slot as the strip's playback sounds it (its length aside), held or
    through the style. Immutable once built, so the audio thread reads it
    without allocating. */
struct KeyChords
{
    static constexpr int maxNotes = 16;
    static constexpr int maxPads = 14;
    static constexpr int maxSlots = 16;

    struct Chord
    {
        std::array<uint8_t, maxNotes> notes {};
        int32_t count = 0;
    };

    /** A chord played through the style, one repetition of it: note-ons
        and note-offs in beats from its start, in time order (note-offs
        first at equal beats). Keys in Style mode loop it on the beat grid. */
    struct Pattern
    {
        struct Step
        {
            double beat = 0.0;
            uint8_t pitch = 0;
            uint8_t velocity = 0; // 1..127 for note-ons
            bool off = false;
            bool bass = false; // the chord's lowest note
        };

        std::vector<Step> steps;
        double length = 4.0; // beats, above 0
    };

    std::array<Chord, maxPads> pads {};
    std::array<Chord, maxSlots> slots {};
    int32_t slotCount = 0;

    /** The pads (one bar each) and the slots (their own lengths) through
        the style; empty while the style holds its chords (mode Chords),
        when Style keys hold their chord as Chord keys do. */
    std::array<Pattern, maxPads> padPatterns {};
    std::array<Pattern, maxSlots> slotPatterns {};

    /** The current key's scale: bit n for pitch class n. */
    uint16_t scaleMask = 0;

    /** Counts the tables a processor built, so the audio thread sees a new one. */
    uint32_t build = 0;
};

/** The nearest note of the scale (scaleMask, bit n for pitch class n) to a
    note, a tie going down; the note itself when the mask is empty. */
int nearestInScale (int note, uint16_t scaleMask) noexcept;

/** The key chords for a parameter snapshot and strip, with the key's
    palette on the pads. Message thread; allocates. */
KeyChords keyChordsFor (const ParamValues& values, const Strip& strip);

/** The same with the pads the grid shows (at most maxPads of them). */
KeyChords keyChordsFor (const ParamValues& values, const Strip& strip, const std::vector<ShownPad>& pads);

} // namespace cb

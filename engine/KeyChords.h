#pragma once

#include "engine/ParamValues.h"
#include "engine/ShownPad.h"
#include "library/Strip.h"

#include <array>
#include <cstdint>

namespace cb
{

/** The chords that keys play, voiced in advance so that the audio thread
    only copies notes: each pad as a mouse press on it sounds, and each strip
    slot as the strip's playback sounds it (its length aside). Fixed-size, so
    the audio thread can read it without allocating. */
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

    std::array<Chord, maxPads> pads {};
    std::array<Chord, maxSlots> slots {};
    int32_t slotCount = 0;
};

/** The key chords for a parameter snapshot and strip, with the key's
    palette on the pads. Message thread; allocates. */
KeyChords keyChordsFor (const ParamValues& values, const Strip& strip);

/** The same with the pads the grid shows (at most maxPads of them). */
KeyChords keyChordsFor (const ParamValues& values, const Strip& strip, const std::vector<ShownPad>& pads);

} // namespace cb

#pragma once

#include "engine/PitchClass.h"
#include "engine/Quality.h"
#include "engine/RelChord.h"

#include <cstdint>

namespace cb
{

/** An absolute chord: what naming and voicing work on. */
struct Chord
{
    int32_t root = 0;               // pitch class 0..11
    Quality quality = Quality::Major;
    int32_t bass = -1;              // pitch class 0..11, or -1 for none

    bool hasBass() const noexcept { return bass >= 0; }

    bool operator== (const Chord& other) const
    {
        return root == other.root && quality == other.quality && bass == other.bass;
    }

    bool operator!= (const Chord& other) const { return ! (*this == other); }
};

/** The chord made absolute in the key whose tonic is the pitch class key. */
inline Chord absoluteChord (const RelChord& rel, int key) noexcept
{
    Chord c;
    c.root = mod12 (mod12 (key) + mod12 (rel.rootOffset));
    c.quality = rel.quality;
    c.bass = rel.bassOffset < 0 ? -1 : mod12 (mod12 (key) + mod12 (rel.bassOffset));
    return c;
}

} // namespace cb

#include "engine/StyleControl.h"

#include <cmath>

namespace cb
{

namespace
{
    enum Mode
    {
        heldChords = 0,
        rhythm = 1,
        arpeggio = 2
    };

    // Cascade, Pendulum, Broken Thirds and Octave Leap step through their
    // notes at the rate; Gallop, Syncopated 16ths and Strum keep their own
    // timing.
    bool isStepArp (int arp) noexcept { return arp >= 0 && arp <= 3; }

    bool isKnownArp (int arp) noexcept { return arp >= 0 && arp <= 6; }

    constexpr int octaveLeap = 3;
    constexpr int strum = 6;

    // Only the straight eighth and sixteenth rates swing.
    bool isSwungRate (int rate) noexcept { return rate == 1 || rate == 3; }

    bool plays (const ParamValues& v) noexcept
    {
        return v.mode == heldChords || v.mode == rhythm || (v.mode == arpeggio && isKnownArp (v.arp));
    }
}

bool controlHasEffect (const ParamValues& v, StyleControl control)
{
    const bool arp = v.mode == arpeggio;

    switch (control)
    {
        case StyleControl::Rhythm:   return v.mode == rhythm;
        case StyleControl::Arp:      return arp;
        case StyleControl::Rate:     return arp && isStepArp (v.arp);
        case StyleControl::Gate:     return v.mode == rhythm || (arp && isKnownArp (v.arp) && v.arp != strum);
        case StyleControl::Swing:    return v.mode == rhythm || (arp && isStepArp (v.arp) && isSwungRate (v.rate));
        case StyleControl::Octaves:  return arp && isKnownArp (v.arp) && v.arp != octaveLeap && v.arp != strum;
        case StyleControl::Humanize: return plays (v);
        case StyleControl::Seed:     return plays (v) && std::isfinite (v.humanize) && v.humanize > 0.0f;
    }
    return false;
}

} // namespace cb

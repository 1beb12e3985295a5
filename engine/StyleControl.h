#pragma once

#include "engine/ParamValues.h"

namespace cb
{

/** The pattern settings a user can change, one per control of the style
    panel; Seed is what RE-ROLL changes. */
enum class StyleControl
{
    Rhythm,
    Arp,
    Rate,
    Gate,
    Swing,
    Octaves,
    Humanize,
    Seed
};

/** Whether some other value of the control would change the notes played
    with these settings (mode, patterns, rate and humanize decide). It
    mirrors what the pattern generator reads in each mode and pattern:
    - Rhythm only in rhythm mode, Arp and Octaves only in arpeggio mode,
      and Octaves not for Octave Leap or Strum, which use the chord itself;
    - Rate only for the step arpeggios (Cascade .. Octave Leap);
    - Gate in rhythm mode and in every arpeggio but Strum;
    - Swing in rhythm mode, and for the step arpeggios only at the straight
      rates 1/8 and 1/16;
    - Humanize in every mode that plays; Seed only while Humanize is on. */
bool controlHasEffect (const ParamValues& values, StyleControl control);

} // namespace cb

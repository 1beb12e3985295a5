#pragma once

#include "engine/MelodyNote.h"
#include "ui/anim/Anim.h"
#include "ui/anim/FadeText.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The visual record of one card; its animated values follow the card
    when it moves within the strip. */
struct CardRecord
{
    FadeText name;
    double lengthBars = 1.0;
    FadeText inversionText;
    FadeText lengthText;
    std::vector<cb::MelodyNote> melody;
    bool placed = false; // the first layout snaps instead of animating
    cb::Anim x, w;
    cb::Anim selected, hover, playing, appear, lift, wide;
    cb::Anim replacing;    // a pad over the card's middle will replace its chord
    cb::Anim keyShown;     // the key label's fade
    juce::String keyText;  // the label shown, kept while it fades out
};

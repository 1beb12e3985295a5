#pragma once

#include "ui/strip/CardLayout.h"
#include "ui/strip/CardRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws one chord card of the strip from its record, at the rectangles
    its layout gives: the body with its hover, playing, selected and lifted
    states, the chord name, the length pill, the top line or inversion label,
    the key label, the × badge and the mark of a pad about to replace it. */
namespace CardPainter
{
/** What the card's look depends on beyond its own record. */
struct Context
{
    bool topline = true;           // the top-line parameter: melodies show
    juce::String replaceName;      // the chord name of a pad hovering to replace the card
    bool pointerInside = false;    // where the pointer is, for the × badge's brightening
    juce::Point<float> pointer;
};

void paint (juce::Graphics& g, const CardRecord& card, const CardLayout::CardRects& rects, const Context& context);
} // namespace CardPainter

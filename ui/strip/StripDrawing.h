#pragma once

#include "ui/anim/FadeText.h"
#include "ui/widgets/ChordNameFit.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing helpers shared by the chord strip and its cards. */
namespace StripDrawing
{
/** Below this an animated amount counts as gone. */
constexpr float settled = 0.001f;

/** The accent colour at an opacity, clamped to 0..1. */
juce::Colour accentAt (float alpha);

/** A 1-px rounded outline centred on the rectangle's edge, filled as a ring:
    the same pixels as stroking it, at a fraction of the cost. */
void drawOutline (juce::Graphics& g, juce::Rectangle<float> r, float corner);

/** The small capitals of the length pill and the inversion label. */
const juce::Font& smallCapsFont();

/** A chord name as a card draws it in a name box this wide: smaller,
    tighter or in its short form, never cut. */
ChordNameFit::Fit fitCardName (const juce::String& name, float boxWidth);

/** Draws the previous and current text of a cross-fade, each with its own
    weight; empty or fully faded texts are skipped. */
template <typename DrawOne>
void drawCrossFade (const FadeText& text, DrawOne&& drawOne)
{
    drawFadeLines (text, 2.0f, [&] (const juce::String& s, float weight, float shift) { drawOne (s, weight * weight, shift); });
}
} // namespace StripDrawing

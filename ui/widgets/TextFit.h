#pragma once

#include <juce_graphics/juce_graphics.h>

/** Narrowing a font just enough for one line of text to fit a width. */
namespace TextFit
{
/** Whether the text in the font is no wider than the width. */
bool fits (const juce::Font& font, const juce::String& text, float width);

/** The font with less letter spacing, just enough for the text to fit the
    width but never below lowestKerning (a fraction of the height); spacing
    that is already tighter stays. Unchanged when the text fits, is empty or
    the width is not positive. */
juce::Font tightened (juce::Font font, const juce::String& text, float width, float lowestKerning);

/** The font with narrower glyphs, just enough for the text to fit the width
    but never below lowestScale of the horizontal scale. Unchanged when the
    text fits, is empty or the width is not positive. */
juce::Font squeezed (juce::Font font, const juce::String& text, float width, float lowestScale);
} // namespace TextFit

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

/** A line of text fitted the way chord names are, without their short
    form: at a smaller size down to lowestHeight (or the font's own height
    when that is smaller), then with less spacing down to lowestKerning, then
    squeezed down to lowestScale. The first font that fits; when even the
    squeezed one is too wide, that one. */
juce::Font fitted (const juce::Font& font, const juce::String& text, float width, float lowestHeight,
                   float lowestKerning, float lowestScale);

/** The text with characters taken out of its middle, replaced by "…", just
    enough for it to fit the width in the font: its start and its end (a
    count, a closing quote) stay. Unchanged when it fits; just "…" when not
    even one character of each end fits. */
juce::String elidedInTheMiddle (const juce::Font& font, const juce::String& text, float width);
} // namespace TextFit

#include "ui/widgets/TextFit.h"

namespace
{
constexpr float slack = 0.01f; // px: rounding in the width sums, never a visible overlap
} // namespace

namespace TextFit
{
bool fits (const juce::Font& font, const juce::String& text, float width)
{
    return font.getStringWidthFloat (text) <= width + slack;
}

juce::Font tightened (juce::Font font, const juce::String& text, float width, float lowestKerning)
{
    const auto characters = (float) text.length();
    if (characters <= 0.0f || width <= 0.0f || fits (font, text, width))
        return font;

    // Kerning is added after every character, in units of the height.
    const auto excess = font.getStringWidthFloat (text) - width;
    const auto kerning = font.getExtraKerningFactor();
    const auto needed = kerning - excess / (font.getHeight() * font.getHorizontalScale() * characters);
    font.setExtraKerningFactor (juce::jmin (kerning, juce::jmax (lowestKerning, needed)));
    return font;
}

juce::Font squeezed (juce::Font font, const juce::String& text, float width, float lowestScale)
{
    if (text.isEmpty() || width <= 0.0f || fits (font, text, width))
        return font;

    const auto scale = font.getHorizontalScale();
    font.setHorizontalScale (juce::jmax (lowestScale, scale * width / font.getStringWidthFloat (text)));
    return font;
}

juce::Font fitted (const juce::Font& font, const juce::String& text, float width, float lowestHeight,
                   float lowestKerning, float lowestScale)
{
    if (text.isEmpty() || width <= 0.0f || fits (font, text, width))
        return font;

    // Widths grow in proportion to the height, spacing included: one division finds the size.
    const auto lowest = juce::jmin (font.getHeight(), lowestHeight);
    const auto smaller = font.withHeight (juce::jmax (lowest, font.getHeight() * width / font.getStringWidthFloat (text)));
    if (fits (smaller, text, width))
        return smaller;

    const auto tighter = tightened (smaller, text, width, lowestKerning);
    if (fits (tighter, text, width))
        return tighter;
    return squeezed (tighter, text, width, lowestScale);
}

juce::String elidedInTheMiddle (const juce::Font& font, const juce::String& text, float width)
{
    if (fits (font, text, width))
        return text;

    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    // Keep as many characters as fit, a little more of the start than of the end.
    for (auto kept = text.length() - 1; kept >= 2; --kept)
    {
        const auto tail = kept / 2;
        const auto candidate = text.substring (0, kept - tail).trimEnd() + ellipsis + text.substring (text.length() - tail).trimStart();
        if (fits (font, candidate, width))
            return candidate;
    }
    return ellipsis;
}
} // namespace TextFit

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
} // namespace TextFit

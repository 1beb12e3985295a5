/*
 * Draws a text as a rounded box on a transparent image, for use as a drag picture. The text's
 * measured width, capped, sets the image's width, and both the fitting and the drawing start from
 * it, so what fit returns is what image paints.
 */
#include "ui/strip/DragLabel.h"

#include "ui/theme/Theme.h"

namespace
{
const juce::Font& labelFont()
{
    static const auto font = Theme::uiFont (10.5f, "Semibold", 0.14f);
    return font;
}

// The image's width: the label's, up to 384 px, and its margins.
float labelWidth (const juce::String& label)
{
    // A 100 px label gives a 136 px image; a 500 px one is capped to 420 and must be shortened by
    // fit.
    return (float) (juce::jmin (juce::roundToInt (labelFont().getStringWidthFloat (label)), 384) + 36);
}
} // namespace

namespace DragLabel
{

const juce::String separator (juce::CharPointer_UTF8 (" \xe2\x80\x93 "));

ChordNameFit::Fit fit (const juce::String& label)
{
    // The 24 matches the text box in image, which starts at 13 and ends 11 before the right edge;
    // change both together.
    return ChordNameFit::fitLine (label, separator, labelFont(), juce::jmax (labelWidth (label) - 24.0f, 0.0f));
}

juce::ScaledImage image (const juce::String& label, float pixelScale, float relativeScale)
{
    const auto w = labelWidth (label);
    constexpr float h = 30.0f;

    juce::Image picture (juce::Image::ARGB, juce::roundToInt (w * pixelScale), juce::roundToInt (h * pixelScale), true);
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    const juce::Rectangle<float> box (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), 28.0f);
    g.setColour (Theme::surface2.withAlpha ((juce::uint8) 0xf0));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (Theme::accent);
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
    ChordNameFit::draw (g, fit (label), { 13.0f, 1.0f, juce::jmax (w - 24.0f, 0.0f), 28.0f }, juce::Justification::centred);
    return juce::ScaledImage (picture, (double) (pixelScale / relativeScale));
}

} // namespace DragLabel

/*
 * Supplies the fonts, accidental signs and card shapes that the editor's views paint with;
 * typefaces come from EmbeddedTypeface, and drawPanel is a drawCard with a title set in uiFont.
 */
#include "ui/theme/Theme.h"

#include "engine/Accidentals.h"
#include "ui/theme/EmbeddedTypeface.h"

namespace Theme
{
juce::String uiFamily()
{
    return EmbeddedTypeface::familyName;
}

juce::String uiStyle (const juce::String& style)
{
    return EmbeddedTypeface::forStyle (style)->getStyle();
}

juce::Font uiFont (float height, const juce::String& style, float kerning)
{
    return juce::Font (EmbeddedTypeface::forStyle (style)).withHeight (height).withExtraKerningFactor (kerning);
}

juce::String pretty (const juce::String& s)
{
    // The text crosses to the engine and back as UTF-8; a plain char constructor would misread the
    // multi-byte sharp and flat signs.
    return juce::String::fromUTF8 (cb::prettyAccidentals (s.toStdString()).c_str());
}

void drawCard (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour outline)
{
    g.setColour (surface);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (r, 8.0f, 1.0f);
}

void drawPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title)
{
    // Half a pixel in on each side, the 1-px outline covers whole pixels: a 100 px width strokes
    // from 0.5 to 99.5. Tiny bounds stop at zero size.
    const juce::Rectangle<float> r (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                    juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                    juce::jmax (0.0f, bounds.getHeight() - 1.0f));
    drawCard (g, r, line);

    if (title.isEmpty())
        return;
    g.setColour (dim);
    g.setFont (uiFont (10.5f, "Semibold", 0.14f));
    g.drawText (title, juce::Rectangle<float> (r.getX() + 16.0f, r.getY(), juce::jmax (0.0f, r.getWidth() - 32.0f), 36.0f),
                juce::Justification::centredLeft, false);
}
} // namespace Theme

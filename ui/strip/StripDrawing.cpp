/*
 * Shared drawing helpers; the fonts are built on first use and kept, so repeated painting does not
 * make them again.
 */
#include "ui/strip/StripDrawing.h"

#include "ui/theme/Theme.h"

namespace StripDrawing
{

juce::Colour accentAt (float alpha)
{
    return Theme::accent.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

void drawOutline (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    juce::Path ring;
    // Even-odd filling keeps the inner shape hollow, where non-zero winding would fill it. A
    // rectangle 1 pixel or less across gets no inner shape and is filled solid.
    ring.setUsingNonZeroWinding (false);
    ring.addRoundedRectangle (r.expanded (0.5f), corner + 0.5f);
    if (r.getWidth() > 1.0f && r.getHeight() > 1.0f)
        ring.addRoundedRectangle (r.reduced (0.5f), juce::jmax (0.0f, corner - 0.5f));
    g.fillPath (ring);
}

const juce::Font& smallCapsFont()
{
    static const auto font = Theme::uiFont (9.5f, "Semibold", 0.08f);
    return font;
}

ChordNameFit::Fit fitCardName (const juce::String& name, float boxWidth)
{
    static const auto nameFont = Theme::uiFont (13.5f, "Semibold", 0.0f);
    return ChordNameFit::fitName (name, nameFont, boxWidth);
}

} // namespace StripDrawing

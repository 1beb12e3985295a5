#include "ui/theme/Theme.h"
#include "ui/library/LibraryDrawer.h"
#include "ui/widgets/ChordNameFit.h"
#include "ui/widgets/TextFit.h"

#include <algorithm>

namespace
{
/** One line drawn whole in its area: fitted as chord names are (smaller,
    tighter, squeezed) and, when even that is too wide, with its middle
    taken out, never cut at an edge. */
void drawFitted (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
                 juce::Justification justification)
{
    const auto width = juce::jmax (0.0f, area.getWidth() - 1.0f); // a pixel for the glyphs' rounding
    const auto fitted = TextFit::fitted (font, text, width, ChordNameFit::minimumHeight, ChordNameFit::tightestKerning,
                                         ChordNameFit::narrowestScale);
    g.setFont (fitted);
    g.drawText (TextFit::elidedInTheMiddle (fitted, text, width), area, justification, false);
}

/** A cross-fading line, each of its texts drawn whole. */
void drawFittedFadeText (juce::Graphics& g, const FadeText& text, const juce::Font& font, juce::Rectangle<float> area,
                         juce::Justification justification, juce::Colour colour)
{
    drawFadeLines (text, 3.0f,
                   [&] (const juce::String& s, float weight, float shift)
                   {
                       g.setColour (colour.withMultipliedAlpha (weight * weight));
                       drawFitted (g, s, font, area.translated (0.0f, shift), justification);
                   });
}
} // namespace

LibraryDrawer::Panel::Panel (LibraryDrawer& owner) : drawer (owner)
{
}

void LibraryDrawer::Panel::paint (juce::Graphics& g)
{
    const auto pw = (float) getWidth();
    const auto ph = (float) getHeight();
    const juce::Rectangle<float> card (0.5f, 0.5f, juce::jmax (pw - 1.0f, 0.0f), juce::jmax (ph - 1.0f, 0.0f));

    // Opaque: the blurred editor shows around the panel, never through it,
    // where a lit control (TOP LINE) would glow under the list.
    g.setColour (Theme::surface);
    g.fillRoundedRectangle (card, 8.0f);
    g.setColour (Theme::line);
    g.drawRoundedRectangle (card, 8.0f, 1.0f);

    // The divider between the filters and the list.
    g.fillRect (juce::Rectangle<float> ((float) drawer.genreList.getRight() + 16.0f - 0.5f, 16.0f,
                                        1.0f, card.getHeight() - 32.0f));

    // The count line has the room right of SAVE and EXPORT: under them its
    // start was hidden.
    const auto search = drawer.searchBox.getBounds();
    const auto list = drawer.listBox.getBounds();
    const auto countLeft = (float) std::max ({ search.getRight(), drawer.saveButton.getRight(), drawer.exportButton.getRight(),
                                               drawer.importFlow.button.getRight() }) + 12.0f;
    const juce::Rectangle<float> countArea (countLeft, (float) search.getY(),
                                            juce::jmax (0.0f, (float) list.getRight() - 6.0f - countLeft), (float) search.getHeight());
    drawFittedFadeText (g, drawer.countLine, Theme::uiFont (12.0f, "Regular", 0.02f), countArea,
                        juce::Justification::centredRight, Theme::dim);

    // A damaged file kept aside, or a save or export that failed.
    if (drawer.statusLine.isShown())
    {
        g.setColour (juce::Colour (0xffe0705a));
        drawFitted (g, drawer.statusLine.text(), Theme::uiFont (11.5f, "Regular", 0.0f),
                    juce::Rectangle<float> ((float) list.getX() + 2.0f, (float) list.getBottom() + 4.0f,
                                            (float) list.getWidth() - 4.0f, (float) LibraryStatusLine::height - 4.0f),
                    juce::Justification::centredLeft);
    }

    const auto empty = drawer.emptyAmount.value;
    if (empty > 0.001f)
    {
        g.setColour (Theme::dim.withMultipliedAlpha (empty));
        g.setFont (Theme::uiFont (13.0f, "Regular", 0.0f));
        g.drawText ("No progressions match",
                    juce::Rectangle<float> ((float) list.getX(), (float) list.getY() + 6.0f * (1.0f - empty),
                                            (float) list.getWidth(), 90.0f),
                    juce::Justification::centred, false);
    }
}

void LibraryDrawer::Panel::alphaChanged()
{
    // While the drawer fades, the panel is drawn from its buffered image with
    // the alpha; only what is under it changes.
    if (auto* parent = getParentComponent())
        parent->repaint (getBoundsInParent());
}

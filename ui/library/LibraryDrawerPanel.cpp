#include "ui/theme/Theme.h"
#include "ui/library/LibraryDrawer.h"

LibraryDrawer::Panel::Panel (LibraryDrawer& owner) : drawer (owner)
{
}

void LibraryDrawer::Panel::paint (juce::Graphics& g)
{
    const auto pw = (float) getWidth();
    const auto ph = (float) getHeight();
    const juce::Rectangle<float> card (0.5f, 0.5f, juce::jmax (pw - 1.0f, 0.0f), juce::jmax (ph - 1.0f, 0.0f));

    g.setColour (Theme::surface.withAlpha ((juce::uint8) 0xF7));
    g.fillRoundedRectangle (card, 8.0f);
    g.setColour (Theme::line);
    g.drawRoundedRectangle (card, 8.0f, 1.0f);

    // The divider between the filters and the list.
    g.fillRect (juce::Rectangle<float> ((float) drawer.genreList.getRight() + 16.0f - 0.5f, 16.0f,
                                        1.0f, card.getHeight() - 32.0f));

    const auto search = drawer.searchBox.getBounds();
    const auto list = drawer.listBox.getBounds();
    const auto countLeft = (float) juce::jmax (search.getRight(), drawer.importButton.getRight()) + 12.0f;
    const juce::Rectangle<float> countArea (countLeft, (float) search.getY(),
                                            juce::jmax (0.0f, (float) list.getRight() - 6.0f - countLeft), (float) search.getHeight());
    g.setFont (Theme::uiFont (12.0f, "Regular", 0.02f));
    drawFadeText (g, drawer.countLine, countArea, juce::Justification::centredRight, Theme::dim);

    // A damaged file kept aside, or a save or export that failed.
    if (drawer.status.isNotEmpty())
    {
        g.setColour (juce::Colour (0xffe0705a));
        g.setFont (Theme::uiFont (11.5f, "Regular", 0.0f));
        g.drawText (drawer.status, juce::Rectangle<float> ((float) list.getX() + 2.0f, (float) list.getBottom() + 4.0f,
                                                           (float) list.getWidth() - 4.0f, (float) LibraryDrawer::statusHeight - 4.0f),
                    juce::Justification::centredLeft, true);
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

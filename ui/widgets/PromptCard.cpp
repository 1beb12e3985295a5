/*
 * Places a prompt's card, paints it and turns presses beside it into cancel(), all from the one
 * rectangle that cardBounds() works out.
 */
#include "ui/widgets/PromptCard.h"

#include "ui/theme/Theme.h"

PromptCard::PromptCard (int cardWidth, int cardHeight) : width (cardWidth), height (cardHeight) {}

juce::Rectangle<int> PromptCard::cardBounds() const
{
    // The smaller of wanted and available size wins: a card 300 wide in a prompt 240 wide becomes
    // 240 wide.
    return getLocalBounds().withSizeKeepingCentre (juce::jmin (width, getWidth()), juce::jmin (height, getHeight()));
}

void PromptCard::mouseDown (const juce::MouseEvent& e)
{
    if (! cardBounds().contains (e.getPosition()))
        cancel();
}

void PromptCard::paintCard (juce::Graphics& g, const juce::String& title) const
{
    g.fillAll (Theme::bg.withAlpha (0.5f));
    Theme::drawCard (g, cardBounds().toFloat().reduced (0.5f), Theme::line.brighter (0.3f));

    g.setColour (Theme::text);
    g.setFont (Theme::uiFont (12.0f, "Semibold", 0.12f));
    g.drawText (title.toUpperCase(), cardBounds().reduced (padding).withHeight (16).toFloat(), juce::Justification::centredLeft,
                true);
}

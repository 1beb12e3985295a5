#include "ui/widgets/PromptCard.h"

#include "ui/theme/Theme.h"

namespace PromptCard
{
juce::Rectangle<int> bounds (juce::Rectangle<int> area, int width, int height)
{
    return area.withSizeKeepingCentre (juce::jmin (width, area.getWidth()), juce::jmin (height, area.getHeight()));
}

void paint (juce::Graphics& g, juce::Rectangle<int> card, const juce::String& title)
{
    g.fillAll (Theme::bg.withAlpha (0.5f));

    const auto outline = card.toFloat().reduced (0.5f);
    g.setColour (Theme::surface);
    g.fillRoundedRectangle (outline, 8.0f);
    g.setColour (Theme::line.brighter (0.3f));
    g.drawRoundedRectangle (outline, 8.0f, 1.0f);

    g.setColour (Theme::text);
    g.setFont (Theme::uiFont (12.0f, "Semibold", 0.12f));
    g.drawText (title.toUpperCase(), card.reduced (padding).withHeight (16).toFloat(), juce::Justification::centredLeft, true);
}
} // namespace PromptCard

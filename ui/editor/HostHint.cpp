#include "ui/editor/HostHint.h"

#include "ui/theme/Theme.h"

HostHint::HostHint()
{
    // A line of text only: clicks reach the header underneath.
    setInterceptsMouseClicks (false, false);
}

bool HostHint::tickAnimations (float dt)
{
    return shown.tick (dt);
}

void HostHint::paint (juce::Graphics& g)
{
    const auto v = shown.value;
    if (v <= 0.001f)
        return;

    // Rises 3 pixels into place while it fades in.
    g.setFont (Theme::uiFont (12.0f, "Regular", 0.02f));
    g.setColour (Theme::dim.withMultipliedAlpha (v));
    g.drawText (message, juce::Rectangle<float> (0.0f, 3.0f * (1.0f - v), (float) getWidth(), (float) getHeight()),
                juce::Justification::centred, true);
}

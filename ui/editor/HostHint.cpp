#include "ui/editor/HostHint.h"

#include "ui/theme/Theme.h"

juce::String HostHint::messageFor (juce::AudioProcessor::WrapperType wrapper)
{
    if (wrapper == juce::AudioProcessor::wrapperType_Standalone)
        return "Choose a MIDI output in Options to hear previews";
    return "Select this track in your host to hear previews";
}

HostHint::HostHint (juce::AudioProcessor::WrapperType wrapper)
    : message (messageFor (wrapper))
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

    // Rises 3 pixels into place while it fades in; where the header is
    // narrow it takes two lines rather than losing words.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (Theme::uiFont (12.0f, "Regular", 0.02f), message, 0.0f, 3.0f * (1.0f - v), (float) getWidth(),
                          (float) getHeight(), juce::Justification::centred, 2, 1.0f);
    g.setColour (Theme::dim.withMultipliedAlpha (v));
    glyphs.draw (g);
}

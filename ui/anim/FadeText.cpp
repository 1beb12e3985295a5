#include "ui/anim/FadeText.h"

void FadeText::set (const juce::String& text, bool animate)
{
    if (initialised && text == to)
        return;

    if (initialised && animate)
    {
        // The outgoing text is whichever of the two is more visible right now.
        if (mix.value < 0.5f)
            to = from;
        from = to;
        to = text;
        mix.value = 0.0f;
        mix.target = 1.0f;
        return;
    }

    from = to = text;
    mix.value = mix.target = 1.0f;
    initialised = true;
}

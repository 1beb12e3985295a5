#pragma once

#include "ui/anim/Anim.h"

#include <juce_core/juce_core.h>

/** A text that cross-fades from its previous value when it changes. */
struct FadeText
{
    juce::String from;
    juce::String to;
    cb::Anim mix; // 0 = only from visible, 1 = only to visible
    bool initialised = false;

    /** Shows a new text, cross-fading from the one that is more visible now
        when animate is set; the first call and non-animated calls show it at once. */
    void set (const juce::String& text, bool animate);
};

/** Calls drawOne (text, weight, shift) for the two texts of a cross-fade:
    the previous one with weight 1 - mix, moving up by distance as it goes,
    the current one with weight mix, rising from distance below. Empty and
    faded-out texts are skipped. */
template <typename DrawOne>
void drawFadeLines (const FadeText& text, float distance, DrawOne&& drawOne)
{
    const auto t = text.mix.value;
    const auto one = [&] (const juce::String& s, float weight, float shift)
    {
        if (s.isEmpty() || weight <= 0.001f)
            return;
        drawOne (s, weight, shift);
    };
    one (text.from, 1.0f - t, -distance * t);
    one (text.to, t, distance * (1.0f - t));
}

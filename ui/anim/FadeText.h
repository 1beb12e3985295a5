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

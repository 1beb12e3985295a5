#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button whose hover, toggle, press and enablement ease, published
    for ChordLookAndFeel. */
class AnimatedTextButton : public juce::TextButton,
                           public Animated
{
public:
    explicit AnimatedTextButton (const juce::String& buttonText);

    bool tickAnimations (float dt) override;

    /** Return (as every JUCE button) and Space click it while it has the focus. */
    bool keyPressed (const juce::KeyPress& key) override;

    cb::Anim hoverAnim;
    cb::Anim onAnim;
    cb::Anim downAnim;
    cb::Anim enabledAnim;
    bool initialised = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedTextButton)
};

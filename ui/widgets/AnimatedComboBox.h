#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A combo box with a small caption drawn inside it, left of its text, and
    an eased hover highlight. */
class AnimatedComboBox : public juce::ComboBox,
                         public Animated
{
public:
    explicit AnimatedComboBox (const juce::String& prefix);

    bool tickAnimations (float dt) override;

    /** As JUCE's box (arrows choose, Return opens the menu), and Space opens it too. */
    bool keyPressed (const juce::KeyPress& key) override;

    cb::Anim hoverAnim;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedComboBox)
};

#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The fading line in the header that tells the user the host is not
    running the plug-in while they ask for previews. The editor sets the
    target opacity on every frame. */
class HostHint : public juce::Component,
                 public Animated
{
public:
    static constexpr const char* message = "Select the track in Logic to hear previews";

    HostHint();

    bool tickAnimations (float dt) override;
    void paint (juce::Graphics& g) override;

    cb::Anim shown; // value = current opacity

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostHint)
};

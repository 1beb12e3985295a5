#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The fading line in the header that tells the user the host is not
    running the plug-in while they ask for previews. The editor sets the
    target opacity on every frame. */
class HostHint : public juce::Component,
                 public Animated
{
public:
    /** The advice for the way the plug-in was loaded: in a host, selecting
        its track; in the Standalone app, which plays previews only to a
        MIDI output, choosing one. */
    static juce::String messageFor (juce::AudioProcessor::WrapperType wrapper);

    explicit HostHint (juce::AudioProcessor::WrapperType wrapper);

    bool tickAnimations (float dt) override;
    void paint (juce::Graphics& g) override;

    const juce::String message;
    cb::Anim shown; // value = current opacity

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostHint)
};

#pragma once

#include "plugin/HeldNotes.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantorChordsProcessor;

/** A small line under the header, right-aligned above the pads, that names the chord being played into the
    plug-in, in the plug-in's key, as a card would name it: "HEARD  Am7",
    or "HEARD  —" while nothing is held. Shown while Keys is Off (with keys
    on, the keys play the pads and the strip instead). It reads the held
    notes the audio thread publishes on every frame and names them here, on
    the message thread. */
class HeardChordReadout : public juce::Component,
                          public Animated
{
public:
    explicit HeardChordReadout (VantorChordsProcessor& owner);

    static constexpr int preferredWidth = 180;

    bool tickAnimations (float dt) override;
    void paint (juce::Graphics& g) override;

    /** The chord's name for the held pitches in the key, "—" for no chord. */
    static juce::String nameFor (const std::vector<int>& pitches, int key, int scale);

    /** What the readout shows now. */
    juce::String text { juce::CharPointer_UTF8 ("\xe2\x80\x94") };

private:
    VantorChordsProcessor& processor;
    uint32_t lastChanges = 0;
    int lastKey = -1, lastScale = -1;
    bool primed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeardChordReadout)
};

#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/anim/FadeText.h"
#include "ui/views/PadGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One chord pad of the grid. It shows the chord of palette entry `index`
    (name above its numeral), sounds that chord while the mouse button is
    held, and turns into a drag of the chord towards the strip once the
    pointer has moved 6 pixels. Message thread only. */
class PadGrid::Pad : public juce::Component,
                     public Animated
{
public:
    static constexpr int dragThreshold = 6;      // pixels of movement that turn a press into a drag
    static constexpr float dragImageScale = 2.0f;
    static constexpr float dragImageAlpha = 0.85f;

    Pad (PadGrid& grid, int padIndex);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    /** What a drag of the held chord carries: the pad payload the chord
        strip reads (written chord, numeral and the name the pad shows).
        A void var when no chord is held. */
    juce::var dragPayload() const;

    /** The pad as it looks now, at twice its size and slightly see-through,
        for the pointer to carry during a drag. */
    juce::ScaledImage dragImage();

    PadGrid& owner;
    int index;
    FadeText name;
    FadeText roman;
    cb::Anim press;
    cb::Anim hover;
    bool pressed = false;
    bool dragStarted = false;

private:
    /** The chord name of the held chord with the current complexity: the
        text the pad shows. */
    juce::String heldChordName() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pad)
};

#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A control whose focus ring goes round a part of it (the selected card of
    a row of cards) rather than all of it. */
class FocusRingArea
{
public:
    virtual ~FocusRingArea() = default;

    /** The part to ring, in the control's own coordinates. */
    virtual juce::Rectangle<float> focusRingArea() const = 0;
};

/** The focus ring of a whole window: a rounded outline in the accent colour
    around whichever control inside root has the keyboard focus, drawn on
    top of everything and fading in and out with the common easing. It
    follows the focus every frame, so controls that slide keep their ring,
    and stays inside its own bounds, so one at the edge is not cut off.
    The root itself, and components marked with hideFor(), show none. */
class FocusRing : public juce::Component,
                  public Animated
{
public:
    static constexpr float gap = 2.5f;       // between the control and the ring
    static constexpr float thickness = 2.0f;

    explicit FocusRing (juce::Component& rootComponent);

    /** Marks a component that draws no ring when it has the focus (a
        container whose focus means "nothing in particular"). */
    static void hideFor (juce::Component& component);

    /** The control that shows a ring while focused is the focused one:
        focused itself, or null for the root, components outside it, hidden
        ones and those marked with hideFor(). */
    juce::Component* ringFor (juce::Component* focused) const;

    /** One frame of following the focused component (what tickAnimations
        does with the current focus). */
    void follow (juce::Component* focused, float dt);

    /** Where the ring is drawn, in this component's coordinates. */
    juce::Rectangle<float> ringBounds() const { return area; }
    juce::Component* ringed = nullptr; // the control ringed in the last frame

    bool tickAnimations (float dt) override;
    void paint (juce::Graphics& g) override;

    cb::Anim shown;

private:
    void repaintRing();

    juce::Component& root;
    juce::Rectangle<float> area;
    float corner = 6.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusRing)
};

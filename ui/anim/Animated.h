#pragma once

#include <juce_graphics/juce_graphics.h>

/** Mix-in for components that move with the editor's frame clock. The
    clock walks the component tree and ticks every component that is also
    an Animated. */
class Animated
{
public:
    virtual ~Animated() = default;

    /** Advances the component's animations by dt seconds; returns true when
        the component must be repainted. */
    virtual bool tickAnimations (float dt) = 0;

    /** What the clock repaints after a tick that returned true, in the
        component's coordinates: all of it (its local bounds), unless the
        component knows that its last tick changed less. */
    virtual juce::Rectangle<int> areaToRepaint (juce::Rectangle<int> localBounds) const { return localBounds; }
};

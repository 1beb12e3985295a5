#pragma once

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
};

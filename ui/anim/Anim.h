#pragma once

namespace cb
{
/** One animated value easing towards its target. The UI's single easing
    rule: exponential approach with a 0.12 s time constant, independent of
    the frame rate. */
struct Anim
{
    static constexpr float timeConstant = 0.12f;
    static constexpr float settleDistance = 0.001f;

    float value = 0.0f;
    float target = 0.0f;

    /** Moves value towards target by dt seconds of easing (nothing when dt <= 0). */
    void advance (float dt);

    /** One frame: eases, snaps to the target once within 0.001, and returns
        true while the value still moves or if it changed in this step. */
    bool tick (float dt);
};
} // namespace cb

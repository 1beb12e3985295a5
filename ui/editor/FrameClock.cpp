/*
 * Passes the high-resolution counter in seconds to the callback on each vertical blank; step()
 * measures between such timestamps, and a negative lastFrameTime means none came before.
 */
#include "ui/editor/FrameClock.h"

namespace
{
constexpr float maxFrameStep = 0.1f; // a stall never jumps animations further
constexpr double firstFrameStep = 1.0 / 60.0;
} // namespace

FrameClock::FrameClock (juce::Component& owner, std::function<void (double)> onFrame)
    : vblank (&owner, [callback = std::move (onFrame)] { callback (juce::Time::getMillisecondCounterHiRes() * 0.001); })
{
}

float FrameClock::step (double timestampSeconds)
{
    auto dt = lastFrameTime < 0.0 ? firstFrameStep : timestampSeconds - lastFrameTime;
    // A timestamp that goes back gives 0.
    dt = juce::jlimit (0.0, (double) maxFrameStep, dt);
    lastFrameTime = timestampSeconds;
    return (float) dt;
}

void FrameClock::restart()
{
    lastFrameTime = -1.0;
}

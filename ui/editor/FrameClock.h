#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The display-synchronised clock that drives the editor's animations: it
    calls onFrame with a timestamp in seconds on every vertical blank of the
    owner's display, and turns timestamps into bounded frame steps. */
class FrameClock
{
public:
    FrameClock (juce::Component& owner, std::function<void (double)> onFrame);

    /** The seconds since the previous frame, bounded so that a stall never
        jumps animations far; the first frame takes a nominal step. */
    float step (double timestampSeconds);

    /** The next frame takes a nominal step (after the owner was hidden). */
    void restart();

private:
    double lastFrameTime = -1.0;
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameClock)
};

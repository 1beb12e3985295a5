#pragma once

#include "ui/anim/Anim.h"

#include <functional>

class VantorChordsProcessor;

/** The chord strip's playback as the strip shows it: whether the strip
    plays (following the host, or the engine playing the strip rather than a
    library preview), where the playhead is, the playing state's fade, and
    the play button's start and stop. Read once a frame from the processor. */
class StripTransport
{
public:
    explicit StripTransport (VantorChordsProcessor& processor);

    /** Whether the engine plays something else than the strip (a library preview). */
    std::function<bool()> otherPreviewPlays;
    /** Before the play button starts or stops the engine. */
    std::function<void()> beforePlay;

    /** The play button: starts or stops the strip, unless the host's
        transport does (while following it) or the strip is empty. */
    void playClicked();

    /** Reads the play state and position; true when the strip started or
        stopped or its playhead moved. */
    bool update();

    /** The playing state's fade of one frame; true when it moved. */
    bool tick (float dt);

    /** The strip slot under the playhead, -1 while the strip does not play. */
    int playingSlot() const;

    bool isPlaying() const noexcept { return playing; }
    double position() const noexcept { return lastPosition; }
    const cb::Anim& amount() const noexcept { return playingAmount; }

private:
    bool stripPlays() const;

    VantorChordsProcessor& processor;
    bool playing = false;
    double lastPosition = 0.0;
    cb::Anim playingAmount;
};

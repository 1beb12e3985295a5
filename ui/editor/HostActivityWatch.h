#pragma once

#include <cstdint>

/** Watches whether the host runs the audio callback while previews are asked
    for: it counts the seconds since the block counter and the preview
    request counter last moved, and from them says when a playing preview
    should be cancelled and when the host hint should show. Pure bookkeeping,
    fed once per frame on the message thread. */
class HostActivityWatch
{
public:
    /** One frame: the processor's block and request counters, dt seconds after
        the last. The first call only records the counters. */
    void observe (int32_t blocks, uint64_t requests, float dt);

    /** A preview the host is not processing is cancelled rather than left to
        burst out when the host resumes. */
    bool shouldCancelPreview (bool playing) const;

    /** Whether the hint shows: the host has been silent for a moment while a
        preview plays or was asked for lately. */
    bool shouldShowHint (bool playing) const;

private:
    float silence() const;

    bool primed = false;
    int32_t lastBlockCount = 0;
    uint64_t lastRequestCount = 0;
    float secondsSinceBlock = 0.0f;
    float secondsSinceRequest = 1000000.0f;
};

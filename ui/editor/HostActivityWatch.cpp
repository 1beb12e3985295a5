#include "ui/editor/HostActivityWatch.h"

#include <algorithm>

namespace
{
constexpr float secondsCap = 1000000.0f;
constexpr float hintDelay = 0.25f;  // silence after a request before the hint shows
constexpr float cancelDelay = 0.5f; // silence before a playing preview is cancelled
constexpr float hintHold = 3.0f;    // the hint stays this long after the last request
} // namespace

void HostActivityWatch::observe (int32_t blocks, uint64_t requests, float dt)
{
    if (! primed)
    {
        primed = true;
        lastBlockCount = blocks;
        lastRequestCount = requests;
        return;
    }

    if (blocks == lastBlockCount)
        secondsSinceBlock = std::min (secondsCap, secondsSinceBlock + dt);
    else
    {
        lastBlockCount = blocks;
        secondsSinceBlock = 0.0f;
    }

    if (requests == lastRequestCount)
        secondsSinceRequest = std::min (secondsCap, secondsSinceRequest + dt);
    else
    {
        lastRequestCount = requests;
        secondsSinceRequest = 0.0f;
    }
}

float HostActivityWatch::silence() const
{
    return std::min (secondsSinceBlock, secondsSinceRequest);
}

bool HostActivityWatch::shouldCancelPreview (bool playing) const
{
    return playing && silence() > cancelDelay;
}

bool HostActivityWatch::shouldShowHint (bool playing) const
{
    return silence() > hintDelay && (playing || secondsSinceRequest < hintHold);
}

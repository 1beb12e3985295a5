#include "plugin/FallbackClock.h"

#include <algorithm>
#include <cmath>

int FallbackClock::samplesToRun (double nowSeconds, int32_t blockCount, double sampleRate)
{
    const auto previousTick = lastTick;
    lastTick = nowSeconds;

    if (! started || blockCount != ownCount)
    {
        // A device ran a block (or this is the first look).
        started = true;
        running = false;
        ownCount = blockCount;
        lastActivity = nowSeconds;
        return 0;
    }

    if (! running)
    {
        if (nowSeconds - lastActivity < takeOverSeconds)
            return 0;
        running = true;
        return 1; // starts the clock; the next tick runs real time
    }

    const auto samples = std::llround ((nowSeconds - previousTick) * sampleRate);
    return (int) std::clamp<long long> (samples, 0, maxBlock);
}

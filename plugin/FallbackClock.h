#pragma once

#include <cstdint>

/** Decides when the Standalone app has to run its own blocks: while no audio
    device calls the processor (none is open, or it failed), a message-thread
    timer plays the blocks instead, so that playback, the playhead and the
    editor keep going. Any block that does not come from this clock shows a
    device at work, and the clock stands back until the device has been
    silent for a while. Message thread; plain bookkeeping, no timer itself. */
class FallbackClock
{
public:
    /** How long the device must be silent before the clock takes over. */
    static constexpr double takeOverSeconds = 0.25;

    /** The longest block the clock runs, for a timer that was held up. */
    static constexpr int maxBlock = 8192;

    /** At a tick of the timer: the number of samples to run now (0 for
        none), given the processor's block count and sample rate. */
    int samplesToRun (double nowSeconds, int32_t blockCount, double sampleRate);

    /** The processor's block count after the clock's own block ran. */
    void ran (int32_t blockCount) { ownCount = blockCount; }

    bool isRunning() const noexcept { return running; }

private:
    bool started = false;
    bool running = false;
    int32_t ownCount = 0;
    double lastActivity = 0.0;
    double lastTick = 0.0;
};

#pragma once

#include <juce_core/juce_core.h>

namespace cb
{

/** An exclusive lock on a file (created when missing), held from
    construction until destruction. It is an flock(2) lock on a descriptor
    of its own, so it excludes every other holder: other processes, other
    threads, and other copies of this code in the same process (a host
    that loads both the VST3 and the LV2), whereas a POSIX record lock
    belongs to the whole process and is dropped when any descriptor of the
    file closes. Any thread; waits. */
class ExclusiveFileLock
{
public:
    /** Tries for up to timeoutMs (0: once). */
    ExclusiveFileLock (const juce::File& lockFile, int timeoutMs);
    ~ExclusiveFileLock();

    bool isHeld() const noexcept { return held; }

    /** Why the lock is not held: the file could not be opened (the system's
        message), or another holder kept it for the whole wait (empty). */
    const juce::String& openError() const noexcept { return error; }

private:
    int descriptor = -1;
    bool held = false;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (ExclusiveFileLock)
};

} // namespace cb

#include "plugin/ExclusiveFileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cb
{

ExclusiveFileLock::ExclusiveFileLock (const juce::File& lockFile, int timeoutMs)
{
    const auto* path = lockFile.getFullPathName().toRawUTF8();
    descriptor = ::open (path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS))
        descriptor = ::open (path, O_RDONLY | O_CLOEXEC); // flock needs no write access
    if (descriptor < 0)
    {
        error = juce::String::fromUTF8 (std::strerror (errno));
        return;
    }

    // flock cannot time out by itself: try, then sleep a little, until the deadline.
    const auto deadline = juce::Time::currentTimeMillis() + juce::jmax (0, timeoutMs);
    for (int pause = 1;; pause = juce::jmin (pause * 2, 20))
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            held = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
        {
            error = juce::String::fromUTF8 (std::strerror (errno));
            return;
        }
        if (juce::Time::currentTimeMillis() >= deadline)
            return;
        juce::Thread::sleep (pause);
    }
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    // Closing the only descriptor of its open file releases the lock.
    if (descriptor >= 0)
        ::close (descriptor);
}

} // namespace cb

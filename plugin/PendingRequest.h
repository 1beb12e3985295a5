#pragma once

#include <atomic>
#include <cstdint>

namespace cb
{

/** A command that found the queue full and waits beside it instead.

    It remembers how many queued commands were sent before it, so the audio
    thread runs it only after those, never ahead of them: a release sent
    after an audition must not overtake that audition, or the audition's
    notes would hang. A second request before the first is taken merges with
    it at the later place, which leaves the same end state. */
class PendingRequest
{
public:
    /** Any thread: asks for the command after the first `commandsBefore`
        queued commands. */
    void request (uint64_t commandsBefore) noexcept { stamp.store (commandsBefore + 1); }

    bool isSet() const noexcept { return stamp.load() != 0; }

    /** Audio thread: takes the request if it is due once `commandsRun`
        queued commands have run. */
    bool takeIfDue (uint64_t commandsRun) noexcept
    {
        auto current = stamp.load();
        return current != 0 && current - 1 <= commandsRun && stamp.compare_exchange_strong (current, 0);
    }

private:
    std::atomic<uint64_t> stamp { 0 }; // 0: nothing pending, else commands before it + 1
};

} // namespace cb

#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace cb
{

/** Marks the audio thread's few instructions between reading a published
    pointer and acknowledging it, so that the message thread can tell when
    the acknowledged generation is exactly the one the audio thread holds.

    The count is odd inside the window. When the message thread sees the
    same even count before and after reading the acknowledgement, no read
    was under way: the audio thread holds what it acknowledged, and any
    later read finds the newest value. Two atomic increments on the audio
    thread; it never waits. */
class ReadWindow
{
public:
    void enter() noexcept { count.fetch_add (1); }
    void leave() noexcept { count.fetch_add (1); }

    /** Message thread: reads the acknowledgement; returns whether no read
        was under way meanwhile (so it is what the audio thread holds). */
    bool readQuietly (const std::atomic<uint64_t>& acknowledged, uint64_t& seen) const noexcept
    {
        const auto before = count.load();
        seen = acknowledged.load();
        return (before & 1u) == 0 && count.load() == before;
    }

private:
    std::atomic<uint32_t> count { 0 };
};

/** Frees what the audio thread can no longer be reading from a list of
    published entries (each with a `generation`), newest last: everything
    older than it acknowledged, and, when no read is under way, everything
    but the acknowledged one and the newest. A host that stops calling the
    audio thread while values keep being published leaves at most those two. */
template <typename Entry>
void reclaimPublished (std::vector<std::unique_ptr<Entry>>& retained, const std::atomic<uint64_t>& acknowledged,
                       const ReadWindow& reading)
{
    if (retained.empty())
        return;
    uint64_t seen = 0;
    const auto quiet = reading.readQuietly (acknowledged, seen);
    const auto newest = retained.back()->generation;
    retained.erase (std::remove_if (retained.begin(), retained.end(),
                                    [&] (const std::unique_ptr<Entry>& e)
                                    {
                                        if (e->generation < seen)
                                            return true;
                                        return quiet && e->generation != seen && e->generation != newest;
                                    }),
                    retained.end());
}

/** An immutable value that the message thread computes and the audio thread
    reads without locks: each publish() makes a new object current, and the
    objects the audio thread can no longer be reading are freed on the next
    publish, on the message thread. */
template <typename Value>
class Published
{
public:
    /** Message thread: makes the value current. Allocates. */
    void publish (Value value)
    {
        auto next = std::make_unique<Entry> (Entry { std::move (value), ++generations });
        current.store (next.get());
        retained.push_back (std::move (next));
        reclaimPublished (retained, acknowledged, reading);
    }

    /** Audio thread: the current value, or nullptr before the first publish.
        It stays valid until the next call. */
    const Value* acquire() noexcept
    {
        reading.enter();
        const auto* entry = current.load();
        if (entry != nullptr)
            acknowledged.store (entry->generation);
        reading.leave();
        return entry != nullptr ? &entry->value : nullptr;
    }

    /** Message thread: how many values are kept (the current one among them). */
    size_t retainedCount() const noexcept { return retained.size(); }

private:
    struct Entry
    {
        Value value;
        uint64_t generation = 0;
    };

    std::atomic<const Entry*> current { nullptr };
    std::atomic<uint64_t> acknowledged { 0 };
    ReadWindow reading;
    uint64_t generations = 0;                    // message thread
    std::vector<std::unique_ptr<Entry>> retained; // message thread
};

} // namespace cb

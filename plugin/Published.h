#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace cb
{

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

        // The audio thread only reads what it last acknowledged or something newer.
        const auto seen = acknowledged.load();
        retained.erase (std::remove_if (retained.begin(), retained.end(),
                                        [seen] (const std::unique_ptr<Entry>& e) { return e->generation < seen; }),
                        retained.end());
    }

    /** Audio thread: the current value, or nullptr before the first publish.
        It stays valid until the next call. */
    const Value* acquire() noexcept
    {
        const auto* entry = current.load();
        if (entry == nullptr)
            return nullptr;
        acknowledged.store (entry->generation);
        return &entry->value;
    }

private:
    struct Entry
    {
        Value value;
        uint64_t generation = 0;
    };

    std::atomic<const Entry*> current { nullptr };
    std::atomic<uint64_t> acknowledged { 0 };
    uint64_t generations = 0;                    // message thread
    std::vector<std::unique_ptr<Entry>> retained; // message thread
};

} // namespace cb

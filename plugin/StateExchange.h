#pragma once

#include "library/Strip.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <optional>

/** Hands the strip and seed between the message thread, which owns them,
    and the thread the host saves and loads state on, which may be any.

    The message thread publishes a copy after every change; a save reads that
    copy. A load becomes what saves write at once and is applied to the
    processor on the message thread: immediately when loading there, else
    when the message thread calls applyPending() after the owner's
    asynchronous request. While a load waits to be applied, copies
    published from the message thread are ignored, so a save never goes back
    to the state from before the load. The lock guards only these copies and
    is never taken on the audio thread. */
class StateExchange
{
public:
    struct Saved
    {
        cb::Strip strip;
        uint32_t seed = 1;
    };

    using Apply = std::function<void (const Saved&)>;
    using Request = std::function<void()>;

    /** apply is called on the message thread to take over a loaded state;
        requestApply, called on another thread, must lead to a call of
        applyPending() on the message thread. */
    StateExchange (Apply apply, Request requestApply);

    /** Message thread: what saves write from now on. */
    void publish (const cb::Strip& strip, uint32_t seed);

    /** Any thread: what a save writes now. */
    Saved saved() const;

    /** Any thread: takes over a loaded state (see the class comment). */
    void load (Saved loaded);

    /** Message thread: applies a waiting load now, if there is one. */
    void applyPending();

private:
    Apply apply;
    Request requestApply;
    mutable juce::CriticalSection lock;
    Saved current;
    std::optional<Saved> pending;

    JUCE_DECLARE_NON_COPYABLE (StateExchange)
};

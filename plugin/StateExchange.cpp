/*
 * Keeps two copies of the strip and seed under one lock: `current`, which saves read, and
 * `pending`, a load still to be applied.
 */
#include "plugin/StateExchange.h"

StateExchange::StateExchange (Apply applyOnMessageThread, Request requestApplyOnMessageThread)
    : apply (std::move (applyOnMessageThread)),
      requestApply (std::move (requestApplyOnMessageThread))
{
}

void StateExchange::publish (const cb::Strip& strip, uint32_t seed)
{
    const juce::ScopedLock sl (lock);
    if (! pending)
        current = { strip, seed };
}

StateExchange::Saved StateExchange::saved() const
{
    const juce::ScopedLock sl (lock);
    return current;
}

void StateExchange::load (Saved loaded)
{
    {
        const juce::ScopedLock sl (lock);
        current = loaded;
        pending = std::move (loaded);
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
        applyPending();
    else
        requestApply();
}

void StateExchange::applyPending()
{
    std::optional<Saved> loaded;
    {
        // Emptied before `apply` runs, because applying ends in `publish`, which is ignored while
        // a load is pending.
        const juce::ScopedLock sl (lock);
        loaded.swap (pending);
    }

    if (loaded)
        apply (*loaded);
}


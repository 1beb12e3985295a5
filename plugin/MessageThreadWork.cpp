#include "plugin/MessageThreadWork.h"

MessageThreadWork::MessageThreadWork (Client& owner)
    : client (&owner)
{
}

MessageThreadWork::~MessageThreadWork()
{
    detach();
}

void MessageThreadWork::startTicking (int hz)
{
    startTimerHz (hz);
}

void MessageThreadWork::requestAsyncUpdate()
{
    triggerAsyncUpdate();
}

template <typename Callback>
void MessageThreadWork::throughGate (Callback&& callback)
{
    const std::lock_guard<std::recursive_mutex> hold (gate);
    if (client != nullptr)
        callback (*client);
}

void MessageThreadWork::timerCallback()
{
    throughGate ([] (Client& c) { c.timerTick(); });
}

void MessageThreadWork::handleAsyncUpdate()
{
    throughGate ([] (Client& c) { c.asyncUpdate(); });
}

void MessageThreadWork::detach()
{
    // Waits for a callback that holds the gate; callbacks that start later
    // find no client.
    const std::lock_guard<std::recursive_mutex> hold (gate);
    client = nullptr;
    stopTimer();
    cancelPendingUpdate();
}

void MessageThreadWork::dispose (std::unique_ptr<MessageThreadWork> work)
{
    if (work == nullptr)
        return;

    work->detach();
    if (juce::MessageManager::existsAndIsCurrentThread())
        return;

    // JUCE may have picked up a timer or update callback for this object
    // already, so it is deleted by a message queued behind that callback.
    // The message owns it: if it cannot be posted, or is dropped when the
    // message loop ends, it is deleted with the message.
    // Moved, never copied, so no reference is left on this thread.
    std::function<void()> deleteOnMessageThread = [owned = std::shared_ptr<MessageThreadWork> (std::move (work))] {};
    juce::MessageManager::callAsync (std::move (deleteOnMessageThread));
}

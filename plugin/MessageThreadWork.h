#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>

/** The processor's callbacks on the message thread: its coalescing timer,
    the asynchronous apply of a state loaded on another thread, and its
    change messages.

    Hosts may create and destroy the processor on any thread while the
    message thread runs, so these callbacks live in an object of their own
    that outlives the processor. Every callback reaches the processor through
    a gate. The processor's destructor calls dispose(), which closes the gate
    (waiting for a callback that is running now and keeping every later one
    out) and hands this object to the message thread to be deleted there,
    after any callback JUCE has already picked up for it. Nothing here waits
    for the message thread itself, so a destructor on a host thread cannot
    deadlock against a message thread that is waiting for that host thread. */
class MessageThreadWork : private juce::Timer,
                          private juce::AsyncUpdater
{
public:
    /** What the callbacks reach while the gate is open. */
    struct Client
    {
        virtual ~Client() = default;
        virtual void timerTick() = 0;   // message thread
        virtual void asyncUpdate() = 0; // message thread
    };

    explicit MessageThreadWork (Client& client);
    ~MessageThreadWork() override;

    /** Any thread: calls the client's timerTick() this often. */
    void startTicking (int hz);

    /** Any thread: calls the client's asyncUpdate() soon on the message
        thread; several requests before it runs make one call. */
    void requestAsyncUpdate();

    /** Change messages for the editor. They outlive the client, so a message
        in flight never reaches a destroyed processor. */
    juce::ChangeBroadcaster& changes() noexcept { return broadcaster; }

    /** Any thread, from the client's destructor: once this returns no
        callback reaches the client, and the object is deleted on the message
        thread (here, when this is the message thread or there is none). */
    static void dispose (std::unique_ptr<MessageThreadWork> work);

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void detach();

    template <typename Callback>
    void throughGate (Callback&& callback);

    // Recursive: a callback may lead to a second callback of ours on the same thread.
    std::recursive_mutex gate;
    Client* client; // null once detached; guarded by the gate
    juce::ChangeBroadcaster broadcaster;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadWork)
};

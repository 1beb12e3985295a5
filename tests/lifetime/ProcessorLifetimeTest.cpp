// Hosts create, restore and destroy the processor on threads of their own
// (JUCE's LV2 wrapper does all of it without the message manager lock) while
// the message thread runs the processor's callbacks and the editor. These
// tests run a real message loop on the main thread and host threads beside
// it, and rely on the sanitizer builds to see a callback on freed memory.

#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

/** How long each stress test runs: long enough to catch the fault in most
    runs on a loaded two-core machine, short enough for every test run. */
constexpr auto stressTime = std::chrono::milliseconds (2500);

/** Runs work on a thread of its own while this thread dispatches messages,
    and returns once work has finished and the loop has stopped. JUCE's
    dispatch loop cannot be restarted, so this runs once per process (CTest
    runs every test in a process of its own). */
bool runWithMessageLoop (const std::function<void()>& work)
{
    static bool loopUsed = false;
    if (loopUsed)
        return false;
    loopUsed = true;

    auto* messageManager = juce::MessageManager::getInstance();
    std::thread host ([&]
    {
        work();
        messageManager->stopDispatchLoop();
    });
    messageManager->runDispatchLoop();
    host.join();
    return true;
}

#define RUN_WITH_MESSAGE_LOOP(...) \
    if (! runWithMessageLoop (__VA_ARGS__)) \
        GTEST_SKIP() << "needs a process of its own: run it alone (ctest does)";

/** A saved state whose apply on the message thread does real work: a
    sixteen-chord strip played as an arpeggio. */
juce::MemoryBlock richState()
{
    VantorChordsProcessor source;
    const auto& entries = VantorChordsProcessor::library().entries;
    for (size_t i = 0; source.strip.slots.size() < 16 && i < entries.size(); ++i)
        for (const auto& slot : cb::toStrip (entries[i]).slots)
            if (source.strip.slots.size() < 16)
                source.strip.add (slot);
    source.apvts.getParameter ("mode")->setValueNotifyingHost (1.0f);
    source.stripChanged();
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

void restore (VantorChordsProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

void runBlocks (VantorChordsProcessor& processor, int count)
{
    juce::AudioBuffer<float> buffer (0, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
    {
        midi.clear();
        processor.processBlock (buffer, midi);
    }
}

/** One instance's life as a host thread may lead it, ending at a random
    point of the message thread's work for it. */
void hostLifecycle (const juce::MemoryBlock& state, std::mt19937& rng)
{
    auto processor = std::make_unique<VantorChordsProcessor>();
    processor->prepareToPlay (48000.0, 256);
    restore (*processor, state);

    switch (rng() % 4)
    {
        case 0: // destroyed while the apply is still queued
            break;
        case 1: // blocks, a parameter change for the timer, a second load
            runBlocks (*processor, 4);
            processor->apvts.getParameter ("complexity")->setValueNotifyingHost (0.0f);
            restore (*processor, state);
            break;
        case 2: // destroyed around the time the message thread applies the load
            std::this_thread::sleep_for (std::chrono::microseconds (rng() % 3000));
            break;
        default: // a save, then prepared again as some hosts do
        {
            juce::MemoryBlock saved;
            processor->getStateInformation (saved);
            processor->releaseResources();
            processor->prepareToPlay (44100.0, 512);
            runBlocks (*processor, 2);
            break;
        }
    }

    processor->releaseResources();
}

void hostThreads (int count, const std::function<void (std::mt19937&)>& each)
{
    const auto end = Clock::now() + stressTime;
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t)
        threads.emplace_back ([&, t]
        {
            std::mt19937 rng ((unsigned) t + 1);
            while (Clock::now() < end)
                each (rng);
        });
    for (auto& thread : threads)
        thread.join();
}
} // namespace

TEST (ProcessorLifetime, HostThreadsCreateRestoreAndDestroyWhileTheMessageThreadRuns)
{
    const auto state = richState();
    RUN_WITH_MESSAGE_LOOP ([&] { hostThreads (2, [&] (std::mt19937& rng) { hostLifecycle (state, rng); }); });
}

TEST (ProcessorLifetime, EditorComesAndGoesWhileChangeMessagesAndFramesAreInFlight)
{
    const auto state = richState();
    std::atomic<int> editorsShown { 0 };

    RUN_WITH_MESSAGE_LOOP ([&]
    {
        hostThreads (1, [&] (std::mt19937& rng)
        {
            auto processor = std::make_unique<VantorChordsProcessor>();
            processor->prepareToPlay (48000.0, 256);
            juce::WaitableEvent editorClosed;
            std::unique_ptr<juce::AudioProcessorEditor> editor;

            // The editor opens, runs a few frames and closes in separate
            // messages, while this thread keeps loading states into the
            // processor (each load ends in a change message for the editor).
            juce::MessageManager::callAsync ([&] { editor.reset (processor->createEditorIfNeeded()); });
            for (int frame = 0; frame < 3; ++frame)
                juce::MessageManager::callAsync ([&, frame]
                {
                    if (auto* e = dynamic_cast<VantorChordsEditor*> (editor.get()))
                        e->frameCallback (frame / 60.0);
                });
            juce::MessageManager::callAsync ([&]
            {
                editorsShown += editor != nullptr ? 1 : 0;
                editor.reset();
                editorClosed.signal();
            });

            while (! editorClosed.wait (0))
            {
                restore (*processor, state);
                processor->apvts.getParameter ("root")->setValueNotifyingHost ((float) (rng() % 12) / 11.0f);
            }

            restore (*processor, state); // its change message finds no editor
        });
    });

    EXPECT_GT (editorsShown.load(), 0);
}

TEST (ProcessorLifetime, DestroyingOnAHostThreadNeverWaitsForTheMessageThread)
{
    const auto state = richState();
    std::atomic<bool> messageThreadGaveUp { false };
    juce::WaitableEvent waiting, destroyed;

    RUN_WITH_MESSAGE_LOOP ([&]
    {
        auto processor = std::make_unique<VantorChordsProcessor>();
        restore (*processor, state); // an apply waits for the message thread

        // The message thread waits for this host thread, as a host's message
        // thread may while it tears a plug-in down.
        juce::MessageManager::callAsync ([&]
        {
            waiting.signal();
            messageThreadGaveUp = ! destroyed.wait (10000);
        });
        waiting.wait();
        processor.reset();
        destroyed.signal();
    });

    EXPECT_FALSE (messageThreadGaveUp.load());
}

TEST (ProcessorLifetime, ALiveInstanceLosesNoCallback)
{
    const auto state = richState();
    VantorChordsProcessor reference;
    restore (reference, state);
    const auto expected = reference.strip.toValueTree();

    std::atomic<bool> loadApplied { false }, rebuiltByTimer { false };

    RUN_WITH_MESSAGE_LOOP ([&]
    {
        auto processor = std::make_unique<VantorChordsProcessor>();
        restore (*processor, state);

        juce::WaitableEvent checked;
        juce::MessageManager::callAsync ([&]
        {
            // The load's apply was queued before this message.
            loadApplied = processor->strip.toValueTree().isEquivalentTo (expected);
            checked.signal();
        });
        checked.wait (10000);

        const auto generation = processor->engine.generationCounter.load();
        processor->apvts.getParameter ("octave")->setValueNotifyingHost (1.0f);
        for (int i = 0; i < 500 && ! rebuiltByTimer; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            rebuiltByTimer = processor->engine.generationCounter.load() > generation;
        }
    });

    EXPECT_TRUE (loadApplied.load());
    EXPECT_TRUE (rebuiltByTimer.load());
}

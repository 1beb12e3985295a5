#pragma once

#include "plugin/VantorChordsProcessor.h"
#include "support/MouseEvents.h"
#include "ui/views/LibraryDrawer.h"
#include "ui/views/LibraryDrawerRow.h"

#include <gtest/gtest.h>

namespace juce
{
// The Linux message loop's single step (juce_events). The tests build without
// modal loops, so this is how they let posted messages arrive.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace library_drawer_test
{
/** Delivers every message posted so far (a text editor's callbacks, change messages). */
inline void deliverMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

inline const cb::LibraryEntry& entryWithId (const std::string& id)
{
    for (const auto& entry : VantorChordsProcessor::library().entries)
        if (entry.id == id)
            return entry;
    ADD_FAILURE() << "no library entry " << id;
    return VantorChordsProcessor::library().entries.front();
}

inline void setParameter (VantorChordsProcessor& processor, const char* id, float denormalised)
{
    auto* p = processor.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (denormalised));
}

/** A parameter change as the processor sees it: the timer's rebuild and
    the change message it sends. */
inline void changeParameter (VantorChordsProcessor& processor, const char* id, float denormalised)
{
    setParameter (processor, id, denormalised);
    processor.timerCallback();
    processor.changeBroadcaster.dispatchPendingMessages();
}

/** Types into the search box as the user does, then lets its text-change message arrive. */
inline void search (LibraryDrawer& drawer, const juce::String& text)
{
    drawer.searchBox.setText (text, true);
    deliverMessages();
}

/** Clicks an item of a filter list at its centre. */
inline void clickItem (LibraryDrawer::FilterList& list, const juce::String& item)
{
    const auto index = list.items.indexOf (item);
    ASSERT_GE (index, 0) << item;
    MouseEvents (list).click ({ 40.0f, (float) (LibraryDrawer::FilterList::titleHeight + LibraryDrawer::FilterList::itemHeight * index + 9) });
}

inline LibraryDrawer::Row* rowAt (LibraryDrawer& drawer, int index)
{
    return dynamic_cast<LibraryDrawer::Row*> (drawer.listBox.getComponentForRowNumber (index));
}

/** The row of the entry: the search for its name brings it to the top. */
inline LibraryDrawer::Row& showOnly (LibraryDrawer& drawer, const cb::LibraryEntry& entry)
{
    search (drawer, entry.name);
    auto* row = rowAt (drawer, 0);
    EXPECT_NE (row, nullptr);
    EXPECT_EQ (row->entry, &entry);
    return *row;
}

inline constexpr juce::Point<float> previewButton { 26.0f, 26.0f };
inline constexpr juce::Point<float> loadArea { 300.0f, 26.0f };
} // namespace library_drawer_test

#pragma once

#include "plugin/VantorChordsProcessor.h"
#include "support/MouseEvents.h"
#include "ui/library/LibraryDrawer.h"
#include "ui/library/LibraryDrawerRow.h"
#include "ui/editor/VantorChordsEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace juce
{
// The Linux message loop's single step (juce_events). The tests build without
// modal loops, so this is how they let posted messages arrive.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace library_drawer_test
{
constexpr double frame = 1.0 / 60.0;

/** The drawer inside a real editor, whose clock a test runs. */
class DrawerInEditor : public ::testing::Test
{
protected:
    VantorChordsProcessor processor;
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (processor);
    LibraryDrawer& drawer = editor->library;
    double now = 100.0;

    void run (double seconds)
    {
        for (auto end = now + seconds; now < end - 1.0e-9;)
            editor->frameCallback (now += frame);
    }
};

/** The largest difference of any channel of any pixel of two ARGB images of one size. */
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    auto largest = 0;
    for (int y = 0; y < da.height; ++y)
        for (int x = 0; x < da.width; ++x)
            for (int c = 0; c < 4; ++c)
                largest = juce::jmax (largest, std::abs ((int) da.getPixelPointer (x, y)[c] - (int) db.getPixelPointer (x, y)[c]));
    return largest;
}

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

/** The centre of a filter list's item. */
inline juce::Point<float> itemCentre (const LibraryDrawer::FilterList& list, const juce::String& item)
{
    const auto index = list.items.indexOf (item);
    EXPECT_GE (index, 0) << item;
    return { 40.0f, (float) (LibraryDrawer::FilterList::titleHeight + LibraryDrawer::FilterList::itemHeight * index + 9) };
}

/** Clicks an item of a filter list at its centre. */
inline void clickItem (LibraryDrawer::FilterList& list, const juce::String& item)
{
    ASSERT_GE (list.items.indexOf (item), 0) << item;
    MouseEvents (list).click (itemCentre (list, item));
}

/** A press held for a while, moved through points given relative to the
    press (none: it stays put) and released at the last of them, with event
    times as JUCE stamps them. The release carries JUCE's own "dragged"
    flag: set once the mouse went 4 px from the press, and also for a press
    held longer than 300 ms when the mouse never moved. */
inline void pressAndRelease (juce::Component& target, juce::Point<float> at, double heldSeconds,
                             const std::vector<juce::Point<float>>& moves = {})
{
    const auto downTime = juce::Time (juce::Time::getCurrentTime().toMilliseconds());
    const auto upTime = downTime + juce::RelativeTime::seconds (heldSeconds);
    auto dragged = heldSeconds > 0.3;
    for (const auto& move : moves)
        dragged = dragged || move.getDistanceFromOrigin() >= 4.0f;
    const auto event = [&] (juce::Point<float> position, juce::Time time, bool wasDragged)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                 &target, &target, time, at, downTime, 1, wasDragged);
    };

    target.mouseDown (event (at, downTime, false));
    auto position = at;
    for (size_t i = 0; i < moves.size(); ++i)
    {
        position = at + moves[i];
        const auto time = downTime + juce::RelativeTime::seconds (heldSeconds * (double) (i + 1) / (double) (moves.size() + 1));
        target.mouseDrag (event (position, time, true));
    }
    target.mouseUp (event (position, upTime, dragged));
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

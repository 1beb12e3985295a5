#include "LibraryDrawerTestSupport.h"
#include "ui/library/LibraryDrawerOpening.h"

// A quick first click right after the drawer opened, while its panel still
// rises into place: the row under the pointer must not slide away between
// the press and the release, or the release misses it and the click does
// nothing.
using namespace library_drawer_test;

namespace
{
/** A mouse event for a component, with the press at `down`, as JUCE makes it. */
juce::MouseEvent eventAt (juce::Component& target, juce::Point<float> position, juce::Point<float> down, bool dragged)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
             &target, &target, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, dragged };
}
} // namespace

TEST_F (DrawerInEditor, AClickWhileThePanelRisesIntoPlaceReachesTheRowUnderThePointer)
{
    editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    run (0.2); // most of the way up, not all

    auto* row = rowAt (drawer, 0);
    ASSERT_NE (row, nullptr);
    const auto* entry = row->entry;
    ASSERT_NE (entry, nullptr);

    // Pressed near the row's bottom edge. JUCE hands the press to the row,
    // then to the mouse listeners of its parents (the drawer's, the editor's).
    const juce::Point<float> pressed { loadArea.x, (float) row->getHeight() - 2.0f };
    const auto pointer = editor->getLocalPoint (row, pressed); // where the pointer stays
    const auto press = eventAt (*row, pressed, pressed, false);
    row->mouseDown (press);
    drawer.opening().presses().mouseDown (press);
    editor->mouseDown (press);

    // A tenth of a second or so later the button comes up, the pointer where it was.
    run (0.15);
    const auto released = row->getLocalPoint (editor.get(), pointer);
    const auto release = eventAt (*row, released, row->getLocalPoint (editor.get(), pointer), false);
    EXPECT_EQ (released, pressed) << "the row moved under the pointer during the click";
    row->mouseUp (release);
    drawer.opening().presses().mouseUp (release);
    editor->keys().mouseUp (release);

    processor.changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (processor.strip, cb::toStrip (*entry)) << "the click loaded the row's progression";

    // Released, the panel goes on into place.
    run (1.0);
    EXPECT_TRUE (drawer.panel.getTransform().isIdentity());
}

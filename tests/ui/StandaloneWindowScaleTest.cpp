#include "plugin/EditorSizeSettings.h"
#include "support/MouseEvents.h"
#include "support/StandaloneEditorFixture.h"
#include "support/StandaloneInstance.h"
#include "ui/editor/StandaloneWindowScale.h"
#include "ui/editor/VantorChordsEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace juce
{
// The Linux message loop's single step (juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// The Standalone app's window around the editor: JUCE's title bar and its
// Options button scale with the editor's size.
namespace
{
using testing_support::AppWindow;

class StandaloneWindowScaleTest : public testing_support::StandaloneEditorFixture
{
protected:
    StandaloneWindowScaleTest()
    {
        EditorSizeSettings::defaultFile().deleteFile();
        window.setContentNonOwned (editor.get(), true);
        editor->setVisible (true);
        run();
    }

    ~StandaloneWindowScaleTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        window.clearContentComponent();
        editor.reset();
        EditorSizeSettings::defaultFile().deleteFile();
    }


    /** Everything at the scale: the bar, the button (its 100 % place times
        the scale), and the editor at its full size under the bar. */
    void expectFrameAt (float s)
    {
        EXPECT_EQ (editor->getEditorScale(), s);
        EXPECT_EQ (window.getTitleBarHeight(), juce::roundToInt (26.0f * s));
        EXPECT_EQ (window.optionsArea(), (juce::Rectangle<float> (8.0f, 6.0f, 60.0f, 18.0f) * s).toNearestInt());
        EXPECT_EQ (editor->getBounds().getWidth(), juce::roundToInt (900.0f * s));
        EXPECT_EQ (editor->getBounds().getHeight(), juce::roundToInt (560.0f * s));
        const auto content = window.getContentComponent()->getBoundsInParent();
        EXPECT_EQ (content.getY(), window.getTitleBarHeight() + window.getBorderThickness().getTop());
        EXPECT_EQ (content.getHeight(), editor->getHeight()) << "the window holds the whole editor under its bar";
        EXPECT_EQ (EditorSizeSettings().lastPercent(), juce::roundToInt (s * 100.0f)) << "no size on the way was kept";
    }

};
} // namespace

TEST_F (StandaloneWindowScaleTest, TheTitleBarAndOptionsScaleWithTheEditor)
{
    for (const auto s : { 1.5f, 2.0f, 0.75f, 1.0f })
    {
        SCOPED_TRACE (s);
        editor->chooseEditorScale (s); // what a choice in the size menu does
        run();
        expectFrameAt (s);
    }
}

TEST_F (StandaloneWindowScaleTest, TheSizeCornerAndTheWindowsOwnLayoutKeepTheFrameScaled)
{
    // Dragging the editor's corner to half as big again.
    MouseEvents corner (editor->sizeCorner);
    const auto start = editor->sizeCorner.getLocalBounds().getCentre().toFloat();
    corner.down (start);
    corner.drag (start + juce::Point<float> (450.0f, 280.0f));
    corner.up (start + juce::Point<float> (450.0f, 280.0f));
    run();
    expectFrameAt (1.5f);

    // The window lays its button out again whenever it is resized, and
    // when its look changes: the button stays at the editor's scale.
    window.setSize (window.getWidth(), window.getHeight() + 1);
    EXPECT_EQ (window.optionsArea(), juce::Rectangle<int> (12, 9, 90, 27)) << "at once";
    window.resized();
    run();
    EXPECT_EQ (window.optionsArea(), juce::Rectangle<int> (12, 9, 90, 27)) << "by the next frame";
}

TEST (StandaloneWindowScale, APlugInsEditorLeavesItsHostsWindowAlone)
{
    testing_support::AppHome home;
    const auto processor = testing_support::AppHome::make (juce::AudioProcessor::wrapperType_VST3);
    VantorChordsEditor editor (*processor);
    AppWindow window;
    window.setContentNonOwned (&editor, true);
    editor.setEditorScale (2.0f);
    editor.frameCallback (100.0);
    editor.frameCallback (100.1);
    EXPECT_EQ (window.getTitleBarHeight(), 26);
    EXPECT_EQ (window.optionsArea(), juce::Rectangle<int> (8, 6, 60, 18));
    window.clearContentComponent();
}

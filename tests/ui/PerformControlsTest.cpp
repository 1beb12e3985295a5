// The performing settings beside KEYS: the button's menu sets each as one
// undoable gesture, and the button shows whether any of them is on.
#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Works on the header's menu without opening it: performMenu() returns the menu as data, and the
// helpers search its items by their text. The header reference points into the editor, so it is
// declared after it.
class PerformControlsTest : public ::testing::Test
{
protected:
    VantorChordsProcessor processor;
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (processor);
    HeaderBar& header = editor->header;

    /** Runs the action of the menu item with this text, in the menu or its submenus. */
    bool choose (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            auto& item = it.getItem();
            // Entries without an action, such as one that only opens a submenu, are passed over
            // even if their text matches. The first match that can act is the one used.
            if (item.text == text && item.action)
            {
                item.action();
                return true;
            }
        }
        return false;
    }

    // Reads the first item with this text that has an action. The answer is also false when no
    // item matches.
    bool ticked (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text && it.getItem().action)
                return it.getItem().isTicked;
        return false;
    }
};
} // namespace

TEST_F (PerformControlsTest, TheMenuBesideKeysSetsEachSettingAsOneUndoableStep)
{
    EXPECT_LT (header.keysBox.getRight(), header.performButton.getX());
    EXPECT_LT (header.performButton.getRight(), header.keyBox.getX());
    EXPECT_FALSE (header.performButton.getToggleState()) << "today's behaviour: nothing lit";

    auto menu = header.performMenu();
    EXPECT_TRUE (ticked (menu, "Chord"));
    EXPECT_TRUE (ticked (menu, "Off"));
    EXPECT_FALSE (ticked (menu, "Scale lock"));

    ASSERT_TRUE (choose (menu, "Style"));
    EXPECT_TRUE (processor.keysPlayStyle());
    EXPECT_TRUE (header.performButton.getToggleState());
    // The menu is built anew for each choice, so it starts from the settings as the previous
    // choice left them.
    ASSERT_TRUE (choose (header.performMenu(), "Channel 3"));
    EXPECT_EQ (processor.bassChannel(), 3);
    ASSERT_TRUE (choose (header.performMenu(), "Scale lock"));
    EXPECT_TRUE (processor.scaleLockOn());
    // One step per choice: style, bass channel and scale lock make three.
    EXPECT_EQ (processor.history.undoableSteps(), 3);

    // Ticks are stored in the items when the menu is built, so the menu fetched at the start would
    // still show the old ones.
    menu = header.performMenu();
    EXPECT_TRUE (ticked (menu, "Style"));
    EXPECT_TRUE (ticked (menu, "Channel 3"));
    EXPECT_TRUE (ticked (menu, "Scale lock"));

    // Undone newest first: the scale lock, then the channel, then the style. Bass channel 0 is the
    // "Off" state, and the button goes dark once all three are back.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (processor.history.undo());
    EXPECT_FALSE (processor.keysPlayStyle());
    EXPECT_EQ (processor.bassChannel(), 0);
    EXPECT_FALSE (processor.scaleLockOn());
    EXPECT_FALSE (header.performButton.getToggleState());
}

TEST_F (PerformControlsTest, TheButtonLightsWhenTheHostTurnsASettingOn)
{
    auto* lock = processor.apvts.getParameter ("scaleLock");
    lock->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (header.performButton.getToggleState());
    lock->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (header.performButton.getToggleState());
    EXPECT_EQ (processor.history.undoableSteps(), 0) << "a host's change is not an edit";
}

/*
 * Runs key presses through the strip's command lookup with one table, in which a row names the
 * expected action and the step that goes with it. The lookup depends on the modifiers, while the
 * separate strip key test still accepts presses such as Shift+Delete, so a press can count as a
 * strip key and yet yield no action.
 */
#include "ui/strip/StripKeys.h"

#include <gtest/gtest.h>

TEST (StripKeys, DeleteRemovesArrowsSelectAndAltOrCtrlArrowsMove)
{
    using juce::KeyPress;
    using juce::ModifierKeys;
    using StripKeys::Action;
    struct Case
    {
        const char* what;
        KeyPress key;
        Action action;
        // The step for select and move: -1 is one card to the left, 1 one card to the right. It is
        // 0 when the action is remove or none.
        int delta;
    };
    const std::vector<Case> cases {
        { "Delete", KeyPress (KeyPress::deleteKey), Action::remove, 0 },
        { "Backspace", KeyPress (KeyPress::backspaceKey), Action::remove, 0 },
        { "Shift+Delete", KeyPress (KeyPress::deleteKey, ModifierKeys::shiftModifier, 0), Action::none, 0 },
        { "Ctrl+Backspace", KeyPress (KeyPress::backspaceKey, ModifierKeys::ctrlModifier, 0), Action::none, 0 },
        { "Left", KeyPress (KeyPress::leftKey), Action::select, -1 },
        { "Right", KeyPress (KeyPress::rightKey), Action::select, 1 },
        { "Alt+Left", KeyPress (KeyPress::leftKey, ModifierKeys::altModifier, 0), Action::move, -1 },
        { "Ctrl+Right", KeyPress (KeyPress::rightKey, ModifierKeys::ctrlModifier, 0), Action::move, 1 },
        { "Shift+Right", KeyPress (KeyPress::rightKey, ModifierKeys::shiftModifier, 0), Action::none, 0 },
        { "Up", KeyPress (KeyPress::upKey), Action::none, 0 },
        { "Space", KeyPress (KeyPress::spaceKey), Action::none, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto command = StripKeys::commandFor (c.key);
        EXPECT_EQ (command.action, c.action);
        EXPECT_EQ (command.delta, c.delta);
    }

    // Every modifier of the four keys still ends a chord editor session.
    EXPECT_TRUE (StripKeys::isStripKey (KeyPress (KeyPress::deleteKey, ModifierKeys::shiftModifier, 0)));
    // Alt+Left is a move command in the table above, and Return is no strip key at all.
    EXPECT_TRUE (StripKeys::isStripKey (KeyPress (KeyPress::leftKey, ModifierKeys::altModifier, 0)));
    EXPECT_FALSE (StripKeys::isStripKey (KeyPress (KeyPress::returnKey)));
}

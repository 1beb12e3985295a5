/*
 * Maps a key press to a strip command without keeping any state. isStripKey looks at the key code
 * alone, while commandFor also weighs the modifiers, so a strip key can still give none.
 */
#include "ui/strip/StripKeys.h"

namespace StripKeys
{

bool isStripKey (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    return code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey || code == juce::KeyPress::leftKey
           || code == juce::KeyPress::rightKey;
}

Command commandFor (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();
    // Shift+Delete gives none, though isStripKey accepts it.
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        return { mods.isAnyModifierKeyDown() ? Action::none : Action::remove, 0 };

    if (code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey)
        return {};

    // Shift, and the Mac's Cmd (apart from Ctrl), are left to others.
    if (mods.isShiftDown() || mods.isCommandDown() != mods.isCtrlDown())
        return {};

    const auto delta = code == juce::KeyPress::leftKey ? -1 : 1;
    // Alt+Left gives move with -1, plain Right gives select with 1.
    return { mods.isAltDown() || mods.isCtrlDown() ? Action::move : Action::select, delta };
}

} // namespace StripKeys

/*
 * Publishes the caption and the eased hover value as component properties and adds Space as a key
 * that opens the menu.
 */
#include "ui/widgets/AnimatedComboBox.h"

#include "ui/anim/AnimUtil.h"
#include "ui/theme/LnfProps.h"

AnimatedComboBox::AnimatedComboBox (const juce::String& prefix)
{
    getProperties().set (LnfProps::prefix, prefix);
    getProperties().set (LnfProps::hover, 0.0);
    // The accessible title keeps the first letter and lowers the rest: "SCALE" becomes "Scale".
    setTitle (prefix.substring (0, 1) + prefix.substring (1).toLowerCase());
    // Only Tab gives it the focus, where the focus ring shows it.
    setMouseClickGrabsKeyboardFocus (false);
}

bool AnimatedComboBox::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::spaceKey)
    {
        showPopup();
        return true;
    }
    return juce::ComboBox::keyPressed (key);
}

bool AnimatedComboBox::tickAnimations (float dt)
{
    // An open menu keeps the highlight on after the pointer has left the box.
    hoverAnim.target = isMouseOver (true) || isPopupActive() ? 1.0f : 0.0f;
    return AnimUtil::tickProperty (*this, hoverAnim, LnfProps::hover, dt);
}

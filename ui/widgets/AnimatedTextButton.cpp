#include "ui/widgets/AnimatedTextButton.h"

#include "ui/anim/AnimUtil.h"
#include "ui/theme/LnfProps.h"

AnimatedTextButton::AnimatedTextButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
    getProperties().set (LnfProps::hover, 0.0);
    getProperties().set (LnfProps::on, 0.0);
    // Only Tab gives it the focus, where the focus ring shows it: a focus
    // left behind by a click would let Return click it unseen.
    setMouseClickGrabsKeyboardFocus (false);
}

bool AnimatedTextButton::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::spaceKey && isEnabled())
    {
        triggerClick();
        return true;
    }
    return juce::TextButton::keyPressed (key);
}

bool AnimatedTextButton::tickAnimations (float dt)
{
    const auto enabled = isEnabled();
    hoverAnim.target = enabled && isMouseOver (true) ? 1.0f : 0.0f;
    onAnim.target = getToggleState() ? 1.0f : 0.0f;
    downAnim.target = getState() == juce::Button::buttonDown ? 1.0f : 0.0f;
    enabledAnim.target = enabled ? 1.0f : 0.0f;

    // A button that starts disabled does not fade out when the editor opens.
    if (! initialised)
        enabledAnim.value = enabledAnim.target;
    initialised = true;

    const auto hoverMoved = AnimUtil::tickProperty (*this, hoverAnim, LnfProps::hover, dt);
    const auto onMoved = AnimUtil::tickProperty (*this, onAnim, LnfProps::on, dt);
    const auto downMoved = AnimUtil::tickProperty (*this, downAnim, LnfProps::down, dt);
    const auto enabledMoved = AnimUtil::tickProperty (*this, enabledAnim, LnfProps::enabled, dt);
    return hoverMoved || onMoved || downMoved || enabledMoved;
}

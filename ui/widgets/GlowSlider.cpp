/*
 * Turns the slider's state into three eased values and handles its arrow keys and double-clicks.
 * Each tick sets the targets from the current state, lets the position jump where gliding would be
 * wrong, then advances each animation together with the property it belongs to. The drag callbacks
 * keep a flag that isBeingDragged reads, and the tick relies on it to choose between jumping and
 * gliding.
 */
#include "ui/widgets/GlowSlider.h"

#include "ui/anim/AnimUtil.h"
#include "ui/theme/LnfProps.h"

GlowSlider::GlowSlider()
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
{
    // Angles run clockwise from the top: from 225 degrees to 495, which is 135 past a full turn,
    // leaving the gap at the bottom.
    setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    getProperties().set (LnfProps::glow, 0.0);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

bool GlowSlider::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto up = code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey;
    const auto down = code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey;
    // Returning false lets JUCE offer the key to the parent components, so arrows with a modifier
    // stay available to them.
    if (! (up || down) || key.getModifiers().isAnyModifierKeyDown() || ! isEnabled())
        return false;

    // A drag notification makes the step one gesture for the host and the undo history.
    const ScopedDragNotification drag (*this);
    setValue (getValue() + (up ? keyStep() : -keyStep()), juce::sendNotificationSync);
    return true;
}

double GlowSlider::keyStep() const
{
    const auto interval = getInterval();
    // A continuous range of 0 to 10 moves by 0.5 per press.
    return interval > 0.0 ? interval : (getMaximum() - getMinimum()) / 20.0;
}

juce::String GlowSlider::getTextFromValue (double value)
{
    return valueText ? valueText (value) : juce::Slider::getTextFromValue (value);
}

bool GlowSlider::isBeingDragged() const
{
    // The flag is also set during an arrow key's step, because ScopedDragNotification raises the
    // same callbacks as a mouse drag.
    return dragGesture || isMouseButtonDown();
}

void GlowSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! onDoubleClick)
        juce::Slider::mouseDoubleClick (e);
    else if (isEnabled())
        onDoubleClick();
}

void GlowSlider::startedDragging()
{
    dragGesture = true;
}

void GlowSlider::stoppedDragging()
{
    dragGesture = false;
}

bool GlowSlider::tickAnimations (float dt)
{
    const auto enabled = isEnabled();
    glowAnim.target = enabled && isMouseOverOrDragging (true) ? 1.0f : 0.0f;
    enabledAnim.target = enabled ? 1.0f : 0.0f;
    posAnim.target = (float) valueToProportionOfLength (getValue());

    // Nothing animates in when the editor opens, and a continuous knob
    // follows the mouse without lag; stepped knobs still glide between steps.
    if (! initialised)
    {
        posAnim.value = posAnim.target;
        enabledAnim.value = enabledAnim.target;
    }
    else if (isBeingDragged() && getInterval() <= 0.0)
    {
        posAnim.value = posAnim.target;
    }
    initialised = true;

    // The three results are stored before they are combined. Inside the || expression itself, a
    // moving glow would keep the other two animations from advancing.
    const auto glowMoved = AnimUtil::tickProperty (*this, glowAnim, LnfProps::glow, dt);
    const auto enabledMoved = AnimUtil::tickProperty (*this, enabledAnim, LnfProps::enabled, dt);
    const auto posMoved = AnimUtil::tickProperty (*this, posAnim, LnfProps::pos, dt);
    return glowMoved || enabledMoved || posMoved;
}

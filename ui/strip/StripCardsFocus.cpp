/*
 * Gives the cards a keyboard presence without taking clicks: every key except a Return that
 * onReturn has acted on yields false, so it travels on to the parents.
 */
#include "ui/strip/StripCardsFocus.h"

StripCardsFocus::StripCardsFocus()
{
    setTitle ("Cards");
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

juce::Rectangle<float> StripCardsFocus::focusRingArea() const
{
    if (selectedCard)
        if (const auto card = selectedCard())
            return *card;
    return getLocalBounds().toFloat();
}

bool StripCardsFocus::keyPressed (const juce::KeyPress& key)
{
    return key == juce::KeyPress (juce::KeyPress::returnKey) && onReturn && onReturn();
}

#pragma once

#include "ui/widgets/FocusRing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The strip's cards as one Tab stop, lying over their well: with it
    focused, the strip's keys (Left and Right select a card, Delete removes
    it) reach the strip as they do from the editor, Return opens the chord
    editor on the selected card (as a double-click does), and the focus
    ring goes round the selected card, or round the well while none is
    selected. Clicks go through to the strip. Message thread. */
class StripCardsFocus : public juce::Component,
                        public FocusRingArea
{
public:
    StripCardsFocus();

    juce::Rectangle<float> focusRingArea() const override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** The selected card's place in this component, if a card is selected. */
    std::function<std::optional<juce::Rectangle<float>>()> selectedCard;

    /** Return: whether it opened something. */
    std::function<bool()> onReturn;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripCardsFocus)
};

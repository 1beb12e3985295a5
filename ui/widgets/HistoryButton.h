#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A small round arrow button for undo (bending left) or redo (bending
    right). Every frame it asks whether there is a step to take and looks
    disabled while there is none. Return or Space activate it when it has
    the keyboard focus; a click does not take the focus. */
class HistoryButton : public juce::Button,
                      public Animated
{
public:
    enum class Direction
    {
        undo,
        redo
    };

    explicit HistoryButton (Direction arrowDirection);

    bool tickAnimations (float dt) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** Whether there is a step to take now; the button enables itself from it. */
    std::function<bool()> isAvailable;

    const Direction direction;
    cb::Anim hoverAnim;
    cb::Anim enabledAnim;
    bool initialised = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryButton)
};

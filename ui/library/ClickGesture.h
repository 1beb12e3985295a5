#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tells a click from a drag by how far the mouse went from the press,
    however long the press was held: JUCE's mouseWasDraggedSinceMouseDown
    also counts a press held longer than its drag time as a drag, which
    made slow clicks do nothing. */
class ClickGesture
{
public:
    /** Pixels from the press that end a click: where the strip's DRAG
        button starts a drag and JUCE's own drag detection starts. */
    static constexpr int travel = 4;

    void pressed() noexcept { moved = false; }
    void dragged (const juce::MouseEvent& e) noexcept { moved = moved || isAway (e); }

    /** Whether the release ends a click: the mouse never went `travel` or more from the press. */
    bool isClick (const juce::MouseEvent& release) const noexcept { return ! moved && ! isAway (release); }

private:
    static bool isAway (const juce::MouseEvent& e) noexcept
    {
        return juce::roundToInt (e.position.getDistanceFrom (e.mouseDownPosition)) >= travel;
    }

    bool moved = false;
};

/** A component that tells its clicks from drags with a ClickGesture:
    clicked() runs on each release that ends a click. */
class ClickableComponent : public juce::Component
{
public:
    void mouseDown (const juce::MouseEvent&) override { click.pressed(); }
    void mouseDrag (const juce::MouseEvent& e) override { click.dragged (e); }
    void mouseUp (const juce::MouseEvent& e) override
    {
        if (click.isClick (e))
            clicked (e);
    }

protected:
    /** A release that ends a click, anywhere (also outside the component). */
    virtual void clicked (const juce::MouseEvent& release) = 0;

private:
    ClickGesture click;
};

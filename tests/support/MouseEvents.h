#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mouse events for driving a component's real handlers in tests, made from
    the desktop's main mouse source. Positions are in the component's own
    coordinates. A press is remembered so that drags and the release carry
    the press position, as JUCE's own events do. */
class MouseEvents
{
public:
    explicit MouseEvents (juce::Component& target) : component (target) {}

    juce::MouseEvent at (juce::Point<float> position, bool dragged = false,
                         juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier) const
    {
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position,
                 mods,
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &component,
                 &component,
                 juce::Time::getCurrentTime(),
                 downPosition,
                 downTime,
                 1,
                 dragged };
    }

    void move (juce::Point<float> p) { component.mouseMove (at (p, false, {})); }
    void exit (juce::Point<float> p) { component.mouseExit (at (p, false, {})); }

    void down (juce::Point<float> p)
    {
        downPosition = p;
        downTime = juce::Time::getCurrentTime();
        component.mouseDown (at (p));
    }

    void drag (juce::Point<float> p) { component.mouseDrag (at (p, true)); }

    void up (juce::Point<float> p)
    {
        component.mouseUp (at (p, p != downPosition));
    }

    /** Press and release at one point. */
    void click (juce::Point<float> p)
    {
        down (p);
        up (p);
    }

    /** Press at from, drag through evenly spaced points to to, release there. */
    void dragTo (juce::Point<float> from, juce::Point<float> to, int steps = 8)
    {
        down (from);
        for (int i = 1; i <= steps; ++i)
            drag (from + (to - from) * ((float) i / (float) steps));
        up (to);
    }

private:
    juce::Component& component;
    juce::Point<float> downPosition;
    juce::Time downTime;
};

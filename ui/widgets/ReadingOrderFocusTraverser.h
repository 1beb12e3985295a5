#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Tab order as the controls are seen: inside each component, its children
    row by row from the top, and each row from left to right, a child's own
    controls following it. Taken from the top, a row is the run of children
    whose middles lie above the lowest bottom of the row so far, so controls
    of different heights beside one another (a wordmark and the buttons
    after it, a knob and the button beside it) are one row. Children without a
    stop in them take no place at all.

    A keyboard focus container is a stop of its own, its controls belong to
    its own order; the container the traversal runs in is no stop: from it,
    Tab goes to its first control and Shift+Tab to its last, and past either
    end the order wraps (JUCE's moveKeyboardFocusToSibling). Message thread. */
class ReadingOrderFocusTraverser : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    juce::Component* getDefaultComponent (juce::Component* parentComponent) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parentComponent) override;

    /** Siblings in reading order: rows from the top, each from the left. */
    static std::vector<juce::Component*> inReadingOrder (std::vector<juce::Component*> siblings);

private:
    static void collect (juce::Component& parent, std::vector<juce::Component*>& out);
    juce::Component* step (juce::Component* current, bool forwards);
};

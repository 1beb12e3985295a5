#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The sizes the editor may take: its design's shape, from minScale to
    maxScale of the design's size. A corner drag keeps the shape as JUCE's
    constrainer does; a size given as a whole (a host resizing its window,
    which no edge is dragged for) becomes the largest size of that shape
    that fits inside it, so the editor never reaches past the host's window. */
class EditorSizeLimits : public juce::ComponentBoundsConstrainer
{
public:
    EditorSizeLimits (int designWidth, int designHeight, float minScale, float maxScale);

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    /** Set by the corner while a person drags it. */
    bool draggingCorner = false;

private:
    int designWidth, designHeight;
    float minScale, maxScale;
};

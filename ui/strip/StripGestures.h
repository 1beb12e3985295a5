#pragma once

#include "ui/strip/CardLayout.h"
#include "ui/strip/StripCards.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The chord strip's mouse gestures on its cards: a click selects a card,
    cycles its length or removes it (by the part pressed and released on);
    a held card sounds; a card dragged along the strip is reordered, one
    dragged out of the window is handed to the host; a right-click opens
    the card's menu and a double-click its chord editor. It also follows the
    pointer for the hovered card. It only decides: the strip is asked and
    told through the functions below. */
class StripGestures
{
public:
    using Part = CardLayout::Part;

    /** Pixels before a press becomes a reorder. */
    static constexpr int reorderThreshold = 5;

    StripGestures (juce::Component& strip, StripCards& cards);

    // What the gestures ask of the strip.
    std::function<int (juce::Point<float>)> cardAt;
    std::function<Part (int, juce::Point<float>)> partAt;
    std::function<CardLayout()> layout;
    std::function<std::vector<double>()> lengths;

    // What they make it do.
    std::function<void (int)> openMenu;
    std::function<void (int)> openEditor;
    std::function<void (int)> holdCard;
    std::function<void()> releaseCard;
    std::function<void (int from, int to)> moveCard;
    std::function<void (int index, const juce::String& name)> dragOut;
    std::function<void (int index, Part part)> clicked; // released on the part it was pressed on
    std::function<void (juce::Point<float>)> clickedBeside;

    void mouseAt (juce::Point<float> position, bool inside);
    void mouseDown (const juce::MouseEvent& e);
    void mouseDrag (const juce::MouseEvent& e);
    void mouseUp (const juce::MouseEvent& e);
    void mouseDoubleClick (const juce::MouseEvent& e);

    /** A reorder in progress ends, its card back in its place. */
    void cancel();

    /** The card under a resting pointer, after the cards moved. */
    void updateHover();

    bool isReordering() const noexcept { return reordering; }
    bool isDraggingOut() const noexcept { return externalDragStarted; }
    int hovered() const noexcept { return hoverIndex; }
    juce::Point<float> pointer() const noexcept { return lastPointer; }
    bool pointerInside() const noexcept { return inside; }

    /** The card pressed last, -1 when none. */
    int pressed() const noexcept { return pressIndex; }
    /** The card carried by a reorder, -1 when none. */
    int carried() const noexcept;
    /** Where the carried card would go, and its left edge. */
    int reorderTarget() const noexcept { return target; }
    float carriedX() const noexcept { return dragX; }

    /** Shows a resting pointer over card index at point (renders). */
    void restPointerOn (int index, juce::Point<float> point);

    /** Shows card index carried to x, bound for place to (renders). */
    void carry (int index, float x, int to);

private:
    bool leftWindow (const juce::MouseEvent& e) const;

    juce::Component& strip;
    StripCards& cards;
    int hoverIndex = -1;
    juce::Point<float> lastPointer; // the last mouse position seen
    bool inside = false;
    int pressIndex = -1;
    Part pressPart = Part::none;
    bool reordering = false;
    bool externalDragStarted = false;
    float grabOffset = 0.0f;
    float dragX = 0.0f;
    int target = -1;
};

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Where the chord strip's cards go, as pure geometry: from the strip's size
    and the cards' lengths (in bars, in display order) to where each card
    sits, and from a card's animated shape to the rectangles of its parts,
    which are also where they take clicks. Holds no state beyond the size. */
class CardLayout
{
public:
    /** One laid-out card. */
    struct Span
    {
        float x = 0.0f;
        float w = 0.0f;
    };

    enum class Part
    {
        none = 0,
        body = 1,
        length = 2,
        remove = 3
    };

    /** Where the parts of one card are drawn, which is also where they take
        clicks. */
    struct CardRects
    {
        juce::Rectangle<float> body;   // the card as drawn, fading in or lifted
        juce::Rectangle<float> name;   // the chord name's box
        juce::Rectangle<float> pill;   // the length pill as drawn
        juce::Rectangle<float> remove; // the × badge, on the card's top edge
    };

    /** A card's animated shape: its place and width, how far it has faded
        in (1 shown), lifted (1 held by a reorder) and widened its pill. */
    struct CardShape
    {
        float x = 0.0f;
        float w = 0.0f;
        float appear = 1.0f;
        float lift = 0.0f;
        float wide = 0.0f;
    };

    /** What a pad dropped at some x does: replaces the chord of card
        `replace`, or inserts a card at `insert`; -1 for neither. */
    struct DropTarget
    {
        int replace = -1;
        int insert = -1;
    };

    /** The rounded well the cards sit in. */
    struct Well
    {
        float mid = 0.0f;            // width of the strip area
        juce::Rectangle<float> area; // the well
        float x0 = 0.0f;             // left edge of the first card
        float bandTop = 0.0f;        // top of the 48 px card band
    };

    static constexpr float cardGap = 6.0f;
    static constexpr float bandHeight = 48.0f;
    static constexpr float removeSize = 14.0f; // the × badge, drawn and clicked alike

    /** Stands for the drop phantom inside a display order. */
    static constexpr int phantomSlot = -2;

    /** The order the cards of a strip of `count` show in: card `moving`
        (-1: none) taken out and shown at place `movingTo`, or else the
        phantom of a hovering pad at `dropAt` (-1: none). */
    static std::vector<int> displayOrder (int count, int moving, int movingTo, int dropAt);

    /** The layout of a strip component this size. */
    CardLayout (int stripWidth, int stripHeight);

    Well well() const;

    /** The cards of these lengths, left to right. */
    std::vector<Span> spans (const std::vector<double>& lengthsBars) const;

    /** Where a card dropped at x would be inserted among cards of these lengths. */
    int insertIndexAt (const std::vector<double>& lengthsBars, float x) const;

    /** What a pad dropped at x does: over the middle of a card it replaces
        that card's chord, elsewhere it inserts, unless the strip is full. */
    DropTarget dropTargetAt (const std::vector<double>& lengthsBars, float x, bool full) const;

    /** The place among the others that card `moving` (of cards of these
        lengths, in strip order) dragged to x would take. */
    int reorderTargetFor (const std::vector<double>& lengthsBars, int moving, float x) const;

    /** A dragged card's left edge for pointer x, kept within the well give
        or take the overshoot. */
    float clampDragX (float x, float cardWidth) const;

    /** The card under the point, -1 when none. The × of the selected and
        the hovered card counts as part of it, also where it rises above the
        band; the dragged card (-1: none) and later cards are on top. */
    int cardAt (const std::vector<CardShape>& cards, juce::Point<float> point, int dragged, int selected,
                int hovered) const;

    /** Whether the point is on a card of this place in the card band. */
    bool bandContains (const CardShape& card, juce::Point<float> point) const;

    static CardRects cardRects (const CardShape& card, float bandTop);

    /** The part of a card under the point; `removeShown`: its × shows. */
    static Part partAt (const CardRects& rects, bool removeShown, juce::Point<float> point);

private:
    int width, height;
};

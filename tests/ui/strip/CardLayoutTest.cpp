/*
 * Pins the card strip's geometry to exact pixels, from where the cards sit to what a mouse
 * position means. Each test walks a table of inputs and expected results, with SCOPED_TRACE
 * identifying the failing row. Questions that depend on the strip's size mostly go to one shared
 * constant strip, while the parts of a single card and the display order come from static
 * functions. No case changes any shared state, so the rows don't depend on their order.
 */
#include "ui/strip/CardLayout.h"

#include <gtest/gtest.h>

// The strip as the editor lays it out: 860 x 80, the well from x 82 with
// 624 px for the cards, the first card at x 88, the card band from y 16.
namespace
{
const CardLayout strip { 860, 80 };

using Part = CardLayout::Part;
using Lengths = std::vector<double>;
} // namespace

TEST (CardLayout, CardsTakeTheirLengthAndShrinkOnlyWhenTheWellIsFull)
{
    struct Case
    {
        const char* what;
        int width;
        Lengths lengths;
        std::vector<CardLayout::Span> expected;
    };
    // A bar takes 120 px including a 6 px gap, so half a bar is 54 px wide, one bar 114 and two
    // bars 234. At width 300 the well keeps 64 px for cards; less one gap that leaves 58, so each
    // of two cards gets 29 px, 23 of them its own width.
    const std::vector<Case> cases {
        { "no cards", 860, {}, {} },
        { "1-bar cards at full size", 860, { 1, 1, 1 }, { { 88, 114 }, { 208, 114 }, { 328, 114 } } },
        { "half and two bars", 860, { 0.5, 2 }, { { 88, 54 }, { 148, 234 } } },
        { "a narrow strip squeezes them", 300, { 1, 1 }, { { 88, 23 }, { 117, 23 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto spans = CardLayout (c.width, 80).spans (c.lengths);
        // The loop below indexes both vectors, so a wrong count has to end the test here.
        ASSERT_EQ (spans.size(), c.expected.size());
        for (size_t i = 0; i < spans.size(); ++i)
        {
            EXPECT_FLOAT_EQ (spans[i].x, c.expected[i].x) << i;
            EXPECT_FLOAT_EQ (spans[i].w, c.expected[i].w) << i;
        }
    }

    // Sixteen cards share the well's 618 px (with one gap's slack) evenly.
    const auto full = strip.spans (Lengths (16, 1.0));
    // Fifteen steps of 38.625 from 88 reach 667.375; with a width of 32.625 the last card ends at
    // 700, 6 px short of the well's end at 706.
    EXPECT_FLOAT_EQ (full.back().x, 88.0f + 15 * 38.625f);
    EXPECT_FLOAT_EQ (full.back().w, 38.625f - 6.0f);
}

TEST (CardLayout, PadsReplaceOverACardsMiddleAndInsertAtTheNearestGap)
{
    struct Case
    {
        Lengths lengths;
        float x;
        bool full;
        // An index, or -1 when that action isn't offered; no row expects both at once.
        int replace, insert;
    };
    // The edges that insert instead of replacing are 28 px on a 114 px card and 13.5 px on a 54 px
    // one, so the half-bar card at 88 starts replacing at 101.5, between the last two rows. The
    // replace zone includes its left limit, 236, but not its right one, 294.
    const std::vector<Case> cases {
        { {}, 300, false, -1, 0 },
        { { 1, 1, 1 }, 240, false, 1, -1 },  // card 1 (208 .. 322) replaces from 236 to 294
        { { 1, 1, 1 }, 236, false, 1, -1 },
        { { 1, 1, 1 }, 294, false, -1, 2 },  // its right edge: before card 2 at 328
        { { 1, 1, 1 }, 230, false, -1, 1 },
        { { 1, 1, 1 }, 147, false, 0, -1 },  // card 0's middle
        { { 1, 1, 1 }, 500, false, -1, 3 },  // past the last card
        { { 1, 1, 1 }, 300, true, -1, -1 },  // a full strip takes no new card
        { { 1, 1, 1 }, 240, true, 1, -1 },   // but still replaces
        { { 0.5 }, 101, false, -1, 0 },      // a half-bar card's edges are 13.5 px
        { { 0.5 }, 102, false, 0, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.lengths.size() << " cards, x " << c.x << (c.full ? ", full" : ""));
        const auto target = strip.dropTargetAt (c.lengths, c.x, c.full);
        EXPECT_EQ (target.replace, c.replace);
        EXPECT_EQ (target.insert, c.insert);
    }

    // Distances are to the cards' left edges at 88 and 208: 147 is 59 and 61 px away and gives 0,
    // 150 is 62 and 58 px away and gives 1.
    EXPECT_EQ (strip.insertIndexAt ({ 1, 1, 1 }, 147), 0);
    EXPECT_EQ (strip.insertIndexAt ({ 1, 1, 1 }, 150), 1);
}

TEST (CardLayout, ADraggedCardTakesThePlaceNearestItsLeftEdge)
{
    struct Case
    {
        Lengths lengths;
        int moving;
        float x;
        int expected;
    };
    // Places are counted with the dragged card taken out. With the 2-bar card lifted, the first
    // 1-bar card fills 88 to 202, so the next place starts at 208, although that card sits at 328
    // before the drag. An x far past the end gives the last index.
    const std::vector<Case> cases {
        { { 1, 1, 1 }, 0, 210, 1 },
        { { 1, 1, 1 }, 0, 60, 0 },
        { { 1, 1, 1 }, 0, 900, 2 },
        { { 2, 1, 1 }, 0, 208, 1 },   // after the first 1-bar card
        { { 1, 1, 0.5 }, 2, 88, 0 },
        { { 1, 1, 0.5 }, 2, 330, 2 }, // back where it was
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "card " << c.moving << " at " << c.x);
        EXPECT_EQ (strip.reorderTargetFor (c.lengths, c.moving, c.x), c.expected);
    }

    // It may leave the well by 20 px at either end.
    EXPECT_FLOAT_EQ (strip.clampDragX (10, 114), 68);
    // 606 puts the card's right edge at 720, 20 px beyond the 700 where a full row ends.
    EXPECT_FLOAT_EQ (strip.clampDragX (700, 114), 606);
    EXPECT_FLOAT_EQ (strip.clampDragX (300, 114), 300);
}

TEST (CardLayout, PartsOfWideNarrowAndMovingCards)
{
    struct Case
    {
        const char* what;
        CardLayout::CardShape shape;
        juce::Rectangle<float> body, name, pill, remove;
    };
    // The name stays 5 px below the body's top, the badge 9 px above it, and the pill ends 5 px
    // above the body's bottom. In the last row the body is 5 px shorter, so the pill rises by 4.5
    // px while the name and badge drop by 0.5.
    const std::vector<Case> cases {
        { "wide", { 100, 114, 1, 0, 1 }, { 100, 16, 114, 48 }, { 106, 21, 102, 20 }, { 105, 45, 44, 14 }, { 200, 7, 14, 14 } },
        { "narrow", { 100, 24, 1, 0, 0 }, { 100, 16, 24, 48 }, { 102, 21, 20, 20 }, { 102, 45, 20, 14 }, { 110, 7, 14, 14 } },
        { "fading in and lifted", { 100, 114, 0.5f, 1, 1 }, { 100, 16.5f, 114, 43 }, { 106, 21.5f, 102, 20 },
          { 105, 40.5f, 44, 14 }, { 200, 7.5f, 14, 14 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto rects = CardLayout::cardRects (c.shape, 16);
        EXPECT_EQ (rects.body, c.body);
        EXPECT_EQ (rects.name, c.name);
        EXPECT_EQ (rects.pill, c.pill);
        EXPECT_EQ (rects.remove, c.remove);
    }
}

TEST (CardLayout, ClicksFindTheRemoveBadgeOnlyWhenShownAndThePillWithItsMargin)
{
    const auto rects = CardLayout::cardRects ({ 100, 114, 1, 0, 1 }, 16);
    struct Case
    {
        juce::Point<float> point;
        bool removeShown;
        Part expected;
    };
    // Body is the fallback: with the badge hidden, (205, 10) gives body even though it lies above
    // the body's top at 16. The pill starts at x 105, so 103 is within its margin and 102 is not.
    const std::vector<Case> cases {
        { { 205, 10 }, true, Part::remove },
        { { 205, 10 }, false, Part::body },
        { { 110, 50 }, true, Part::length },
        { { 103, 44 }, false, Part::length }, // 2 px outside the pill
        { { 102, 50 }, false, Part::body },
        { { 150, 30 }, true, Part::body },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (CardLayout::partAt (rects, c.removeShown, c.point), c.expected);
    }

    const CardLayout::CardShape card { 100, 114 };
    // The left and top limits, 100 and 16, belong to the card; the right and bottom ones, 214 and
    // 64, don't.
    EXPECT_TRUE (strip.bandContains (card, { 100, 16 }));
    EXPECT_TRUE (strip.bandContains (card, { 150, 63.9f }));
    EXPECT_FALSE (strip.bandContains (card, { 214, 16 }));
    EXPECT_FALSE (strip.bandContains (card, { 150, 64 }));
    EXPECT_FALSE (strip.bandContains (card, { 150, 15.9f }));
}

TEST (CardLayout, DisplayOrderShowsTheDraggedCardAtItsTargetOrThePhantomAtTheDrop)
{
    constexpr auto phantom = CardLayout::phantomSlot;
    struct Case
    {
        const char* what;
        // Here -1 means no drag or no drop; movingTo counts places after the moving card has been
        // taken out.
        int count, moving, movingTo, dropAt;
        std::vector<int> expected;
    };
    const std::vector<Case> cases {
        { "plain", 3, -1, -1, -1, { 0, 1, 2 } },
        { "card 0 dragged to the end", 3, 0, 2, -1, { 1, 2, 0 } },
        { "card 2 dragged to the front", 3, 2, 0, -1, { 2, 0, 1 } },
        { "a target past the end stays at the end", 3, 1, 9, -1, { 0, 2, 1 } },
        { "a drag wins over a drop", 3, 0, 1, 0, { 1, 0, 2 } },
        { "a card out of range is no drag", 3, 5, 0, -1, { 0, 1, 2 } },
        { "the phantom between cards", 3, -1, -1, 1, { 0, phantom, 1, 2 } },
        { "the phantom after the last", 2, -1, -1, 7, { 0, 1, phantom } },
        { "the phantom in an empty strip", 0, -1, -1, 0, { phantom } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (CardLayout::displayOrder (c.count, c.moving, c.movingTo, c.dropAt), c.expected);
    }
}

TEST (CardLayout, ClicksHitTheCardOnTopAndTheRemoveBadgeAboveTheBand)
{
    // Two cards side by side and a third dragged over the second.
    const std::vector<CardLayout::CardShape> cards { { 88, 114 }, { 208, 114 }, { 250, 114 } };
    struct Case
    {
        const char* what;
        juce::Point<float> point;
        int dragged, selected, hovered;
        int expected;
    };
    // The first card's badge covers x 188 to 202 and y 7 to 21, so (195, 10) hits it above the
    // band, but only while the card is selected or hovered. At x 260 the second card (208 to 322)
    // and the third (250 to 364) overlap.
    const std::vector<Case> cases {
        { "on the first", { 100, 30 }, -1, -1, -1, 0 },
        { "between the first two", { 205, 30 }, -1, -1, -1, -1 },
        { "where two overlap, the first in order", { 260, 30 }, -1, -1, -1, 1 },
        { "where two overlap, the dragged one", { 260, 30 }, 2, -1, -1, 2 },
        { "above the band, no badge shown", { 195, 10 }, -1, -1, -1, -1 },
        { "above the band on the selected card's badge", { 195, 10 }, -1, 0, -1, 0 },
        { "on the hovered card's badge", { 195, 10 }, -1, -1, 0, 0 },
        { "the second card's badge", { 315, 10 }, -1, 1, 1, 1 },
        { "below the band", { 100, 64 }, -1, -1, -1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (strip.cardAt (cards, c.point, c.dragged, c.selected, c.hovered), c.expected);
    }
}

#include "ui/strip/CardLayout.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float pixelsPerBar = 120.0f; // a 1-bar card is at most 114 px wide
constexpr float areaHeight = 60.0f;
constexpr float dragOvershoot = 20.0f; // the dragged card may leave the area by this much
// A pad over a card replaces its chord, except within this much of its
// edges (a quarter of the card, at most 28 px), where it inserts beside it.
constexpr float replaceEdgeFraction = 0.25f;
constexpr float replaceEdgeLimit = 28.0f;
} // namespace

CardLayout::CardLayout (int stripWidth, int stripHeight) : width (stripWidth), height (stripHeight) {}

CardLayout::Well CardLayout::well() const
{
    const auto inner = juce::jmax (0, width - 40);
    const auto left = juce::jmin (inner, 62);
    const auto right = juce::jmin (inner - left, 134);
    const auto mid = inner - left - right;
    const auto top = (float) (juce::jmax (height, 0) - 60) / 2.0f;

    Well g;
    g.mid = (float) mid;
    g.area = { (float) (20 + left), top, (float) mid, areaHeight };
    g.x0 = (float) (20 + left) + cardGap;
    g.bandTop = top + cardGap;
    return g;
}

std::vector<CardLayout::Span> CardLayout::spans (const std::vector<double>& lengthsBars) const
{
    std::vector<Span> result;
    if (lengthsBars.empty())
        return result;

    auto total = 0.0;
    for (const auto length : lengthsBars)
        total += length;

    const auto geo = well();
    const auto unit = total <= 0.0 ? pixelsPerBar
                                   : juce::jmin (pixelsPerBar, (juce::jmax (0.0f, geo.mid - 12.0f) + cardGap) / (float) total);
    auto x = geo.x0;
    result.reserve (lengthsBars.size());
    for (const auto length : lengthsBars)
    {
        const auto w = unit * (float) length;
        result.push_back ({ x, w - cardGap });
        x += w;
    }
    return result;
}

int CardLayout::insertIndexAt (const std::vector<double>& lengthsBars, float x) const
{
    const auto n = (int) lengthsBars.size();
    if (n == 0)
        return 0;

    const auto placed = spans (lengthsBars);
    auto best = 0;
    auto bestDistance = std::numeric_limits<float>::max();
    for (int k = 0; k <= n; ++k)
    {
        const auto p = k < n ? placed[(size_t) k].x : placed.back().x + placed.back().w + cardGap;
        const auto distance = std::abs (p - x);
        if (distance < bestDistance)
        {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

CardLayout::DropTarget CardLayout::dropTargetAt (const std::vector<double>& lengthsBars, float x, bool full) const
{
    const auto placed = spans (lengthsBars);
    for (int i = 0; i < (int) placed.size(); ++i)
    {
        const auto& span = placed[(size_t) i];
        const auto edge = juce::jmin (span.w * replaceEdgeFraction, replaceEdgeLimit);
        if (span.x + edge <= x && x < span.x + span.w - edge)
            return { i, -1 };
    }
    return { -1, full ? -1 : insertIndexAt (lengthsBars, x) };
}

int CardLayout::reorderTargetFor (const std::vector<double>& lengthsBars, int moving, float x) const
{
    std::vector<double> others;
    for (int i = 0; i < (int) lengthsBars.size(); ++i)
        if (i != moving)
            others.push_back (lengthsBars[(size_t) i]);
    const auto movingLength = moving >= 0 && moving < (int) lengthsBars.size() ? lengthsBars[(size_t) moving] : 1.0;

    auto best = 0;
    auto bestDistance = std::numeric_limits<float>::max();
    for (int j = 0; j <= (int) others.size(); ++j)
    {
        auto order = others;
        order.insert (order.begin() + j, movingLength);
        const auto distance = std::abs (spans (order)[(size_t) j].x - x);
        if (distance < bestDistance)
        {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<int> CardLayout::displayOrder (int count, int moving, int movingTo, int dropAt)
{
    std::vector<int> order;
    order.reserve ((size_t) count + 1);

    if (moving >= 0 && moving < count)
    {
        for (int i = 0; i < count; ++i)
            if (i != moving)
                order.push_back (i);
        const auto at = juce::jlimit (0, (int) order.size(), movingTo);
        order.insert (order.begin() + at, moving);
        return order;
    }

    for (int i = 0; i < count; ++i)
        order.push_back (i);
    if (dropAt >= 0)
        order.insert (order.begin() + juce::jmin (dropAt, count), phantomSlot);
    return order;
}

int CardLayout::cardAt (const std::vector<CardShape>& cards, juce::Point<float> point, int dragged, int selected,
                        int hovered) const
{
    const auto count = (int) cards.size();
    const auto top = well().bandTop;
    const auto onRemove = [&] (int i)
    {
        const auto shown = i >= 0 && i < count && (i == selected || i == hovered);
        return shown && cardRects (cards[(size_t) i], top).remove.contains (point);
    };

    // A shown × belongs to its card where it rises above the band; the
    // dragged card and later cards are drawn on top, so they are hit first.
    if (onRemove (dragged))
        return dragged;
    for (int i = count - 1; i >= 0; --i)
        if (onRemove (i))
            return i;

    if (dragged >= 0 && dragged < count && bandContains (cards[(size_t) dragged], point))
        return dragged;
    for (int i = 0; i < count; ++i)
        if (bandContains (cards[(size_t) i], point))
            return i;
    return -1;
}

float CardLayout::clampDragX (float x, float cardWidth) const
{
    const auto geo = well();
    const auto low = geo.x0 - dragOvershoot;
    const auto high = geo.x0 + juce::jmax (geo.mid - 12.0f, 0.0f) - cardWidth + dragOvershoot;
    if (x < low)
        return low;
    if (x > high)
        return high;
    return x;
}

bool CardLayout::bandContains (const CardShape& card, juce::Point<float> point) const
{
    const auto top = well().bandTop;
    return card.x <= point.x && point.x < card.x + juce::jmax (card.w, 0.0f) && top <= point.y && point.y < top + bandHeight;
}

CardLayout::CardRects CardLayout::cardRects (const CardShape& card, float bandTop)
{
    const auto x = card.x;
    const auto w = juce::jmax (card.w, 0.0f);
    const auto inset = 5.0f * (1.0f - card.appear);
    const auto y = bandTop + inset - 2.0f * card.lift;

    CardRects r;
    r.body = { x, y, w, juce::jmax (bandHeight - 2.0f * inset, 0.0f) };

    // The name's side margins grow from 2 to 6 px as the card widens from 40 to 60 px.
    const auto pad = w < 40.0f ? 2.0f : 2.0f + 4.0f * juce::jmin (1.0f, (w - 40.0f) / 20.0f);
    r.name = { x + pad, y + 5.0f, juce::jmax (w - 2.0f * pad, 0.0f), 20.0f };

    // The pill is centred on narrow cards and slides to the left edge as the
    // card widens from 28 to 40 px.
    const auto pw = juce::jmin (juce::jmax (w - 4.0f, 0.0f), 20.0f + 24.0f * card.wide);
    const auto centred = x + w / 2.0f - pw / 2.0f;
    const auto px = centred + (x + 5.0f - centred) * juce::jlimit (0.0f, 1.0f, (w - 28.0f) / 12.0f);
    r.pill = { px, r.body.getBottom() - 19.0f, pw, 14.0f };

    // The badge sits on the top edge, above the name's box, so that it fits
    // every card: at the right end of a wide card, centred on a narrow one.
    const auto cx = x + juce::jmax (w / 2.0f, w - removeSize / 2.0f);
    r.remove = { cx - removeSize / 2.0f, y + 5.0f - removeSize, removeSize, removeSize };
    return r;
}

CardLayout::Part CardLayout::partAt (const CardRects& rects, bool removeShown, juce::Point<float> point)
{
    if (removeShown && rects.remove.contains (point))
        return Part::remove;

    // The pill's hit box is 2 px larger on each side than the pill.
    if (rects.pill.expanded (2.0f).contains (point))
        return Part::length;

    return Part::body;
}

/*
 * Works out the keyboard order afresh from the component tree on each request and keeps no state
 * between calls. collect() walks down through the children and gathers the stops under each;
 * inReadingOrder() decides in which order those groups are joined. Next and previous both go
 * through step(), which finds the current component in the finished list and takes its neighbour.
 */
#include "ui/widgets/ReadingOrderFocusTraverser.h"

#include <algorithm>

std::vector<juce::Component*> ReadingOrderFocusTraverser::inReadingOrder (std::vector<juce::Component*> siblings)
{
    const auto middle = [] (const juce::Component* c) { return c->getY() + c->getHeight() / 2; };
    // The row scan below takes a contiguous run and ends at the first child that does not fit, so
    // the tops must already ascend.
    std::stable_sort (siblings.begin(), siblings.end(),
                      [] (const juce::Component* a, const juce::Component* b) { return a->getY() < b->getY(); });

    std::vector<juce::Component*> ordered;
    ordered.reserve (siblings.size());
    for (size_t start = 0; start < siblings.size();)
    {
        // With A from y 0 to 40, B from 10 to 30 and C from 30 to 70, B's middle 20 lies above 40
        // and joins A's row; C's middle 50 does not and starts the next.
        auto end = start + 1;
        auto bottom = siblings[start]->getBottom();
        for (; end < siblings.size() && middle (siblings[end]) < bottom; ++end)
            bottom = std::max (bottom, siblings[end]->getBottom());

        const auto rowStart = ordered.size();
        ordered.insert (ordered.end(), siblings.begin() + (std::ptrdiff_t) start, siblings.begin() + (std::ptrdiff_t) end);
        std::stable_sort (ordered.begin() + (std::ptrdiff_t) rowStart, ordered.end(),
                          [] (const juce::Component* a, const juce::Component* b) { return a->getX() < b->getX(); });
        start = end;
    }

    // An explicit order, where one is given, comes before the geometry.
    const auto order = [] (const juce::Component* c)
    {
        const auto explicitOrder = c->getExplicitFocusOrder();
        // Unset (0) becomes the largest int and sorts last: explicit orders 0, 2, 1 come out as 1,
        // 2, 0. The stable sort leaves equal orders in reading order.
        return explicitOrder > 0 ? explicitOrder : std::numeric_limits<int>::max();
    };
    std::stable_sort (ordered.begin(), ordered.end(),
                      [&] (const juce::Component* a, const juce::Component* b) { return order (a) < order (b); });
    return ordered;
}

void ReadingOrderFocusTraverser::collect (juce::Component& parent, std::vector<juce::Component*>& out)
{
    // Only children with a stop in them are placed: an overlay that takes
    // no focus (a focus ring over the whole window) must not join every row.
    std::vector<juce::Component*> children;
    // Runs parallel to children: stops[i] holds what was found in children[i], so both are pushed
    // together.
    std::vector<std::vector<juce::Component*>> stops;
    for (auto* child : parent.getChildren())
    {
        // Skipping the child here leaves out its whole subtree too.
        if (! child->isVisible() || ! child->isEnabled())
            continue;
        std::vector<juce::Component*> inside;
        if (child->getWantsKeyboardFocus())
            inside.push_back (child);
        if (! child->isKeyboardFocusContainer())
            collect (*child, inside);
        if (inside.empty())
            continue;
        children.push_back (child);
        stops.push_back (std::move (inside));
    }

    // The sort works on a copy, so an index found in children still points at the right entry of
    // stops.
    for (auto* child : inReadingOrder (children))
    {
        const auto& inside = stops[(size_t) (std::find (children.begin(), children.end(), child) - children.begin())];
        out.insert (out.end(), inside.begin(), inside.end());
    }
}

std::vector<juce::Component*> ReadingOrderFocusTraverser::getAllComponents (juce::Component* parentComponent)
{
    std::vector<juce::Component*> components;
    if (parentComponent != nullptr)
        collect (*parentComponent, components);
    return components;
}

juce::Component* ReadingOrderFocusTraverser::getDefaultComponent (juce::Component* parentComponent)
{
    const auto all = getAllComponents (parentComponent);
    return all.empty() ? nullptr : all.front();
}

juce::Component* ReadingOrderFocusTraverser::step (juce::Component* current, bool forwards)
{
    if (current == nullptr)
        return nullptr;

    // The container itself: into its controls.
    if (current->isKeyboardFocusContainer())
    {
        // A container with nothing inside falls through and is looked up as a stop among its own
        // surroundings.
        const auto inside = getAllComponents (current);
        if (! inside.empty())
            return forwards ? inside.front() : inside.back();
    }

    // Without an enclosing container the list is empty, and a hidden or disabled component is not
    // in it; both end in nullptr.
    const auto all = getAllComponents (current->findKeyboardFocusContainer());
    const auto at = std::find (all.begin(), all.end(), current);
    if (at == all.end())
        return nullptr;
    if (forwards)
        return std::next (at) != all.end() ? *std::next (at) : nullptr;
    return at != all.begin() ? *std::prev (at) : nullptr;
}

juce::Component* ReadingOrderFocusTraverser::getNextComponent (juce::Component* current)
{
    return step (current, true);
}

juce::Component* ReadingOrderFocusTraverser::getPreviousComponent (juce::Component* current)
{
    return step (current, false);
}

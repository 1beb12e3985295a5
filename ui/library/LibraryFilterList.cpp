/*
 * Shows a titled column of items of which at most one is selected, and reports each change through
 * onChange. Mouse events only set the hovered and selected indices; tickAnimations() turns them
 * into fade amounts that paint() reads. The two vectors of amounts are sized with the items and
 * indexed alongside them, so their lengths must stay equal.
 */
#include "ui/library/LibraryFilterList.h"

#include "ui/theme/Theme.h"

LibraryFilterList::LibraryFilterList (const juce::String& listTitle, const std::vector<std::string>& itemTexts)
    : title (listTitle),
      selectedAmounts (itemTexts.size()),
      hoverAmounts (itemTexts.size())
{
    for (const auto& text : itemTexts)
        items.add (juce::String::fromUTF8 (text.c_str(), (int) text.size()));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

juce::String LibraryFilterList::selectedText() const
{
    // The range check covers -1, the value for no selection.
    return juce::isPositiveAndBelow (selected, items.size()) ? items[selected] : juce::String();
}

// Title clicks are ruled out first, since integer division rounds towards zero: y = 10 would give
// -14 / 17 = 0 and hit the first item. With the check, y = 24 gives 0 and y = 41 gives 1.
int LibraryFilterList::itemAt (int y) const
{
    if (y < titleHeight)
        return -1;
    const auto index = (y - titleHeight) / itemHeight;
    return index < items.size() ? index : -1;
}

void LibraryFilterList::mouseMove (const juce::MouseEvent& e)
{
    hovered = itemAt (e.getPosition().y);
}

void LibraryFilterList::mouseExit (const juce::MouseEvent&)
{
    hovered = -1;
}

void LibraryFilterList::clicked (const juce::MouseEvent& e)
{
    const auto index = itemAt (e.getPosition().y);
    if (index < 0)
        return;

    // A click on the selected item clears the filter.
    selected = selected == index ? -1 : index;
    // Called after selected is set, so a handler that asks selectedText() gets the new choice.
    if (onChange)
        onChange();
}

bool LibraryFilterList::tickAnimations (float dt)
{
    if (items.isEmpty())
    {
        ticked = true;
        return false;
    }

    const auto mouseOver = isMouseOver();
    auto changed = false;
    for (int i = 0; i < items.size(); ++i)
    {
        auto& chosen = selectedAmounts[(size_t) i];
        auto& hot = hoverAmounts[(size_t) i];
        chosen.target = i == selected ? 1.0f : 0.0f;
        hot.target = mouseOver && i == hovered ? 1.0f : 0.0f;
        // On the first tick a preset selection appears at full strength instead of fading in.
        if (! ticked)
            chosen.value = chosen.target;
        changed = chosen.tick (dt) || changed;
        changed = hot.tick (dt) || changed;
    }
    ticked = true;
    return changed;
}

void LibraryFilterList::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();

    g.setColour (Theme::dim);
    g.setFont (Theme::uiFont (10.5f, "Semibold", 0.14f));
    g.drawText (title, juce::Rectangle<float> (12.0f, 0.0f, w - 12.0f, 18.0f), juce::Justification::centredLeft, false);

    g.setFont (Theme::uiFont (12.5f, "Regular", 0.0f));
    for (int i = 0; i < items.size(); ++i)
    {
        const auto y = (float) (titleHeight + itemHeight * i);
        const auto h = hoverAmounts[(size_t) i].value;
        const auto s = selectedAmounts[(size_t) i].value;

        if (h > 0.001f)
        {
            g.setColour (Theme::surface2.withAlpha (h));
            g.fillRoundedRectangle (0.0f, y + 1.0f, w, (float) itemHeight - 2.0f, 4.0f);
        }
        if (s > 0.001f)
        {
            // The selection bar grows from the middle of the item.
            g.setColour (Theme::accent.withAlpha (s));
            // Centred at y + 8.5, the bar is 5.58 high at s = 0.5 and 11.16 when fully selected,
            // and the text moves 2 to the right with it.
            g.fillRoundedRectangle (2.0f, y + 0.5f * (float) itemHeight - 5.58f * s, 2.0f, 11.16f * s, 1.0f);
        }

        g.setColour (Theme::dim.interpolatedWith (Theme::text, h).interpolatedWith (Theme::accent, s));
        g.drawText (items[i], juce::Rectangle<float> (12.0f + 2.0f * s, y, w - 12.0f - 2.0f * s, (float) itemHeight),
                    juce::Justification::centredLeft, true);
    }
}

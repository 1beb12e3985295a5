/*
 * Builds the popup of size percentages and hands the pick to a callback. The percentage doubles as
 * the item id, so the menu's result needs no lookup: picking "125 %" delivers 125.
 */
#include "ui/widgets/EditorSizeMenu.h"

namespace EditorSizeMenu
{
juce::PopupMenu create (int currentPercent)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Editor size");
    for (const auto percent : percents)
        menu.addItem (percent, juce::String (percent) + " %", true, percent == currentPercent);
    return menu;
}

void show (juce::Component& target, juce::Component& parent, int currentPercent,
           std::function<void (int percent)> chosen)
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&target)
                             .withParentComponent (&parent)
                             .withInitiallySelectedItem (currentPercent);
    // The call returns before anything is picked, so the lambda has to own the callback.
    create (currentPercent).showMenuAsync (options, [chosen = std::move (chosen)] (int result)
                                           {
                                               // JUCE reports a dismissed menu as 0, so the ids
                                               // must stay above zero.
                                               if (result > 0 && chosen)
                                                   chosen (result);
                                           });
}
} // namespace EditorSizeMenu

/*
 * Builds a card's context menu from its slot and applies the chosen length or inversion back to
 * it. Both directions turn item ids into values by their distance from the first id of a group, so
 * the enum's order must match the tables here.
 */
#include "ui/strip/CardMenu.h"

namespace
{
constexpr double menuLengths[] = { 0.5, 1.0, 2.0 };

juce::String lengthItemText (double bars)
{
    if (bars < 0.75)
        return juce::String::fromUTF8 ("\xc2\xbd bar");
    return bars < 1.5 ? "1 bar" : "2 bars";
}

// Inversion overrides 0..3, in menu order after "Global".
const char* const inversionItemTexts[] = { "Root", "1st", "2nd", "3rd" };
} // namespace

juce::PopupMenu CardMenu::forSlot (const cb::StripSlot& slot, bool canDuplicate)
{
    juce::PopupMenu menu;
    menu.addItem (changeChordItem, juce::String::fromUTF8 ("Change chord\xe2\x80\xa6"));
    menu.addItem (duplicateItem, "Duplicate", canDuplicate);
    menu.addItem (removeItem, "Remove");

    menu.addSectionHeader ("Length");
    // The length is snapped first, so the exact comparison with the table can tick an item.
    for (int k = 0; k < 3; ++k)
        menu.addItem (lengthHalfItem + k, lengthItemText (menuLengths[k]), true,
                      cb::snapLengthBars (slot.lengthBars) == menuLengths[k]);

    juce::PopupMenu inversion;
    inversion.addItem (inversionGlobalItem, "Global", true, ! slot.inversionOverride.has_value());
    // An empty override equals no number, so only Global is ticked then.
    for (int k = 0; k < 4; ++k)
        inversion.addItem (inversionRootItem + k, inversionItemTexts[k], true, slot.inversionOverride == k);
    menu.addSeparator();
    menu.addSubMenu ("Inversion", inversion);
    return menu;
}

bool CardMenu::applyToSlot (cb::StripSlot& slot, int itemId)
{
    switch (itemId)
    {
        case lengthHalfItem:
        case lengthOneItem:
        case lengthTwoItem:
            // For example lengthTwoItem is 6 and lengthHalfItem 4, so index 2 gives 2.0 bars.
            slot.lengthBars = menuLengths[itemId - lengthHalfItem];
            return true;

        case inversionGlobalItem:
            slot.inversionOverride.reset();
            return true;

        case inversionRootItem:
        case inversionFirstItem:
        case inversionSecondItem:
        case inversionThirdItem:
            // inversionSecondItem, 10, less inversionRootItem, 8, stores 2.
            slot.inversionOverride = itemId - inversionRootItem;
            return true;

        default:
            return false;
    }
}

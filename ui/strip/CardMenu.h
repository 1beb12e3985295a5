#pragma once

#include "library/Strip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The items of a card's right-click menu. */
struct CardMenuItems
{
    enum CardMenuItem
    {
        changeChordItem = 1,
        duplicateItem,
        removeItem,
        lengthHalfItem,
        lengthOneItem,
        lengthTwoItem,
        inversionGlobalItem,
        inversionRootItem,
        inversionFirstItem,
        inversionSecondItem,
        inversionThirdItem
    };
};

/** A strip card's right-click menu: what it offers for a slot, and what its
    length and inversion items make of the slot. The strip shows it and does
    the other items (change chord, duplicate, remove) itself. */
class CardMenu : public CardMenuItems
{
public:
    /** The menu of a card holding slot, its length and inversion ticked;
        Duplicate only while the strip has room. */
    static juce::PopupMenu forSlot (const cb::StripSlot& slot, bool canDuplicate);

    /** Applies a length or inversion item to slot; false, leaving it as it
        is, for any other item. */
    static bool applyToSlot (cb::StripSlot& slot, int itemId);
};

/*
 * The menu is tested in three parts: applying an item's id directly and comparing the strip with a
 * hand-edited copy, reading the built menu's ticks and enabled states, and a real right click that
 * has to show it. The first two need no open window menu, so they work on ids alone. Card 1 of the
 * sample strip already has two bars and the second inversion, which makes those two choices the
 * ones that change nothing.
 */
#include "ui/strip/ChordStripTestSupport.h"

#include <map>

// A card's right-click menu: what it offers, what each item does to the
// strip (one undo step each), and that the right button opens it.
namespace
{
using namespace chord_strip_testing;
using Cards = ChordStripCardsTest;
using Item = ChordStrip::CardMenuItem;

struct Entry
{
    bool enabled = false;
    bool ticked = false;
};

/** Every item of a menu and its submenus, by id. */
std::map<int, Entry> entries (const juce::PopupMenu& menu)
{
    std::map<int, Entry> out;
    // The true makes the iterator descend into submenus, so an item is found wherever the menu
    // places it.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        // Id 0 is what JUCE gives entries that cannot be chosen, such as separators and submenu
        // headings, so they are left out.
        if (item.itemID != 0)
            out[item.itemID] = { item.isEnabled, item.isTicked };
    }
    return out;
}

/** I, IV (2 bars, 2nd inversion of its own), V, vi. */
std::vector<cb::StripSlot> menuSlots()
{
    auto slots = std::vector<cb::StripSlot> { slot (0, cb::Quality::Major, "I"), slot (5, cb::Quality::Major, "IV", 2.0),
                                              slot (7, cb::Quality::Major, "V"), slot (9, cb::Quality::Minor, "vi") };
    slots[1].inversionOverride = 2;
    return slots;
}
} // namespace

TEST_F (Cards, EachCardMenuItemIsOneUndoableEdit)
{
    struct Case
    {
        const char* what;
        int item;
        // Makes the expected edit on a copy of the strip, always to card 1, without going through
        // the menu code.
        std::function<void (cb::Strip&)> change;
    };
    // The duplicate goes straight after its original, giving I, IV, IV, V, vi, and keeps the
    // length and inversion. The global inversion clears the override, which is not the same as
    // root position, stored as 0. The third inversion is stored as 3 even though the card holds a
    // triad.
    const Case cases[] {
        { "duplicate", Item::duplicateItem,
          [] (cb::Strip& s) { s.slots.insert (s.slots.begin() + 2, s.slots[1]); } },
        { "remove", Item::removeItem, [] (cb::Strip& s) { s.slots.erase (s.slots.begin() + 1); } },
        { "half a bar", Item::lengthHalfItem, [] (cb::Strip& s) { s.slots[1].lengthBars = 0.5; } },
        { "one bar", Item::lengthOneItem, [] (cb::Strip& s) { s.slots[1].lengthBars = 1.0; } },
        { "global inversion", Item::inversionGlobalItem, [] (cb::Strip& s) { s.slots[1].inversionOverride.reset(); } },
        { "root position", Item::inversionRootItem, [] (cb::Strip& s) { s.slots[1].inversionOverride = 0; } },
        { "first inversion", Item::inversionFirstItem, [] (cb::Strip& s) { s.slots[1].inversionOverride = 1; } },
        { "third inversion", Item::inversionThirdItem, [] (cb::Strip& s) { s.slots[1].inversionOverride = 3; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill (menuSlots());
        const auto before = processor().strip;
        // Counted after filling, so only the steps the menu item adds are compared.
        const auto steps = processor().history.undoableSteps();
        auto expected = before;
        c.change (expected);

        strip.applyCardMenuItem (1, c.item);
        EXPECT_EQ (processor().strip, expected);
        EXPECT_EQ (strip.cards().size(), expected.slots.size());
        EXPECT_EQ (processor().history.undoableSteps(), steps + 1);

        processor().history.undo();
        EXPECT_EQ (processor().strip, before);
    }

    // Choices that change nothing make no step.
    for (const auto item : { (int) Item::lengthTwoItem, (int) Item::inversionSecondItem, 0 })
    {
        SCOPED_TRACE (item);
        fill (menuSlots());
        const auto steps = processor().history.undoableSteps();
        // Two bars and the second inversion are what card 1 already has; 0 is the result JUCE
        // reports when a menu is dismissed without a choice.
        strip.applyCardMenuItem (1, item);
        EXPECT_EQ (processor().strip.slots, menuSlots());
        EXPECT_EQ (processor().history.undoableSteps(), steps);
    }
}

TEST_F (Cards, TheCardMenuTicksTheCardsLengthAndInversion)
{
    fill (menuSlots());
    const std::vector<int> allItems { Item::changeChordItem, Item::duplicateItem, Item::removeItem,
                                      Item::lengthHalfItem, Item::lengthOneItem, Item::lengthTwoItem,
                                      Item::inversionGlobalItem, Item::inversionRootItem, Item::inversionFirstItem,
                                      Item::inversionSecondItem, Item::inversionThirdItem };

    struct Case
    {
        const char* what;
        int card;
        std::vector<int> ticked;
    };
    for (const auto& c : { Case { "2 bars, its own 2nd inversion", 1, { Item::lengthTwoItem, Item::inversionSecondItem } },
                           Case { "1 bar, the global inversion", 0, { Item::lengthOneItem, Item::inversionGlobalItem } } })
    {
        SCOPED_TRACE (c.what);
        const auto menu = entries (strip.cardMenu (c.card));
        for (const auto id : allItems)
        {
            // Stops the test on a missing item, since the lookups below would throw.
            ASSERT_EQ (menu.count (id), 1u) << "item " << id;
            EXPECT_TRUE (menu.at (id).enabled) << "item " << id;
            // Checks both ways: for card 1, two bars and the second inversion must be ticked and
            // the other nine items must not.
            EXPECT_EQ (menu.at (id).ticked, std::find (c.ticked.begin(), c.ticked.end(), id) != c.ticked.end()) << "item " << id;
        }
    }

    // A full strip has no room for a copy.
    fill (std::vector<cb::StripSlot> (16, slot (0, cb::Quality::Major, "I", 0.5)));
    EXPECT_FALSE (entries (strip.cardMenu (3)).at (Item::duplicateItem).enabled);
    EXPECT_TRUE (entries (strip.cardMenu (3)).at (Item::lengthHalfItem).ticked);
    const auto before = processor().strip;
    // Greying the item out is not enough: applied directly, it must still leave the 16 cards as
    // they were.
    strip.applyCardMenuItem (3, Item::duplicateItem);
    EXPECT_EQ (processor().strip, before);
}

TEST_F (Cards, TheRightButtonOpensTheMenuOfTheCardUnderIt)
{
    fill();
    // Closes menus left open earlier, so the count below starts from none.
    juce::PopupMenu::dismissAllActiveMenus();

    // The menu is a child of the window, as it is of the plug-in's editor.
    const auto shownMenus = [this]
    {
        // Counts the window's visible children other than the strip, so anything else shown there
        // would count as a menu.
        int n = 0;
        for (auto* child : window.getChildren())
            n += child != &strip && child->isVisible() ? 1 : 0;
        return n;
    };

    rightClick (body (2));
    EXPECT_EQ (shownMenus(), 1);
    EXPECT_EQ (strip.selectedIndex, 2) << "the card the menu belongs to is marked";
    // The right press must not pick the card up or change the strip; it only selects and opens the
    // menu.
    EXPECT_FALSE (strip.gestures().isReordering());
    EXPECT_EQ (processor().strip.slots.size(), 4u);
    juce::PopupMenu::dismissAllActiveMenus();
    // Also makes the last check meaningful, since a menu still open from the first click would be
    // counted there.
    EXPECT_EQ (shownMenus(), 0);

    // Nowhere near a card: no menu.
    rightClick ({ 700.0f, 44.0f });
    EXPECT_EQ (shownMenus(), 0);
}

// A card's right-click menu and the card edits it and pad drops make.

#include "ui/strip/ChordStrip.h"

#include "plugin/VantorChordsProcessor.h"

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

void ChordStrip::replaceChord (int index, const cb::RelChord& chord)
{
    if (index < 0 || index >= slotCount())
        return;

    auto after = processor.strip;
    after.slots[(size_t) index].chord = chord;
    processor.history.editStrip (after);
    refresh();
}

bool ChordStrip::duplicateSlot (int index)
{
    if (index < 0 || index >= slotCount())
        return false;

    auto after = processor.strip;
    if (! after.add (after.slots[(size_t) index]))
        return false;
    const auto copy = index + 1;
    after.move ((int) after.slots.size() - 1, copy);

    // The copy's record opens beside its original's.
    auto card = cards[(size_t) index];
    card.appear.value = 0.0f;
    card.appear.target = 1.0f;
    card.selected.value = card.selected.target = 0.0f;
    card.hover.value = card.hover.target = 0.0f;
    card.w.value = 0.0f;
    card.x.value += cards[(size_t) index].w.value;
    cards.insert (cards.begin() + copy, std::move (card));
    processor.history.editStrip (after);

    if (selectedIndex >= copy)
        setSelected (selectedIndex + 1);
    refresh();
    return true;
}

juce::PopupMenu ChordStrip::cardMenu (int index) const
{
    juce::PopupMenu menu;
    if (index < 0 || index >= slotCount())
        return menu;

    const auto& slot = processor.strip.slots[(size_t) index];
    menu.addItem (changeChordItem, juce::String::fromUTF8 ("Change chord\xe2\x80\xa6"));
    menu.addItem (duplicateItem, "Duplicate", slotCount() < maxSlots);
    menu.addItem (removeItem, "Remove");

    menu.addSectionHeader ("Length");
    for (int k = 0; k < 3; ++k)
        menu.addItem (lengthHalfItem + k, lengthItemText (menuLengths[k]), true,
                      cb::snapLengthBars (slot.lengthBars) == menuLengths[k]);

    juce::PopupMenu inversion;
    inversion.addItem (inversionGlobalItem, "Global", true, ! slot.inversionOverride.has_value());
    for (int k = 0; k < 4; ++k)
        inversion.addItem (inversionRootItem + k, inversionItemTexts[k], true, slot.inversionOverride == k);
    menu.addSeparator();
    menu.addSubMenu ("Inversion", inversion);
    return menu;
}

void ChordStrip::applyCardMenuItem (int index, int itemId)
{
    refreshIfCountChanged();
    if (! validIndex (index) || index >= slotCount())
        return;

    auto after = processor.strip;
    auto& slot = after.slots[(size_t) index];
    switch (itemId)
    {
        case changeChordItem: openChordEditor (index); return;
        case duplicateItem:   duplicateSlot (index); return;
        case removeItem:      removeSlot (index); return;

        case lengthHalfItem:
        case lengthOneItem:
        case lengthTwoItem:
            slot.lengthBars = menuLengths[itemId - lengthHalfItem];
            break;

        case inversionGlobalItem:
            slot.inversionOverride.reset();
            break;

        case inversionRootItem:
        case inversionFirstItem:
        case inversionSecondItem:
        case inversionThirdItem:
            slot.inversionOverride = itemId - inversionRootItem;
            break;

        default:
            return;
    }

    processor.history.editStrip (after);
    refresh();
}

void ChordStrip::showCardMenu (int index)
{
    // JUCE places a menu on a display; without one (a headless run) it cannot.
    if (! validIndex (index) || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    // Inside the plug-in window, so that it works in every host and shows
    // in renders, in the strip's parent (the editor's design, so that it is
    // drawn at the editor's size); at the card, whose place it keeps while it is open.
    auto* parent = getParentComponent() != nullptr ? getParentComponent() : getTopLevelComponent();
    const auto card = cardRects (index).body.getSmallestIntegerContainer();
    auto options = juce::PopupMenu::Options()
                       .withParentComponent (parent)
                       .withTargetComponent (this)
                       .withTargetScreenArea (localAreaToGlobal (card))
                       .withMinimumWidth (150);

    setSelected (index);
    const auto before = processor.strip;
    cardMenu (index).showMenuAsync (options,
                                    [safe = juce::Component::SafePointer<ChordStrip> (this), index, before] (int itemId)
                                    {
                                        // The strip may have changed while the menu was open.
                                        if (safe != nullptr && safe->processor.strip == before)
                                            safe->applyCardMenuItem (index, itemId);
                                    });
}

/*
 * Turns strip key presses into calls on the functions the strip supplies. handleKey hands removal
 * to handleRemoveKey, and both sync the cards before they read the selection, so that its index
 * refers to current cards. All the functions must be set before the first key arrives.
 */
#include "ui/strip/StripKeyboard.h"

#include "ui/strip/StripKeys.h"

bool StripKeyboard::handleRemoveKey (const juce::KeyPress& key)
{
    if (StripKeys::commandFor (key).action != StripKeys::Action::remove)
        return false;

    sync();
    if (! isCard (selected()) || reordering())
        return false;

    // The next card (the one before at the end) is selected, for the next Delete.
    removeSelected (selected());
    return true;
}

bool StripKeyboard::handleKey (const juce::KeyPress& key)
{
    // Shift+Left ends the editor too, although commandFor then gives none and the key counts as
    // unused.
    if (StripKeys::isStripKey (key))
        endChordEditor();

    const auto command = StripKeys::commandFor (key);
    if (command.action == StripKeys::Action::remove)
        return handleRemoveKey (key);
    if (command.action == StripKeys::Action::none)
        return false;

    sync();
    if (reordering() || count() == 0)
        return false;

    if (command.action == StripKeys::Action::move)
        return moveSelectedCard (command.delta);

    moveSelection (command.delta);
    return true;
}

void StripKeyboard::moveSelection (int delta)
{
    const auto n = count();
    if (n == 0)
        return;

    const auto current = selected();
    // With five cards, Right on card 4 stays at 4; with none selected, Left picks 4 and Right
    // picks 0.
    select (isCard (current) ? juce::jlimit (0, n - 1, current + delta) : (delta < 0 ? n - 1 : 0));
}

bool StripKeyboard::moveSelectedCard (int delta)
{
    const auto from = selected();
    if (! isCard (from) || reordering())
        return false;

    const auto to = from + delta;
    if (! isCard (to))
        return false;

    moveCard (from, to);
    return true;
}

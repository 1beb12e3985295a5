#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the chord strip's keys do (StripKeys says which key asks for what):
    Delete and Backspace remove the selected card, Left and Right move the
    selection, with Alt or Ctrl the selected card. It asks and tells the
    strip through the functions the strip gives it. Message thread only. */
class StripKeyboard
{
public:
    /** Delete or Backspace without modifiers removes the selected card as its
        × does. Returns whether the key was used. */
    bool handleRemoveKey (const juce::KeyPress& key);

    /** Every strip key; returns whether the key was used. */
    bool handleKey (const juce::KeyPress& key);

    std::function<int()> selected;            // the selected card, -1: none
    std::function<int()> count;               // the strip's slots
    std::function<bool (int)> isCard;         // a card has this index
    std::function<bool()> reordering;         // a card is being dragged
    std::function<void()> sync;               // cards in line with the strip
    std::function<void()> endChordEditor;     // keeps an open editor's chord
    std::function<void (int)> select;         // selects a card
    std::function<void (int, int)> moveCard;  // moves a card, as one edit
    std::function<void (int)> removeSelected; // removes it, selecting the next

private:
    void moveSelection (int delta);
    bool moveSelectedCard (int delta);
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The chord strip's keys: Delete or Backspace without modifiers removes
    the selected card, Left and Right move the selection, with Alt or Ctrl
    they move the selected card one place. Pure: what a key asks for, not
    whether the strip can do it now. */
namespace StripKeys
{
enum class Action
{
    none,
    remove,
    select, // the selection moves by delta
    move    // the selected card moves by delta
};

struct Command
{
    Action action = Action::none;
    int delta = 0; // -1 Left, 1 Right
};

/** Delete, Backspace, Left or Right with any modifiers: a strip key ends a
    chord editor session first, so that its edit is a step of its own. */
bool isStripKey (const juce::KeyPress& key);

Command commandFor (const juce::KeyPress& key);
} // namespace StripKeys

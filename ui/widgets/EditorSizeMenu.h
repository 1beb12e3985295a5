#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The menu of editor sizes, opened from the header's wordmark. Shown as a
    child of the editor's scaled content, it is drawn at the editor's size. */
namespace EditorSizeMenu
{
inline constexpr std::array<int, 5> percents { 75, 100, 125, 150, 200 };

/** The sizes on offer, the current one ticked; item ids are the percentages. */
juce::PopupMenu create (int currentPercent);

/** Opens the menu under target, inside parent; chosen gets the percentage
    picked (nothing when the menu is dismissed). */
void show (juce::Component& target, juce::Component& parent, int currentPercent,
           std::function<void (int percent)> chosen);
} // namespace EditorSizeMenu

#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/library/ClickGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

/** A titled column of filter items; a click selects an item, a second
    click on the selected one clears the filter. */
class LibraryFilterList : public ClickableComponent,
                          public Animated
{
public:
    static constexpr int titleHeight = 24; // the items start below the title
    static constexpr int itemHeight = 17; // ten genres and eight moods fit the editor's drawer

    LibraryFilterList (const juce::String& listTitle, const std::vector<std::string>& itemTexts);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    /** The selected item's text; empty when nothing is selected. */
    juce::String selectedText() const;

    /** Called after a click changed the selection. */
    std::function<void()> onChange;

    juce::String title;
    juce::StringArray items;
    int selected = -1;
    int hovered = -1;
    std::vector<cb::Anim> selectedAmounts;
    std::vector<cb::Anim> hoverAmounts;
    bool ticked = false;

private:
    void clicked (const juce::MouseEvent& e) override;

    /** The item under a y position, or -1. */
    int itemAt (int y) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryFilterList)
};

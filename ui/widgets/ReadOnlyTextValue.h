#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What screen readers read as a component's value: a text they cannot
    change, asked for each time it is read. */
class ReadOnlyTextValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit ReadOnlyTextValue (std::function<juce::String()> currentText) : text (std::move (currentText)) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return text(); }
    void setValueAsString (const juce::String&) override {}

private:
    std::function<juce::String()> text;
};

#pragma once

#include <juce_core/juce_core.h>

/** The line under the library's list: a notice (a damaged file kept
    aside) or the outcome of a save or an export. Empty means no line; the
    drawer gives the list its room back. Message thread only. */
class LibraryStatusLine
{
public:
    static constexpr int height = 22; // the room the line takes under the list

    const juce::String& text() const noexcept { return shown; }
    bool isShown() const noexcept { return shown.isNotEmpty(); }

    /** Shows text; returns whether the line changed. */
    bool show (const juce::String& text)
    {
        if (text == shown)
            return false;
        shown = text;
        return true;
    }

private:
    juce::String shown;
};

#pragma once

#include "ui/widgets/ChordNameFit.h"

#include <gtest/gtest.h>

namespace testing_support
{
/** Whether a fitted text shows the chords of a line (names joined by the
    separator) in order, each whole in its full or short form, and ends with
    " …" exactly when some are left out. A line of one name holds one chord. */
inline ::testing::AssertionResult showsWholeChords (const juce::String& shown, const juce::String& line,
                                                    const juce::String& separator)
{
    const juce::String ellipsis (juce::CharPointer_UTF8 (" \xe2\x80\xa6"));
    juce::StringArray names, parts;
    names.addTokens (line.replace (separator, "\n"), "\n", {});
    const auto cut = shown.endsWith (ellipsis);
    parts.addTokens ((cut ? shown.dropLastCharacters (ellipsis.length()) : shown).replace (separator, "\n"), "\n", {});

    if (parts.isEmpty() || parts.size() > names.size() || cut != (parts.size() < names.size()))
        return ::testing::AssertionFailure() << "\"" << shown << "\" does not show the chords of \"" << line << "\"";

    for (int i = 0; i < parts.size(); ++i)
        if (parts[i] != names[i] && parts[i] != ChordNameFit::shortName (names[i]))
            return ::testing::AssertionFailure() << "\"" << parts[i] << "\" in \"" << shown << "\" is not a whole \""
                                                 << names[i] << "\"";

    return ::testing::AssertionSuccess();
}
} // namespace testing_support

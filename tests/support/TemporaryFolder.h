#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace testing_support
{
/** Makes a new, empty folder of the test's own in the temporary directory
    (mkdtemp, mode 0700). CTest runs a binary's cases in processes side by
    side: a name that is merely free when looked at may be taken, and later
    removed, by another case before this one uses it. An empty File when no
    folder could be made. */
inline juce::File newTemporaryFolder (const char* prefix)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile (juce::String (prefix) + "-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (pattern.c_str()));
}
} // namespace testing_support

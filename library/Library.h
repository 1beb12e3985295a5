#pragma once

#include "library/LibraryEntry.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace cb
{

/** The progression library: every entry of the document, in document order. */
struct Library
{
    std::vector<LibraryEntry> entries;

    /** The nine genres an entry may have, in display order. */
    static const std::vector<std::string>& genres();

    /** The eight moods an entry may have, in display order. */
    static const std::vector<std::string>& moods();

    /** Parses and validates a whole library document. Rejects it at the
        first fault by throwing cb::LibraryError (a std::runtime_error) with
        the exact message; never returns a partial library. A text that
        JUCE's JSON reader cannot read safely (nesting deeper than
        cb::maxJsonNesting, integers beyond 64 bits, huge exponents) fails as
        invalid JSON. Any thread. */
    static Library fromJson (const juce::String& json);
};

/** Unicode-aware lower case of a UTF-8 text (shared by the loader's callers
    for case-insensitive search); text that is not well-formed UTF-8 comes
    back unchanged. */
std::string lowerCase (const std::string& text);

} // namespace cb

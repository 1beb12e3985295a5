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

    /** The genre of every entry of the user's own document. */
    static const std::string& usersGenre();

    /** Which document is read: the built-in one, or the user's own, where
        ids begin with "my-", any genre is read as usersGenre(), moods may
        be left out, a progression has 1 to 16 chords, each chord may give its root
        and bass as semitones ("root", "bassRoot") beside its numeral, the
        top line has the strip's ranges, and "inversions" and "key" may be
        given. */
    enum class Source
    {
        builtIn,
        user
    };

    /** Parses and validates a whole library document. Rejects it at the
        first fault by throwing cb::LibraryError (a std::runtime_error) with
        the exact message; never returns a partial library. A text that
        JUCE's JSON reader cannot read safely (nesting deeper than
        cb::maxJsonNesting, integers beyond 64 bits, huge exponents) fails as
        invalid JSON. Any thread. */
    static Library fromJson (const juce::String& json, Source source = Source::builtIn);

    /** One element of a parsed document (index: its place, for messages),
        checked as fromJson checks it, but without the checks across entries
        (distinct ids and names). Throws cb::LibraryError. Any thread. */
    static LibraryEntry entryFromJson (const juce::var& element, int index, Source source);
};

/** Unicode-aware lower case of a UTF-8 text (shared by the loader's callers
    for case-insensitive search); text that is not well-formed UTF-8 comes
    back unchanged. */
std::string lowerCase (const std::string& text);

} // namespace cb

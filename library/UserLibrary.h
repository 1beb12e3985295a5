#pragma once

#include "library/Library.h"
#include "library/Strip.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace cb
{

/** The user's own progressions as a document: the same JSON array as the
    built-in library, read back by Library::fromJson with Source::user.
    Pure functions; the file side is UserLibraryFile. Any thread. */
namespace UserLibrary
{
    /** The entry that keeps a strip exactly: its chords (roots and basses
        as semitones beside the numerals), lengths, inversion overrides and
        top line, with the key and scale it was made in. */
    LibraryEntry entryFromStrip (const Strip& strip, const std::string& id, const std::string& name,
                                 int key, Scale scale);

    /** The document text of the entries, in the order given (newest first). */
    juce::String toJson (const std::vector<LibraryEntry>& entries);

    /** The name as stored: trimmed of surrounding white space; none when
        nothing is left. Any other text is kept as it is. */
    std::optional<std::string> cleanName (const juce::String& name);

} // namespace UserLibrary

} // namespace cb

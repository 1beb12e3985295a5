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

    /** One element of the user's document as the file holds it. */
    struct StoredEntry
    {
        juce::String text;                 // the element's JSON text, written back as it stands
        std::string id;                    // its "id" when it has one as a string
        std::optional<LibraryEntry> entry; // none when this version cannot read it
        juce::String problem;              // then why: the entry's name and the reason
    };

    /** Reads the document element by element: each entry that reads, and
        each other one kept as its text with the reason (of two entries with
        one id, the later one is not read). Throws cb::LibraryError when the
        text as a whole is not a JSON array: a damaged document. */
    std::vector<StoredEntry> readDocument (const juce::String& json);

    /** The element of a new entry. */
    StoredEntry stored (const LibraryEntry& entry);

    /** The element with its entry renamed (the name as cleanName gives it):
        its other fields, also those this version does not know, are kept. */
    StoredEntry renamed (const StoredEntry& element, const std::string& name);

    /** The document text of the elements in the order given, each as its
        own text: what this version cannot read is written back unchanged. */
    juce::String writeDocument (const std::vector<StoredEntry>& elements);

    /** The name as stored: trimmed of surrounding white space; none when
        nothing is left. Any other text is kept as it is. */
    std::optional<std::string> cleanName (const juce::String& name);

} // namespace UserLibrary

} // namespace cb

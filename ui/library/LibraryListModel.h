#pragma once

#include "library/LibraryEntry.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** What the library drawer's list shows, as pure functions: the rows that
    match the filters, the search and the current key and complexity, and the
    count line above them. The user's own come first (newest first), then the
    built-in library in its order. */
namespace LibraryListModel
{
/** The filters and search the list is asked for; empty strings filter nothing. */
struct Query
{
    std::string genre;
    std::string mood;
    juce::String search;  // as typed; the search tells numerals (case counts) from text
    int key = 0;          // the current key: chord names are searched in it
    int complexity = 0;
};

/** The matching entries: the user's, each searched in the key it loads in,
    then the library's. The pointers point into the two lists. */
std::vector<const cb::LibraryEntry*> rows (const std::vector<cb::LibraryEntry>& userEntries,
                                          const std::vector<cb::LibraryEntry>& libraryEntries, const Query& query);

/** The count line: the active genre, mood and quoted search (or "All
    progressions"), then the number of rows, joined by separator. */
juce::String countText (const Query& query, size_t rowCount, const juce::String& separator);
} // namespace LibraryListModel

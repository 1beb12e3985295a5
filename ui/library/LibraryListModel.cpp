/*
 * Filters the user's and the built-in progressions into one list of pointers and words the count
 * line for it. Nothing is copied, so a change that moves the entries of either list makes the
 * pointers stale.
 */
#include "ui/library/LibraryListModel.h"

#include "library/LibraryFilter.h"
#include "library/Library.h"

namespace LibraryListModel
{

std::vector<const cb::LibraryEntry*> rows (const std::vector<cb::LibraryEntry>& userEntries,
                                          const std::vector<cb::LibraryEntry>& libraryEntries, const Query& query)
{
    // As typed: the search itself tells numerals (whose case counts) from text.
    const auto search = query.search.toStdString();

    // A user's entry without a key of its own falls back to the current key.
    std::vector<const cb::LibraryEntry*> matches;
    // The user's own are searched in the key they load in, as their rows name them.
    for (const auto& entry : userEntries)
        if (cb::matchesFilter (entry, query.genre, query.mood, search, entry.key.value_or (query.key), query.complexity))
            matches.push_back (&entry);
    for (const auto& entry : libraryEntries)
        if (cb::matchesFilter (entry, query.genre, query.mood, search, query.key, query.complexity))
            matches.push_back (&entry);
    return matches;
}

juce::String countText (const Query& query, size_t rowCount, const juce::String& separator)
{
    juce::StringArray parts;
    if (! query.genre.empty())
        parts.add (juce::String::fromUTF8 (query.genre.c_str()));
    if (! query.mood.empty())
        parts.add (juce::String::fromUTF8 (query.mood.c_str()));
    // Trimmed for display only, so a search of blanks counts as none here. Genre Jazz, 12 rows and
    // the separator " / " give "Jazz / 12"; without filters it reads "All progressions / 12".
    const auto search = query.search.trim();
    if (search.isNotEmpty())
        parts.add (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c")) + search + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d")));
    if (parts.isEmpty())
        parts.add ("All progressions");

    return parts.joinIntoString (separator) + separator + juce::String ((int) rowCount);
}

} // namespace LibraryListModel

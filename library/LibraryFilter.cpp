#include "library/LibraryFilter.h"

#include "engine/Naming.h"
#include "library/Library.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace cb
{

bool matchesFilter (const LibraryEntry& entry, const std::string& genre, const std::string& mood,
                    const std::string& query, int key)
{
    if (! genre.empty() && entry.genre != genre)
        return false;

    if (! mood.empty() && std::find (entry.moods.begin(), entry.moods.end(), mood) == entry.moods.end())
        return false;

    const auto trimmed = juce::String::fromUTF8 (query.c_str(), (int) query.size()).trim().toStdString();
    const auto needle = lowerCase (trimmed);
    if (needle.empty() || lowerCase (entry.name).find (needle) != std::string::npos)
        return true;

    // Chord names as they read in the key, before accidentals are prettified.
    return std::any_of (entry.chords.begin(), entry.chords.end(), [&] (const RelChord& chord)
    {
        const auto name = chordNameInKey (chord, key, entry.scale);
        const auto lower = juce::String::fromUTF8 (name.c_str(), (int) name.size()).toLowerCase().toStdString();
        return lower.find (needle) != std::string::npos;
    });
}

} // namespace cb

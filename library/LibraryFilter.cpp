#include "library/LibraryFilter.h"

#include "library/Library.h"
#include "library/NumeralRun.h"
#include "library/StripVoicing.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace cb
{

bool matchesFilter (const LibraryEntry& entry, const std::string& genre, const std::string& mood,
                    const std::string& query, int key, int complexity)
{
    if (! genre.empty() && entry.genre != genre)
        return false;

    if (! mood.empty() && std::find (entry.moods.begin(), entry.moods.end(), mood) == entry.moods.end())
        return false;

    const auto trimmed = juce::String::fromUTF8 (query.c_str(), (int) query.size()).trim().toStdString();

    // A query made only of numerals looks for them in the entry's numerals, not as text.
    if (const auto run = parseNumeralRun (trimmed))
        return containsNumeralRun (entry.chords, *run);

    const auto needle = lowerCase (trimmed);
    if (needle.empty() || lowerCase (entry.name).find (needle) != std::string::npos)
        return true;

    // Chord names as the strip will show them, before accidentals are prettified.
    return std::any_of (entry.chords.begin(), entry.chords.end(), [&] (const RelChord& chord)
    {
        const auto name = heardChordName (chord, key, entry.scale, complexity);
        const auto lower = juce::String::fromUTF8 (name.c_str(), (int) name.size()).toLowerCase().toStdString();
        return lower.find (needle) != std::string::npos;
    });
}

} // namespace cb

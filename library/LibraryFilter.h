#pragma once

#include "library/LibraryEntry.h"

#include <string>

namespace cb
{

/** The library drawer's filter and search: genre (empty: any) equal to the
    entry's genre, mood (empty: any) equal to one of its moods, and the query
    (trimmed here) empty, or
    - when it is a run of numerals ("ii V I", "I-V-vi-IV", "i–♭VI"; see
      parseNumeralRun), found in order and without a gap in the entry's
      numerals (containsNumeralRun: case counts, extensions are ignored);
    - otherwise, lower-cased, found in the lower-cased name or in the
      lower-cased name of one of its chords as the strip names it once the
      entry is loaded: heardChordName in the key (tonic pitch class), with
      the entry's own scale and the complexity level. */
bool matchesFilter (const LibraryEntry& entry, const std::string& genre, const std::string& mood,
                    const std::string& query, int key, int complexity);

} // namespace cb

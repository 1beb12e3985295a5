#pragma once

#include "engine/MelodyNote.h"
#include "engine/RelChord.h"
#include "engine/Scale.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cb
{

/** One progression of the library, as validated by Library::fromJson. */
struct LibraryEntry
{
    std::string id;
    std::string name;
    std::string genre;                 // one of Library::genres(); Library::usersGenre() for the user's own
    std::vector<std::string> moods;    // one or more of Library::moods(), distinct, document order
    Scale scale = Scale::Major;
    std::vector<RelChord> chords;      // 2 to 8
    std::vector<double> bars;          // one length per chord: 0.5, 1 or 2 (filled with 1 when the document has none)
    std::vector<std::vector<MelodyNote>> topline;  // empty, or one note list per chord

    // Only in the user's own document (Library::Source::user):
    std::vector<std::optional<int32_t>> inversions; // empty, or one override (0..3) or none per chord
    std::optional<int32_t> key;                     // the tonic pitch class it was made in

    bool hasTopline() const noexcept { return ! topline.empty(); }

    /** The user's own progressions have ids beginning with "my-". */
    bool isUsers() const noexcept { return id.rfind ("my-", 0) == 0; }
};

} // namespace cb

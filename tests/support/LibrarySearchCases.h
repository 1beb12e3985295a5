#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace testing_support
{
/** One search of the built-in library with no genre or mood chosen, in A
    (the key both start in), and what it finds in library order. The
    library drawer (typed into its search box) and `vantor-chords list
    --search` must both find exactly this: they share cb::matchesFilter,
    and each runs this one table. */
struct LibrarySearchCase
{
    const char* query;
    std::optional<std::vector<std::string>> ids; // when the whole result is known
    size_t count;
};

inline const std::vector<LibrarySearchCase>& librarySearchCases()
{
    using Ids = std::vector<std::string>;
    static const Ids axis { "pop-001", "house-005", "house-022", "cine-001", "cine-013", "rock-003", "rock-014" };
    static const Ids twoFiveOne { "vantor-007", "vantor-009", "pop-019", "lofi-002", "lofi-017", "rnb-010", "rnb-012" };
    static const Ids golden { "pop-001", "hiphop-009", "rnb-008", "house-024" };

    static const std::vector<LibrarySearchCase> cases {
        // Separators: spaces, hyphens, en and em dashes, mixed and repeated.
        { "I V vi IV", axis, 7 },
        { "I-V-vi-IV", axis, 7 },
        { "I - V - vi - IV", axis, 7 }, // the CLI's numerals column pasted back
        { "  I \xe2\x80\x93 V\xe2\x80\x94vi -IV ", axis, 7 },
        // Extensions are ignored: the complexity knob decides them anyway.
        { "ii V I", twoFiveOne, 7 },
        { "ii\xe2\x80\x93V\xe2\x80\x93I", twoFiveOne, 7 }, // as the rows write numerals
        { "ii7 V7 Imaj7", twoFiveOne, 7 },
        { "ii9 V7sus4 I6", twoFiveOne, 7 },
        // Accidentals: b and the flat sign, # and the sharp sign are the same.
        { "i bVI", std::nullopt, 32 },
        { "i\xe2\x80\x93\xe2\x99\xadVI", std::nullopt, 32 },
        { "i bVI bIII bVII", Ids { "vantor-008", "pop-014", "hiphop-014", "hiphop-019", "lofi-012", "lofi-022", "house-003",
                                   "house-006", "cine-007", "rock-005" }, 10 },
        { "#iv\xc2\xb0 ii\xc3\xb8", Ids { "cine-011" }, 1 },
        { "\xe2\x99\xafiv\xc2\xb0 ii\xc3\xb8", Ids { "cine-011" }, 1 },
        // Case: upper is major, lower minor; bvii is not bVII.
        { "V I", Ids { "vantor-007", "vantor-009", "vantor-017", "pop-019", "lofi-002", "lofi-017", "rnb-010", "rnb-012",
                       "house-020", "jazz-010" }, 10 },
        { "v i", Ids { "lofi-001", "lofi-005", "rnb-008" }, 3 },
        { "I V", std::nullopt, 24 },
        { "i V", Ids { "cine-005" }, 1 },
        { "bvii", std::nullopt, 5 },
        { "bVII", std::nullopt, 46 },
        { "iv", std::nullopt, 56 },
        // A degree mark must match when given; left out, it matches any.
        { "ii V", std::nullopt, 40 },
        { "ii\xc3\xb8 V", Ids { "hiphop-016", "hiphop-020", "cine-011", "jazz-002", "jazz-006" }, 5 },
        { "ii\xc2\xb0 V", Ids { "vantor-005", "hiphop-013", "cine-018", "jazz-013" }, 4 },
        { "iio V", Ids { "vantor-005", "hiphop-013", "cine-018", "jazz-013" }, 4 },
        { "I+", Ids { "cine-006" }, 1 },
        // ii and IV both occur in five progressions, but never side by side.
        { "ii IV", Ids {}, 0 },
        // Not numerals: the names, in any case.
        { "golden", golden, 4 },
        { "  GoLdEn\t", golden, 4 },
        { "Dusty Vinyl", Ids { "lofi-003" }, 1 },
        { "starlight BOSSA", Ids { "vantor-009" }, 1 },
        { "drive", Ids { "pop-010", "house-025" }, 2 },
        { "V/V", Ids {}, 0 },
        { "I love", Ids {}, 0 },
        { "ii V zzz", Ids {}, 0 },
        { " - ", Ids { "vantor-007" }, 1 }, // Neo-Soul Moonwalk
    };
    return cases;
}
} // namespace testing_support

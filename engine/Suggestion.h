#pragma once

#include "engine/RelChord.h"

#include <string>

namespace cb
{

/** One chord offered to the user as a possible next chord or as a colour
    from outside the key, with the short reason shown beside it. */
struct Suggestion
{
    RelChord chord;      // never a slash chord; roman as numeralFor() writes it
    std::string reason;  // "common after IV", "V/vi", "from minor", "resolves" ...

    bool operator== (const Suggestion& other) const
    {
        return chord == other.chord && reason == other.reason;
    }
};

} // namespace cb

#pragma once

#include "library/Strip.h"

#include <string>

namespace vantorcli
{

/** A strip from chords written as in the library, separated by spaces:
        NUMERAL[:QUALITY][/BASS][@BARS]
    e.g. "I:maj7 vi:m7 ii:m7@2 V:7/VII". The numeral and bass follow the
    library's numeral grammar, the quality is a library quality text (none,
    or empty, for a major triad), bars is 0.5, 1 or 2 (default 1). One to 16
    chords. Throws UsageError naming the bad chord and what is accepted. */
cb::Strip stripFromChordsText (const std::string& text);

} // namespace vantorcli

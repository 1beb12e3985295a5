#include "engine/Accidentals.h"

namespace cb
{

namespace
{
    bool isNoteLetter (char c) noexcept { return c >= 'A' && c <= 'G'; }

    bool isNumeralLetter (char c) noexcept { return c == 'I' || c == 'V' || c == 'i' || c == 'v'; }
}

std::string prettyAccidentals (const std::string& text)
{
    // Working on bytes gives the same result as working on code points: the
    // characters looked at are ASCII, and the neighbour byte of an ASCII
    // character inside a multi-byte sequence is never ASCII.
    std::string result;
    result.reserve (text.size() + 8);

    for (size_t k = 0; k < text.size(); ++k)
    {
        const char c = text[k];
        const bool flatAfterLetter = k > 0 && isNoteLetter (text[k - 1]);
        const bool flatBeforeNumeral = k + 1 < text.size() && isNumeralLetter (text[k + 1]);

        if (c == 'b' && (flatAfterLetter || flatBeforeNumeral))
            result += "\xe2\x99\xad"; // ♭
        else if (c == '#')
            result += "\xe2\x99\xaf"; // ♯
        else
            result += c;
    }
    return result;
}

} // namespace cb

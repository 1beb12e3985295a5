/*
 * Reads Roman numerals at two levels of strictness. parseRoman extracts accidental and degree from
 * the front of a text and ignores what follows, while isStrictRoman judges the text as a whole but
 * extracts nothing. degreeOffset combines them for library entries: it applies the strict test
 * first, then parses, and throws a LibraryError naming the entry and field if the numeral is
 * invalid.
 */
#include "engine/Roman.h"

#include "engine/LibraryError.h"
#include "engine/PitchClass.h"

#include <array>
#include <cstddef>
#include <string>

namespace cb
{

namespace
{
    // UTF-8 of the accidental signs and the quality marks a numeral may carry.
    constexpr const char* sharpSign = "\xE2\x99\xAF";  // ♯
    constexpr const char* flatSign = "\xE2\x99\xAD";   // ♭

    bool startsWithAt (const std::string& text, std::size_t pos, const char* prefix)
    {
        // A three-byte sign counts only if all three bytes are there.
        const auto length = std::char_traits<char>::length (prefix);
        // The first test keeps the unsigned subtraction from wrapping when pos lies past the end.
        return pos <= text.size() && text.size() - pos >= length
            && text.compare (pos, length, prefix) == 0;
    }

    // ASCII only, so UTF-8 bytes and the C locale never get in the way.
    char asciiUpper (char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char> (c - 'a' + 'A') : c; }
    char asciiLower (char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c; }
    bool isAsciiUpper (char c) noexcept { return c >= 'A' && c <= 'Z'; }
    bool isAsciiLower (char c) noexcept { return c >= 'a' && c <= 'z'; }
}

// Case is ignored and trailing text is allowed, so "V/V" gives degree 4 and "bVII7" gives
// accidental -1 with degree 6. Degrees count from 0.
std::optional<RomanParts> parseRoman (const std::string& text)
{
    std::size_t pos = 0;
    int accidental = 0;

    // Accidentals add up in any mix: "bb" gives -2 and "#b" gives 0. Only a lower-case b counts as
    // a flat.
    for (;;)
    {
        if (pos < text.size() && text[pos] == '#')            { ++accidental; pos += 1; }
        else if (pos < text.size() && text[pos] == 'b')       { --accidental; pos += 1; }
        else if (startsWithAt (text, pos, sharpSign))         { ++accidental; pos += 3; }
        else if (startsWithAt (text, pos, flatSign))          { --accidental; pos += 3; }
        else break;
    }

    std::string run;
    while (pos < text.size())
    {
        const char c = asciiLower (text[pos]);
        if (c != 'i' && c != 'v')
            break;
        run += c;
        ++pos;

        if (run.size() > 3)
            return std::nullopt;   // no numeral is longer than three letters
    }

    static const std::array<const char*, 7> lowerNumerals { "i", "ii", "iii", "iv", "v", "vi", "vii" };
    // The whole run must match, so "iiv" is rejected, as is the empty run of a text without a
    // numeral.
    for (int degree = 0; degree < 7; ++degree)
        if (run == lowerNumerals[(std::size_t) degree])
            return RomanParts { accidental, degree };

    return std::nullopt;
}

// Accepts at most one ASCII accidental, a numeral in uniform case and at most one quality mark.
// "bVII" and "viio" pass; "V7", "bbVI" and the sign "♭" do not.
bool isStrictRoman (const std::string& text)
{
    // Longest first, so "VII" is never taken as "V" followed by garbage.
    static const std::array<std::string, 7> numerals { "VII", "III", "II", "IV", "VI", "I", "V" };

    std::size_t pos = 0;
    if (! text.empty() && (text[0] == 'b' || text[0] == '#'))
        pos = 1;

    bool matched = false;
    for (const auto& n : numerals)
    {
        if (text.size() - pos < n.size())
            continue;

        bool equal = true, allUpper = true, allLower = true;
        for (std::size_t i = 0; i < n.size(); ++i)
        {
            const char c = text[pos + i];
            equal = equal && asciiUpper (c) == n[i];
            allUpper = allUpper && isAsciiUpper (c);
            allLower = allLower && isAsciiLower (c);
        }

        // Mixed case is no match here, so "Vi" fails as "VI" and then matches "V", which leaves
        // "i" as an invalid remainder.
        if (equal && (allUpper || allLower))
        {
            pos += n.size();
            matched = true;
            break;
        }
    }

    if (! matched)
        return false;

    const std::string rest = text.substr (pos);
    return rest.empty() || rest == "\xC2\xB0" || rest == "o" || rest == "+" || rest == "\xC3\xB8";
}

std::string invalidRomanMessage (const char* field, const std::string& text)
{
    return std::string ("invalid roman numeral in \"") + (field != nullptr ? field : "")
         + "\": \"" + text + "\"";
}

// Semitones above the tonic, 0..11. "bVII" gives 11 - 1 = 10, and "bI" gives -1, which mod12 wraps
// to 11. Case and quality mark do not affect the result.
int degreeOffset (const std::string& entryLabel, const std::string& text, const char* field)
{
    if (! isStrictRoman (text))
        throw LibraryError::forEntry (entryLabel, invalidRomanMessage (field, text));

    const auto parts = parseRoman (text);
    // Texts that pass the strict test also parse; the check guards the dereference below should
    // the two ever drift apart.
    if (! parts)
        throw LibraryError::forEntry (entryLabel, invalidRomanMessage (field, text));

    return mod12 (naturalPc[(std::size_t) parts->degree] + parts->accidental);
}

} // namespace cb

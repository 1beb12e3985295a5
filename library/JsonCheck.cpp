#include "library/JsonCheck.h"

#include "library/Utf8.h"

#include <cstdint>
#include <limits>

namespace cb
{

namespace
{
    // JUCE adds the exponent to an int digit by digit; five digits are far
    // beyond any double and far from an overflow.
    constexpr uint64_t maxExponentDigits = 99999;

    bool isDigit (char c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    bool isAsciiSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    /** Walks the text as JUCE's reader tokenises it: strings in either
        quote with backslash escapes, brackets, numbers. Until the point where
        JUCE would stop with a syntax error, its nesting and its numbers are
        the ones seen here; beyond that point JUCE reads nothing. */
    class Scanner
    {
    public:
        Scanner (const char* textToScan, size_t sizeInBytes) : text (textToScan), size (sizeInBytes) {}

        juce::Result scan() const
        {
            int depth = 0;
            for (size_t i = 0; i < size;)
            {
                const char c = text[i];
                if (c == '"' || c == '\'')
                {
                    i = endOfString (i);
                    continue;
                }
                if (isDigit (c))
                {
                    const auto end = endOfDigits (i);
                    if (! digitsInRange (i, end))
                        return failAt (i, "Number out of range");
                    i = end;
                    continue;
                }
                if (c == '[' || c == '{')
                {
                    if (++depth > maxJsonNesting)
                        return failAt (i, "Nested deeper than " + juce::String (maxJsonNesting) + " levels");
                }
                else if (c == ']' || c == '}')
                {
                    // The outermost array or object is closed: JUCE reads no further.
                    if (depth > 0 && --depth == 0)
                        return juce::Result::ok();
                }
                else if (c == '-' && ! digitFollows (i + 1))
                {
                    // JUCE takes whatever follows a '-' as the number's first digit.
                    return failAt (i, "Syntax error in number");
                }
                ++i;
            }
            return juce::Result::ok();
        }

    private:
        /** Just past the closing quote, or the end of the text (where JUCE
            fails with an unterminated string). */
        size_t endOfString (size_t open) const noexcept
        {
            const char quote = text[open];
            for (size_t i = open + 1; i < size; ++i)
            {
                if (text[i] == '\\')
                    ++i; // the escaped character, whatever it is
                else if (text[i] == quote)
                    return i + 1;
            }
            return size;
        }

        size_t endOfDigits (size_t start) const noexcept
        {
            auto end = start;
            while (end < size && isDigit (text[end]))
                ++end;
            return end;
        }

        bool digitFollows (size_t i) const noexcept
        {
            while (i < size && isAsciiSpace (text[i]))
                ++i;
            return i < size && isDigit (text[i]);
        }

        /** Digits after a '.' are a fraction, which JUCE reads without
            overflow; digits after an 'e' are an exponent; any others may be
            read as a 64-bit integer. */
        bool digitsInRange (size_t start, size_t end) const noexcept
        {
            const char before = start > 0 ? text[start - 1] : ' ';
            const char twoBefore = start > 1 ? text[start - 2] : ' ';
            if (before == '.')
                return true;

            const bool exponent = before == 'e' || before == 'E'
                               || ((before == '+' || before == '-') && (twoBefore == 'e' || twoBefore == 'E'));
            const auto limit = exponent ? maxExponentDigits : (uint64_t) std::numeric_limits<int64_t>::max();

            uint64_t value = 0;
            for (auto i = start; i < end; ++i)
            {
                const auto digit = (uint64_t) (text[i] - '0');
                if (value > (limit - digit) / 10)
                    return false;
                value = value * 10 + digit;
            }
            return true;
        }

        /** JUCE's form: line and column from 1, counted in characters. */
        juce::Result failAt (size_t position, const juce::String& message) const
        {
            int line = 1, column = 1;
            for (size_t i = 0; i < position; ++i)
            {
                if (((unsigned char) text[i] & 0xc0) == 0x80)
                    continue; // inside a character
                ++column;
                if (text[i] == '\n')
                {
                    column = 1;
                    ++line;
                }
            }
            return juce::Result::fail (juce::String (line) + ":" + juce::String (column) + ": error: " + message);
        }

        const char* text;
        size_t size;
    };
}

juce::Result checkJsonText (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    if (! isWellFormedUtf8 (bytes, size))
        return juce::Result::fail ("1:1: error: Text is not valid UTF-8");

    return Scanner (bytes, size).scan();
}

juce::Result parseJson (const juce::String& text, juce::var& result)
{
    const auto checked = checkJsonText (text);
    if (checked.failed())
    {
        result = juce::var();
        return checked;
    }
    return juce::JSON::parse (text, result);
}

} // namespace cb

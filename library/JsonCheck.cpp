#include "library/JsonCheck.h"

#include "library/Utf8.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace cb
{

namespace
{
    // JUCE adds the exponent to an int digit by digit; five digits are far
    // beyond any double and far from an overflow.
    constexpr int64_t maxExponent = 99999;

    bool isDigit (juce::juce_wchar c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    /** value * 10 + digit for a value of zero or more, false when that
        leaves int64. */
    bool appendDigit (int64_t& value, int digit) noexcept
    {
        constexpr auto largest = std::numeric_limits<int64_t>::max();
        if (value > (largest - digit) / 10)
            return false;
        value = value * 10 + digit;
        return true;
    }

    /** Reads the text as JUCE 7.0.5's JSONParser does, character by character
        and taking the same turns, but without recursion and without building
        anything. It stops where JUCE stops: after the outermost array or
        object, at JUCE's first syntax error (which JUCE then reports itself),
        or at the first thing JUCE cannot read safely, which it reports here.
        So whatever the text, the first problem in reading order is the one
        reported. */
    class JuceReadingOrder
    {
    public:
        explicit JuceReadingOrder (const juce::String& textToRead)
            : start (textToRead.getCharPointer()), pos (start)
        {
        }

        /** Fails only where JUCE's reader would go wrong. */
        juce::Result read()
        {
            skipWhitespace();
            if (matchIf ('{'))
                readNested ('}');
            else if (matchIf ('['))
                readNested (']');
            // Anything else is empty text or JUCE's "Expected '{' or '['".
            return verdict;
        }

    private:
        using Char = juce::juce_wchar;
        using Position = juce::CharPointer_UTF8;

        enum class Step
        {
            value,    // a value was read
            opened,   // an array or object was opened
            closed,   // the innermost array or object was closed
            comma,    // another element follows
            stop      // JUCE stops here, or verdict says why it must not read on
        };

        //==============================================================================
        // The primitives of JUCE's parser; none moves past the end of the text.
        Char peek() const noexcept { return *pos; }

        Char next() noexcept
        {
            const auto c = *pos;
            if (c != 0)
                ++pos;
            return c;
        }

        bool matchIf (Char c) noexcept
        {
            if (peek() != c)
                return false;
            ++pos;
            return true;
        }

        bool matchRest (const char* rest) noexcept
        {
            while (*rest != 0)
                if (! matchIf ((Char) *rest++))
                    return false;
            return true;
        }

        // JUCE's own test (iswspace), so both agree in any locale.
        void skipWhitespace() noexcept { pos = pos.findEndOfWhitespace(); }

        //==============================================================================
        void readNested (Char outerCloser)
        {
            closers.push_back (outerCloser);
            auto atItemStart = true;
            while (! closers.empty())
            {
                const auto closer = closers.back();
                const auto step = ! atItemStart ? afterItem (closer)
                                : closer == ']' ? startOfElement()
                                                : startOfMember();
                switch (step)
                {
                    case Step::stop:   return;
                    case Step::opened:
                    case Step::comma:  atItemStart = true; break;
                    case Step::value:  atItemStart = false; break;
                    case Step::closed: closers.pop_back(); atItemStart = false; break;
                }
            }
        }

        Step startOfElement()
        {
            skipWhitespace();
            if (matchIf (']'))
                return Step::closed;
            if (peek() == 0)
                return Step::stop; // JUCE: "Unexpected EOF in array declaration"
            return readValue();
        }

        Step startOfMember()
        {
            skipWhitespace();
            const auto c = next();
            if (c == '}')
                return Step::closed;
            if (c != '"')
                return Step::stop; // JUCE: unexpected EOF, or a name not in double quotes

            auto nameIsEmpty = true;
            if (! readString ('"', nameIsEmpty) || nameIsEmpty)
                return Step::stop; // JUCE: "Invalid property name" for ""

            skipWhitespace();
            if (next() != ':')
                return Step::stop;
            return readValue();
        }

        Step afterItem (Char closer)
        {
            skipWhitespace();
            if (matchIf (','))
                return Step::comma; // a trailing comma is fine with JUCE
            if (matchIf (closer))
                return Step::closed;
            return Step::stop;
        }

        Step readValue()
        {
            skipWhitespace();
            const auto valueStart = pos;
            const auto c = next();
            auto isEmpty = true;
            switch (c)
            {
                case '{':  return open ('}', valueStart);
                case '[':  return open (']', valueStart);
                case '"':
                case '\'': return readString (c, isEmpty) ? Step::value : Step::stop;
                case '-':  return readNegative (valueStart);
                case 't':  return matchRest ("rue") ? Step::value : Step::stop;
                case 'f':  return matchRest ("alse") ? Step::value : Step::stop;
                case 'n':  return matchRest ("ull") ? Step::value : Step::stop;
                default:   break;
            }
            if (! isDigit (c))
                return Step::stop; // JUCE: "Syntax error"

            pos = valueStart;
            return readNumber (valueStart);
        }

        Step open (Char closer, Position bracket)
        {
            // JUCE reads each level with a call of its own.
            if ((int) closers.size() >= maxJsonNesting)
                return refuse (bracket, "Nested deeper than " + juce::String (maxJsonNesting) + " levels");
            closers.push_back (closer);
            return Step::opened;
        }

        /** After the opening quote; false where JUCE fails: the end of the
            text, an escaped zero, or a \u without four hex digits. JUCE takes
            any other escaped character as itself or its control character. */
        bool readString (Char quote, bool& isEmpty)
        {
            for (;;)
            {
                auto c = next();
                if (c == quote)
                    return true;

                if (c == '\\')
                {
                    c = next();
                    if (c == 'u')
                    {
                        c = 0;
                        for (int i = 0; i < 4; ++i)
                        {
                            const auto digit = juce::CharacterFunctions::getHexDigitValue (next());
                            if (digit < 0)
                                return false;
                            c = (c << 4) + (Char) digit;
                        }
                    }
                }

                if (c == 0)
                    return false;
                isEmpty = false;
            }
        }

        /** After a '-' (and any whitespace, which JUCE skips). JUCE takes
            whatever comes next as the first digit, so "-.5" would read as 15
            and "-x" as -72: a wrong number, not a safe one. A digit must
            follow, as JSON has it. */
        Step readNegative (Position valueStart)
        {
            skipWhitespace();
            if (! isDigit (peek()))
                return refuse (valueStart, "Syntax error in number");
            return readNumber (valueStart);
        }

        /** JUCE's integer reader: it takes the first character as a digit,
            whatever it is, then adds digits up in an int64 until something
            ends the number; a '.', 'e' or 'E' hands the number to its double
            reader from the start instead. */
        Step readNumber (Position valueStart)
        {
            const auto numberStart = pos;
            const auto first = next();
            if (first == 0)
                return refuse (valueStart, "Syntax error in number"); // after a '-': JUCE would read on past the end

            auto value = (int64_t) first - '0';
            for (;;)
            {
                const auto charStart = pos;
                const auto c = next();
                if (isDigit (c))
                {
                    if (! appendDigit (value, (int) (c - '0')))
                        return refuse (numberStart, "Number out of range");
                    continue;
                }
                if (c == '.' || c == 'e' || c == 'E')
                    return readDouble (numberStart);
                if (c == 0 || c == ',' || c == '}' || c == ']' || juce::CharacterFunctions::isWhitespace (c))
                {
                    pos = charStart;
                    break;
                }
                return Step::stop; // JUCE: "Syntax error in number"
            }

            // JUCE negates the value after a '-', which cannot overflow a
            // value of zero or more.
            return Step::value;
        }

        /** CharacterFunctions::readDoubleValue: a sign, digits with at most
            one '.', then an exponent if digits came before it. Without digits
            it reads nothing. Its "nan" and "inf" cannot follow JUCE's integer
            reader, which only hands over texts with a digit, '.', 'e' or 'E'
            after the first character. */
        Step readDouble (Position numberStart)
        {
            pos = numberStart;
            if (peek() == '-' || peek() == '+')
                ++pos;

            auto anyDigit = false, point = false;
            for (;; ++pos)
            {
                if (isDigit (peek()))
                    anyDigit = true;
                else if (! point && peek() == '.')
                    point = true;
                else
                    break;
            }
            if (! anyDigit)
            {
                pos = numberStart;
                return Step::value;
            }

            if (peek() == 'e' || peek() == 'E')
                return readExponent();
            return Step::value;
        }

        Step readExponent()
        {
            const auto exponentStart = pos;
            ++pos;
            if (peek() == '-' || peek() == '+')
                ++pos;

            const auto digitsStart = pos;
            int64_t exponent = 0;
            for (; isDigit (peek()); ++pos)
            {
                exponent = exponent * 10 + (int64_t) (peek() - '0');
                if (exponent > maxExponent)
                    return refuse (digitsStart, "Number out of range");
            }
            if (pos == digitsStart)
                pos = exponentStart; // an 'e' without digits is left unread
            return Step::value;
        }

        //==============================================================================
        /** JUCE's form: line and column from 1, counted in characters. */
        Step refuse (Position where, const juce::String& message)
        {
            int line = 1, column = 1;
            for (auto i = start; i < where; ++i)
            {
                ++column;
                if (*i == '\n')
                {
                    column = 1;
                    ++line;
                }
            }
            verdict = juce::Result::fail (juce::String (line) + ":" + juce::String (column) + ": error: " + message);
            return Step::stop;
        }

        const Position start;
        Position pos;
        std::vector<Char> closers; // of the arrays and objects open, innermost last
        juce::Result verdict = juce::Result::ok();
    };
}

juce::Result checkJsonText (const juce::String& text)
{
    // JUCE's decoder trusts the bytes, so they are checked before any is read.
    if (! isWellFormedUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return juce::Result::fail ("1:1: error: Text is not valid UTF-8");

    return JuceReadingOrder (text).read();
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

/*
 * Tests cb::parseJson, which puts a check of its own in front of JUCE's JSON reader, by the exact
 * message and position it gives. Tables of short texts fix the messages and the limits by hand,
 * and another test compares the outcome with a direct call of JUCE's parser. The last test damages
 * pieces of the built-in library at random and compares each message with ReferenceReader, a
 * second and independent reading of the same rules. A change to a rule or a message in the check
 * therefore has to be made in the reference reader and in the tables too, or the comparisons drift
 * apart.
 */
#include "BinaryData.h"
#include "library/JsonCheck.h"
#include "library/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <random>
#include <string>
#include <vector>

// The check in front of JUCE's JSON reader must stop where JUCE stops: the
// first problem in the text, whether JUCE reports it or the check does, is
// the one the reader of the message gets.

namespace
{

// Balanced arrays with nothing in the innermost one: nested (2) is "[[]]". The depth equals the
// number of opening brackets, which is what the limit counts.
std::string nested (int depth)
{
    return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']');
}

// Does not turn malformed bytes away as cb::stringFromUtf8 does, so the row "not UTF-8" in Limits
// gets as far as cb::parseJson and tests the refusal there.
juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

/** cb::parseJson's message, or "" when the text reads. */
std::string messageFor (const std::string& text)
{
    // Needed by the call but not looked at; these tests are about the message alone.
    juce::var result;
    return cb::parseJson (fromUtf8 (text), result).getErrorMessage().toStdString();
}

//==============================================================================
/** Reads a text as JUCE 7.0.5's JSONParser does and stops at the first
    problem of any kind: one of JUCE's syntax errors, at the place and with the
    words JUCE uses, or what the check must refuse (nesting beyond the limit,
    numbers JUCE's readers overflow on, a '-' at the end of the text). Written
    apart from the check, recursively and over decoded characters, so the two
    can be compared. */
class ReferenceReader
{
public:
    // One element per decoded character, so a column counts characters and a two-byte letter moves
    // it by one. Reading stops at the terminator, so no element is ever 0 and the value 0 is free
    // to mean "end of text".
    explicit ReferenceReader (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            chars.push_back ((char32_t) p.getAndAdvance());
    }

    /** "line:column: error: ...", or "" when the text reads. */
    std::string firstProblem()
    {
        // Each problem is thrown as a Problem, so the first one unwinds the whole recursion and
        // nothing after it can replace it. An empty or blank text passes both conditions and
        // counts as readable. Text after the top-level value is not looked at, which is why "[]"
        // followed by anything reads.
        try
        {
            skipSpace();
            if (peek() == '{' || peek() == '[')
                value();
            else if (peek() != 0)
                fail (at, "Expected '{' or '['");
        }
        catch (const Problem& problem)
        {
            return problem.message;
        }
        return {};
    }

private:
    struct Problem
    {
        std::string message;
    };

    std::u32string chars;
    // Index of the next character. It can lie beyond chars.size(), because take() also advances at
    // the end; peek(), take() and fail() all allow for that. Neither this nor depth is reset, so a
    // reader is good for one call of firstProblem().
    size_t at = 0;
    // Number of arrays and objects open around the current position, counting the top-level one.
    int depth = 0;

    char32_t peek() const { return at < chars.size() ? chars[at] : 0; }
    char32_t take() { return at < chars.size() ? chars[at++] : (++at, 0); }  // like JUCE, one step past the end
    static bool isDigit (char32_t c) { return c >= '0' && c <= '9'; }

    // Consumes the character if it matches and leaves the position alone if not. It does not pass
    // over whitespace, so callers run skipSpace() first.
    bool skip (char32_t c)
    {
        if (peek() != c)
            return false;
        ++at;
        return true;
    }

    void skipSpace()
    {
        while (peek() != 0 && std::iswspace ((wint_t) peek()))
            ++at;
    }

    // Turns an index into a line and a column, both counted from 1, by walking the text before it.
    // In "[\n  999..." the number is at index 4: the bracket gives column 2, the line break gives
    // 2:1 and two spaces give 2:3. The bound in the loop covers an index past the end, which then
    // reports the place just after the last character.
    [[noreturn]] void fail (size_t where, const std::string& message) const
    {
        int line = 1, column = 1;
        for (size_t i = 0; i < std::min (where, chars.size()); ++i)
        {
            ++column;
            if (chars[i] == '\n')
            {
                line++;
                column = 1;
            }
        }
        throw Problem { std::to_string (line) + ":" + std::to_string (column) + ": error: " + message };
    }

    // Reads one value of any kind and leaves the position right behind it. Its errors point at
    // start, the first character of the value, while number() and string() also choose places
    // inside.
    void value()
    {
        skipSpace();
        const auto start = at;
        const auto c = take();
        if (c == '[' || c == '{')
        {
            // Counted before going in, so the 64th level is still accepted and the 65th bracket
            // fails at its own position: 65 opening brackets in a row give column 65. The
            // decrement below keeps neighbouring arrays from adding up.
            if (++depth > cb::maxJsonNesting)
                fail (start, "Nested deeper than " + std::to_string (cb::maxJsonNesting) + " levels");
            c == '[' ? array() : object();
            --depth;
            return;
        }
        if (c == '"' || c == '\'')
        {
            string (c);
            return;
        }
        if (c == '-')
        {
            // Whitespace may stand between the sign and the digits, so "[- 5]" reads. Anything but
            // a digit after it is an error placed at the '-' itself: "[-.0]" fails at 1:2.
            skipSpace();
            if (! isDigit (peek()))
                fail (start, "Syntax error in number");
            // The position is now on the first digit, so the digits are read as a positive number
            // and the sign is not applied. That is why -9223372036854775808 is refused although it
            // fits an int64, and why the error is at the digit, 1:3, and not at the sign.
            number (start);
            return;
        }
        if (isDigit (c))
        {
            // Steps back because number() takes the first digit itself.
            at = start;
            number (start);
            return;
        }
        // The first letter picks the word and the rest must follow exactly; an error points at the
        // start of the word, so "[tru, -" fails at 1:2. What follows a complete word is left to
        // the caller: "[truex]" fails in array() at the x.
        for (const std::u32string word : { U"true", U"false", U"null" })
            if (c == word[0])
            {
                for (size_t i = 1; i < word.size(); ++i)
                    if (take() != word[i])
                        fail (start, "Syntax error");
                return;
            }
        fail (start, "Syntax error");
    }

    void array()
    {
        // The place just behind the opening bracket, which value() has already consumed. An array
        // that never ends is reported here and not at the end of the text: "[\n" gives 1:2.
        const auto declaration = at;
        for (;;)
        {
            skipSpace();
            if (skip (']'))
                return;
            if (peek() == 0)
                fail (declaration, "Unexpected EOF in array declaration");
            value();
            skipSpace();
            // After a comma the loop starts over and looks for ']' first, so a trailing comma as
            // in "[1,]" is accepted.
            if (skip (','))
                continue;
            if (skip (']'))
                return;
            fail (at, "Expected ',' or ']'");
        }
    }

    // Works like array(), with a name and a colon before each value. A '}' is accepted wherever a
    // name could start, so both "{}" and a comma before the closing brace read.
    void object()
    {
        const auto declaration = at;
        for (;;)
        {
            skipSpace();
            const auto keyStart = at;
            const auto c = take();
            if (c == '}')
                return;
            if (c == 0)
                fail (declaration, "Unexpected EOF in object declaration");
            if (c != '"')
                fail (keyStart, "Expected a property name in double-quotes");
            // An empty name is reported behind its opening quote: in "[{\"\": " the second quote
            // is at index 3, which gives column 4.
            const auto nameStart = at;
            if (string ('"').empty())
                fail (nameStart, "Invalid property name");
            skipSpace();
            const auto colon = at;
            if (take() != ':')
                fail (colon, "Expected ':'");
            value();
            skipSpace();
            if (skip (','))
                continue;
            if (skip ('}'))
                return;
            fail (at, "Expected ',' or '}'");
        }
    }

    // Reads up to the quote that opened the string, which the caller has already consumed; the
    // other kind of quote is ordinary text. The returned text is used just to tell whether a name
    // is empty, so escapes such as \n are kept as their plain letter and surrogate pairs are not
    // joined.
    std::u32string string (char32_t quote)
    {
        std::u32string text;
        for (auto c = take(); c != quote; c = take())
        {
            if (c == '\\')
            {
                const auto escape = at;
                // The escaped character is taken here, while the loop condition looks at the next
                // one, so an escaped quote does not end the string.
                c = take();
                if (c == 'u')
                {
                    std::string hex;
                    for (int i = 0; i < 4; ++i)
                    {
                        const auto h = take();
                        if (! std::iswxdigit ((wint_t) h))
                            fail (escape, "Syntax error in unicode escape sequence");
                        hex += (char) h;
                    }
                    c = (char32_t) std::stoul (hex, nullptr, 16);
                }
            }
            if (c == 0)
                fail (at, "Unexpected EOF in string constant");
            text += c;
        }
        return text;
    }

    // Reads a number whose first digit is at the current position. valueStart is where the value
    // began, which is the '-' if there is one.
    void number (size_t valueStart)
    {
        const auto start = at;
        const auto first = take();
        if (first == 0)
            fail (valueStart, "Syntax error in number");

        long long n = (long long) first - '0';
        for (;;)
        {
            const auto here = at;
            const auto c = take();
            if (isDigit (c))
            {
                // The limit applies while the digits are read, before a point can turn up.
                // 1234567890123456789.5 therefore reads, since its 19 digits fit, but 20 digits
                // before a fraction are refused even though a double could hold the value.
                if (__builtin_mul_overflow (n, 10, &n) || __builtin_add_overflow (n, (long long) (c - '0'), &n))
                    fail (start, "Number out of range");
                continue;
            }
            if (c == '.' || c == 'e' || c == 'E')
            {
                // A point or an exponent makes it a decimal, which is read again from its first
                // digit.
                at = start;
                return decimal();
            }
            if (c == 0 || c == ',' || c == ']' || c == '}' || std::iswspace ((wint_t) c))
            {
                // Gives the terminator back, because array() and object() still need to see the
                // comma or bracket.
                at = here;
                break;
            }
            fail (here, "Syntax error in number");
        }
    }

    // CharacterFunctions::readDoubleValue, as far as it can be reached.
    void decimal()
    {
        const auto start = at;
        if (peek() == '-' || peek() == '+')
            ++at;
        int digits = 0;
        // Stops at a second point without an error of its own. In "[1.2.3]" the array then finds
        // that point where it expects a comma and reports 1:5.
        for (auto point = false; isDigit (peek()) || (peek() == '.' && ! point); ++at)
        {
            if (peek() == '.')
                point = true;
            else
                ++digits;
        }
        if (digits == 0)
        {
            at = start;
            return;
        }
        if (peek() != 'e' && peek() != 'E')
            return;

        const auto e = at++;
        if (peek() == '-' || peek() == '+')
            ++at;
        const auto exponentDigits = at;
        long long exponent = 0;
        // The cap keeps a long exponent from overflowing while leaving it above the limit tested
        // next. Leading zeros add nothing, so 1e000000000099999 counts as 99999 and reads.
        for (; isDigit (peek()); ++at)
            exponent = std::min (exponent * 10 + (long long) (peek() - '0'), 1000000LL);
        if (exponent > 99999)
            fail (exponentDigits, "Number out of range");
        // Without digits the 'e' is not part of the number; going back to it makes the caller
        // report it as an unexpected character, at 1:3 for "[1e]".
        if (at == exponentDigits)
            at = e;
    }
};

//==============================================================================
struct Row
{
    const char* what;
    std::string text;
    std::string message;  // "" when the text reads
};

// Uses EXPECT, so one wrong row does not hide the others. Messages are compared whole, position
// included.
void expectMessages (const std::vector<Row>& rows)
{
    for (const auto& row : rows)
        EXPECT_EQ (messageFor (row.text), row.message) << row.what << "\n" << row.text;
}

// Two problems in one text, in either order: the first is reported, by JUCE
// when it is one of JUCE's syntax errors.
TEST (JsonCheckTest, TheFirstProblemIsReported)
{
    // Twenty nines, beyond the largest int64, which has 19 digits.
    const std::string longNumber = "99999999999999999999";
    expectMessages ({
        { "structure, then a long number", "[\n  {\"a\" 1},\n  " + longNumber + "\n]", "2:8: error: Expected ':'" },
        { "a long number, then structure", "[\n  " + longNumber + ",\n  {\"a\" 1}\n]", "2:3: error: Number out of range" },
        { "a missing comma, then a long number", "[1 2, " + longNumber + "]", "1:4: error: Expected ',' or ']'" },
        { "a bad escape, then a long number", "[\n  \"bad \\u12G4\",\n  " + longNumber + "\n]",
          "2:9: error: Syntax error in unicode escape sequence" },
        { "a huge exponent, then a bad escape", "[\n  1e123456,\n  \"bad \\u12G4\"\n]", "2:5: error: Number out of range" },
        { "an escaped zero, then a long number", "[\"\\u0000\", " + longNumber + "]",
          "1:9: error: Unexpected EOF in string constant" },
        { "an empty name, then a long number", "[{\"\": " + longNumber + "}]", "1:4: error: Invalid property name" },
        { "a name in single quotes, then a huge exponent", "[{'a': 1e999999}]",
          "1:3: error: Expected a property name in double-quotes" },
        { "a broken literal, then a '-' at the end", "[tru, -", "1:2: error: Syntax error" },
        { "a letter in a number, then a long number", "[12x, " + longNumber + "]", "1:4: error: Syntax error in number" },
        { "a string cut short, then deep nesting", "[\"open, " + std::string (70, '['),
          "1:79: error: Unexpected EOF in string constant" },
        { "a name in single quotes, then deep nesting", "[{'a': " + nested (70) + "}]",
          "1:3: error: Expected a property name in double-quotes" },
        { "a missing comma, then deep nesting", "[1 2, " + nested (65) + "]", "1:4: error: Expected ',' or ']'" },
        { "deep nesting, then a missing comma", std::string (65, '[') + "1 2", "1:65: error: Nested deeper than 64 levels" },
        { "deep nesting, then a long number", std::string (65, '[') + longNumber, "1:65: error: Nested deeper than 64 levels" },
        { "a '-' at the end after whitespace", "[1,\n - \t", "2:2: error: Syntax error in number" },
        { "a long number and a '-' in a string, then the end", "[\"" + longNumber + " -\"",
          "1:26: error: Expected ',' or ']'" },
        { "an unterminated array", "[\n", "1:2: error: Unexpected EOF in array declaration" },
        { "a top level that is neither, then a long number", "x " + longNumber, "1:1: error: Expected '{' or '['" },
        { "anything after the document", "[]" + longNumber + nested (70) + " -", "" },
    });
}

// What JUCE reads without harm passes the check, and JUCE's own result, value
// or message, is what the caller gets.
TEST (JsonCheckTest, WhatJuceReadsSafelyIsLeftToJuce)
{
    // Readable texts and broken ones together: the broken ones contain plain syntax errors, which
    // the check has to let through so that JUCE words the message.
    const std::vector<std::string> texts {
        "[-0]", "[0.5e3]", "[-0.5E-3]", "[- 5]", "[007]", "[1E+2]", "[1.]", "[.5]", "[1e]", "[1.2.3]",
        "[1,]", "{\"a\": 1,}",
        "['single', \"\\q\\/\\u00E9\"]", "[\"\\u0000\"]", "[\"\\", "[tru]", "{\"a\" 1}", "[1]x", "", " \n",
        "[1e000000000099999]", "[0.1234567890123456789012345678901234567890]",
    };
    for (const auto& text : texts)
    {
        const auto json = fromUtf8 (text);
        EXPECT_TRUE (cb::checkJsonText (json).wasOk()) << text;

        juce::var fromJuce, fromCheck;
        const auto juceResult = juce::JSON::parse (json, fromJuce);
        const auto checkResult = cb::parseJson (json, fromCheck);
        EXPECT_EQ (checkResult.getErrorMessage(), juceResult.getErrorMessage()) << text;
        // Compared as text because the two results are separate trees, and a juce::var that holds
        // an object equals another only if both refer to the same object.
        EXPECT_EQ (juce::JSON::toString (fromCheck), juce::JSON::toString (fromJuce)) << text;
    }
}

// Each limit holds just inside and just outside.
TEST (JsonCheckTest, Limits)
{
    // Each level adds six characters, so the 65th brace is at index 64 * 6 = 384 and is reported
    // in column 385.
    const auto objects = [] (int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "{\"a\": ";
        return text + "1" + std::string ((size_t) depth, '}');
    };
    // Arrays on even levels and objects on odd ones, six characters a pair: the 65th level starts
    // behind 32 pairs, at index 192, column 193. The closing loop runs backwards with the same
    // test so that the brackets match.
    const auto mixed = [] (int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += i % 2 == 0 ? "[" : "{\"k\":";
        text += "1";
        for (int i = depth; --i >= 0;)
            text += i % 2 == 0 ? "]" : "}";
        return text;
    };

    expectMessages ({
        { "64 arrays", nested (64), "" },
        { "65 arrays", nested (65), "1:65: error: Nested deeper than 64 levels" },
        { "64 objects", objects (64), "" },
        { "65 objects", objects (65), "1:385: error: Nested deeper than 64 levels" },
        { "64 mixed", mixed (64), "" },
        { "65 mixed", mixed (65), "1:193: error: Nested deeper than 64 levels" },
        { "the largest int64", "[9223372036854775807]", "" },
        { "one more", "[9223372036854775808]", "1:2: error: Number out of range" },
        { "its negative", "[-9223372036854775807]", "" },
        { "the smallest int64, which JUCE reads as a positive one first", "[-9223372036854775808]",
          "1:3: error: Number out of range" },
        // JUCE would take anything after a '-' as a digit ("-.5" as 15): a digit must follow.
        { "a '-' before a point", "[-.0]", "1:2: error: Syntax error in number" },
        { "a '-', whitespace and a point", "[- .123456789012345678]", "1:2: error: Syntax error in number" },
        { "a '-' before a letter", "[-x]", "1:2: error: Syntax error in number" },
        { "a '-' before a quote", "[1, -'1']", "1:5: error: Syntax error in number" },
        { "a '-' before a '+'", "[-+5]", "1:2: error: Syntax error in number" },
        { "a '-' before a point and a huge exponent", "[-.e99999999999]", "1:2: error: Syntax error in number" },
        { "19 digits before a fraction", "[\n 1234567890123456789.5]", "" },
        { "20 digits before a fraction", "[\n 12345678901234567890.5]", "2:2: error: Number out of range" },
        { "exponent 99999", "[1e99999, 1.5E+99999, 2e-99999]", "" },
        { "exponent 100000", "[1e100000]", "1:4: error: Number out of range" },
        { "exponent -100000", "[1.5E-00100000]", "1:7: error: Number out of range" },
        { "a '-' and a space at the end", "[ - ", "1:3: error: Syntax error in number" },
        { "a '-' at the end", "-", "1:1: error: Expected '{' or '['" },
        { "not UTF-8", "[\"\xed\xa0\x80\"]", "1:1: error: Text is not valid UTF-8" },
    });
}

//==============================================================================
std::string corrupt (std::string text, std::mt19937& rng)
{
    static const std::vector<std::string> pieces {
        "\"", "'", ",", ":", "[", "]", "{", "}", "-", ".", "e", " ", "\n", "\\", "\\u", "0", "7",
        "99999999999999999999", "1e999999", "-.0", "- ", "\"\"", std::string (70, '['),
    };
    const auto edits = std::uniform_int_distribution<int> (1, 3) (rng);
    // Erasing can empty the text; the loop must stop then, because size() - 1 would wrap around to
    // a huge index.
    for (int i = 0; i < edits && ! text.empty(); ++i)
    {
        const auto at = std::uniform_int_distribution<size_t> (0, text.size() - 1) (rng);
        const auto& piece = pieces[std::uniform_int_distribution<size_t> (0, pieces.size() - 1) (rng)];
        switch (std::uniform_int_distribution<int> (0, 2) (rng))
        {
            // Flips one of the lower seven bits, so an ASCII byte stays ASCII and a byte of a
            // longer UTF-8 sequence keeps its top bit.
            case 0:  text[at] = (char) (text[at] ^ (1 << std::uniform_int_distribution<int> (0, 6) (rng))); break;
            case 1:  text.erase (at, (size_t) std::uniform_int_distribution<int> (1, 3) (rng)); break;
            default: text.insert (at, piece); break;
        }
    }
    return text;
}

/** A run of neighbouring entries of the built-in library, as a document of
    its own (JUCE takes the comma after the last one). Small documents keep
    hundreds of reads quick while every entry gets its turn. */
std::string excerpt (const std::vector<std::string>& entryLines, std::mt19937& rng)
{
    const auto count = std::uniform_int_distribution<size_t> (1, 6) (rng);
    // Both bounds are inclusive, so the last entry can be drawn. At least six lines are needed:
    // with fewer, the subtraction could wrap around.
    const auto first = std::uniform_int_distribution<size_t> (0, entryLines.size() - count) (rng);
    std::string text = "[\n";
    for (auto i = first; i < first + count; ++i)
        text += entryLines[i] + "\n";
    return text + "]\n";
}

// Damaged excerpts of the built-in library, read by the check and JUCE, and
// by the reference reader: both name the same first problem.
TEST (JsonCheckTest, DamagedLibrariesReportTheFirstProblem)
{
    const std::string library (BinaryData::library_json, (size_t) BinaryData::library_jsonSize);
    // The undamaged library has to read first; otherwise the differences found later would say
    // nothing about the damage.
    ASSERT_EQ (messageFor (library), "");

    std::vector<std::string> entryLines;
    // Relies on the layout of library.json: one entry per line, indented by two spaces. An entry
    // spread over several lines would give broken excerpts.
    for (const auto& line : juce::StringArray::fromLines (fromUtf8 (library)))
        if (line.startsWith ("  {"))
            entryLines.push_back (line.toStdString());
    ASSERT_FALSE (entryLines.empty());

    // The seed is fixed, so a failing copy comes up again at the same number in the next run with
    // the same standard library.
    std::mt19937 rng (7041u);
    auto refusedByTheCheck = 0, refusedByJuce = 0;
    // The counter advances further down, after the UTF-8 test, so 600 copies are really compared
    // however many are passed over.
    for (int i = 0; i < 600;)
    {
        const auto damaged = corrupt (excerpt (entryLines, rng), rng);
        const auto text = cb::stringFromUtf8 (damaged.data(), damaged.size());
        if (! text.has_value())
            continue;  // not UTF-8, refused as a whole
        ++i;

        juce::var result;
        // Run separately from parseJson, whose message alone does not tell whether the check or
        // JUCE refused the text. The two counts below need that difference, and a copy that still
        // reads adds to neither.
        const auto checked = cb::checkJsonText (*text);
        const auto message = cb::parseJson (*text, result).getErrorMessage().toStdString();
        ASSERT_EQ (message, ReferenceReader (*text).firstProblem()) << "copy " << i << "\n" << damaged;

        refusedByTheCheck += checked.failed() ? 1 : 0;
        refusedByJuce += checked.wasOk() && ! message.empty() ? 1 : 0;
    }

    // The damage reaches both kinds of problem.
    EXPECT_GT (refusedByTheCheck, 0);
    EXPECT_GT (refusedByJuce, 0);
}

} // namespace

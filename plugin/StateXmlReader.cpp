/*
 * Turns the bytes of saved state into a tree of elements in one forward pass. `read` hands the
 * text to a Parser whose methods share a single cursor: each one tests for the end, consumes what
 * it recognises and returns false on anything else. A false result passes up through the callers
 * unchanged, so one mistake at any depth yields no tree at all. Attribute values are decoded as
 * they are copied, and the finished tree holds no pointers into the text.
 */
#include "plugin/StateXmlReader.h"

#include <cstring>
#include <set>

namespace
{
bool isNameStart (char c) noexcept
{
    // ASCII only: a name holding a byte from 0x80 up is refused, whereas attribute values take
    // such bytes as they are.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar (char c) noexcept
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Splits a code point into groups of six bits behind a length prefix: 0xE9 becomes C3 A9, and
// 0x20AC becomes E2 82 AC. The caller has already refused surrogates and values above 0x10FFFF, so
// four bytes are enough.
void appendUtf8 (std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += (char) codePoint;
    }
    else if (codePoint < 0x800)
    {
        out += (char) (0xc0 | (codePoint >> 6));
        out += (char) (0x80 | (codePoint & 0x3f));
    }
    else if (codePoint < 0x10000)
    {
        out += (char) (0xe0 | (codePoint >> 12));
        out += (char) (0x80 | ((codePoint >> 6) & 0x3f));
        out += (char) (0x80 | (codePoint & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (codePoint >> 18));
        out += (char) (0x80 | ((codePoint >> 12) & 0x3f));
        out += (char) (0x80 | ((codePoint >> 6) & 0x3f));
        out += (char) (0x80 | (codePoint & 0x3f));
    }
}

/** Recursive descent over the text; every read checks the end first. */
class Parser
{
public:
    Parser (const char* textToRead, size_t size) : text (textToRead), end (textToRead + size) {}

    std::optional<StateXmlReader::Element> document()
    {
        // The byte after "<?xml" is tested so that a longer target such as "<?xml-stylesheet" is
        // not taken for a declaration; it then fails as an element, since '?' cannot start a name.
        // The declaration's content is skipped unread.
        skipSpace();
        if (startsWith ("<?xml") && (isSpaceAt (5) || startsWith ("<?xml?>")))
            if (! skipPast ("?>"))
                return std::nullopt;

        StateXmlReader::Element root;
        // The root counts as depth 1, so the eighth level is still read and a ninth is refused.
        // Unless the cursor ends exactly at `end`, something follows the root and the text is
        // rejected.
        if (! skipMisc() || ! element (root, 1) || ! skipMisc() || text != end)
            return std::nullopt;
        return root;
    }

private:
    bool atEnd() const noexcept { return text >= end; }
    size_t left() const noexcept { return (size_t) (end - text); }

    bool startsWith (const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);
        // The length test comes first, so the comparison cannot run past the end of the text.
        return left() >= length && std::memcmp (text, literal, length) == 0;
    }

    bool isSpaceAt (size_t offset) const noexcept
    {
        return offset < left() && isSpace (text[offset]);
    }

    void skipSpace() noexcept
    {
        while (! atEnd() && isSpace (*text))
            ++text;
    }

    // Leaves the cursor just behind the first match. Without a match it fails, having consumed
    // nearly all the text, so callers must give up rather than try something else.
    bool skipPast (const char* terminator) noexcept
    {
        const auto length = std::strlen (terminator);
        for (; left() >= length; ++text)
        {
            if (std::memcmp (text, terminator, length) == 0)
            {
                text += length;
                return true;
            }
        }
        return false;
    }

    /** White space and comments; false on an unterminated comment. */
    bool skipMisc() noexcept
    {
        for (;;)
        {
            skipSpace();
            if (! startsWith ("<!--"))
                return true;
            // The opening is stepped over before the search, so its own dashes cannot close the
            // comment: "<!-->" is still open.
            text += 4;
            if (! skipPast ("-->"))
                return false;
        }
    }

    bool name (std::string& result)
    {
        if (atEnd() || ! isNameStart (*text))
            return false;
        const auto* start = text;
        while (! atEnd() && isNameChar (*text))
            ++text;
        result.assign (start, text);
        return true;
    }

    // Expects the cursor on '<' and leaves it behind the element's end. A failure may leave
    // `result` half filled; `document` then discards the whole tree.
    bool element (StateXmlReader::Element& result, int depth)
    {
        if (depth > StateXmlReader::maxDepth || atEnd() || *text != '<')
            return false;
        ++text;
        if (! name (result.name) || ! attributes (result))
            return false;

        if (startsWith ("/>"))
        {
            text += 2;
            return true;
        }
        // `attributes` stops at '/' or '>', so a '/' without '>' directly after it is refused
        // here.
        if (atEnd() || *text != '>')
            return false;
        ++text;

        for (;;)
        {
            if (! skipMisc() || atEnd() || *text != '<')
                return false; // character data, or the text ends inside the element
            if (startsWith ("</"))
                return endTag (result.name);

            // The child is parsed in place, with no copy of its subtree. The reference stays valid
            // because deeper calls grow only the child's own list, not this one.
            result.children.emplace_back();
            if (! element (result.children.back(), depth + 1))
                return false;
        }
    }

    bool endTag (const std::string& expected)
    {
        // Steps over the "</" the caller has matched. The name must follow directly, while white
        // space is allowed between it and '>'.
        text += 2;
        std::string closing;
        if (! name (closing) || closing != expected)
            return false;
        skipSpace();
        if (atEnd() || *text != '>')
            return false;
        ++text;
        return true;
    }

    bool attributes (StateXmlReader::Element& result)
    {
        std::set<std::string> seen;
        for (;;)
        {
            // Remembered to tell whether any white space was skipped: x="1"y="2" is refused at y
            // because the cursor did not move.
            const auto* beforeSpace = text;
            skipSpace();
            if (atEnd() || *text == '/' || *text == '>')
                return ! atEnd();
            if (text == beforeSpace)
                return false; // attributes are separated by white space

            std::string attributeName, value;
            if (! name (attributeName))
                return false;
            skipSpace();
            if (atEnd() || *text != '=')
                return false;
            ++text;
            skipSpace();
            // The set keeps its own copy of the name, so the name can still be moved into the
            // result below.
            if (! quoted (value) || ! seen.insert (attributeName).second)
                return false;
            result.attributes.emplace_back (std::move (attributeName), std::move (value));
        }
    }

    // Either quote may open the value and the same one must close it, so the other may appear
    // inside. Line breaks and tabs are kept as they stand, not turned into spaces.
    bool quoted (std::string& value)
    {
        if (atEnd() || (*text != '"' && *text != '\''))
            return false;
        const char quote = *text++;

        while (! atEnd() && *text != quote)
        {
            if (*text == '<')
                return false;
            if (*text == '&')
            {
                if (! reference (value))
                    return false;
                continue;
            }
            value += *text++;
        }
        if (atEnd())
            return false;
        ++text;
        return true;
    }

    // Expects the cursor on '&'. The decoded character goes straight to the value and is not
    // scanned again, so "&amp;lt;" gives the four characters "&lt;", not '<'.
    bool reference (std::string& value)
    {
        static const std::pair<const char*, char> named[] {
            { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' }
        };
        for (const auto& [entity, character] : named)
        {
            if (startsWith (entity))
            {
                text += std::strlen (entity);
                value += character;
                return true;
            }
        }
        if (! startsWith ("&#"))
            return false;
        text += 2;

        // Only a small 'x' marks hexadecimal; a capital one fails below as a bad digit.
        const bool hex = ! atEnd() && *text == 'x';
        if (hex)
            ++text;

        uint32_t codePoint = 0;
        int digits = 0;
        for (; ! atEnd() && *text != ';'; ++text, ++digits)
        {
            const auto digit = digitValue (*text, hex);
            if (digit < 0)
                return false;
            codePoint = codePoint * (hex ? 16u : 10u) + (uint32_t) digit;
            // Checked after every digit, so the next multiplication cannot overflow 32 bits:
            // 0x10FFFF * 16 + 15 still fits. "&#x41;" runs 4, then 4 * 16 + 1 = 65, which is 'A'.
            if (codePoint > 0x10ffff)
                return false;
        }
        // Refuses a reference without ';' or digits, a zero character, and surrogates, which have
        // no UTF-8 form.
        if (atEnd() || digits == 0 || codePoint == 0 || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        ++text;
        appendUtf8 (value, codePoint);
        return true;
    }

    static int digitValue (char c, bool hex) noexcept
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The cursor only moves forward and never passes `end`. The buffer is not owned and must
    // outlive the parser.
    const char* text;
    const char* end;
};
} // namespace

const std::string* StateXmlReader::Element::attribute (const std::string& attributeName) const
{
    // The pointer returned leads into this element's list, so it lasts only while the element and
    // that list stay unchanged.
    for (const auto& [key, value] : attributes)
        if (key == attributeName)
            return &value;
    return nullptr;
}

std::optional<StateXmlReader::Element> StateXmlReader::read (const char* text, size_t size)
{
    if (text == nullptr)
        return std::nullopt;
    return Parser (text, size).document();
}

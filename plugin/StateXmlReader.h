#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** Reads the XML text of saved state, in place of JUCE's XmlDocument, which
    loops forever on a processing instruction inside an element, recurses
    once per level of nesting, expands DTD entities and may re-read their
    text as markup.

    It reads what juce::XmlElement writes: an optional XML declaration, then
    one element tree; elements with attributes in double or single quotes;
    the five named entity references and numeric character references in
    attribute values; white space and comments between elements. Anything
    else rejects the whole text: character data, CDATA, DOCTYPE, other
    processing instructions, a repeated attribute, a mismatched end tag,
    nesting deeper than maxDepth, content after the root element.

    Time and memory grow linearly with the text; recursion is bounded by
    maxDepth. Any thread. */
class StateXmlReader
{
public:
    /** Elements nested deeper than this reject the text; saved state is
        four levels deep (PARAMS, STRIP, SLOT, NOTE). */
    static constexpr int maxDepth = 8;

    struct Element
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> attributes; // document order, references decoded
        std::vector<Element> children;

        /** The value of the named attribute, or nullptr. */
        const std::string* attribute (const std::string& attributeName) const;
    };

    /** The root element, or nothing. The text must be well-formed UTF-8
        (cb::isWellFormedUtf8). */
    static std::optional<Element> read (const char* text, size_t size);
};

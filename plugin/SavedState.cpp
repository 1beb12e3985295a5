#include "plugin/SavedState.h"

#include "library/Utf8.h"
#include "plugin/EditorSizeSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale.h>
#include <map>
#include <stdlib.h>

namespace SavedState
{

namespace
{
const juce::Identifier padSourceId ("padSource");
const juce::Identifier seedId ("seed"), editorSizeId ("editorSize"), stripId ("STRIP"), paramId ("PARAM"), idId ("id"), valueId ("value");

// ---- numbers ------------------------------------------------------------------
// Values are read the way JUCE's String::getLargeIntValue and getDoubleValue
// read them (leading spaces, the number at the start, 0 when there is none),
// so existing documents load as they always did, but without JUCE's signed
// overflow on long digit runs and exponents.

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

size_t firstNonSpace (const std::string& text) noexcept
{
    size_t i = 0;
    while (i < text.size() && isSpace (text[i]))
        ++i;
    return i;
}

/** A whole number at the start of the text, saturated to 64 bits. */
juce::int64 leadingInteger (const std::string& text) noexcept
{
    auto i = firstNonSpace (text);
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;

    constexpr auto limit = (uint64_t) std::numeric_limits<juce::int64>::max();
    uint64_t magnitude = 0;
    for (; i < text.size() && isDigit (text[i]); ++i)
        magnitude = magnitude > limit / 10 ? limit + 1 : std::min (limit + 1, magnitude * 10 + (uint64_t) (text[i] - '0'));

    if (negative)
        return magnitude > limit ? std::numeric_limits<juce::int64>::min() : -(juce::int64) magnitude;
    return (juce::int64) std::min (magnitude, limit);
}

bool startsWithWord (const std::string& text, size_t at, const char* word) noexcept
{
    const auto length = std::strlen (word);
    if (text.size() - at < length)
        return false;
    for (size_t k = 0; k < length; ++k)
        if ((text[at + k] | 0x20) != word[k])
            return false;
    return true;
}

/** A decimal number at the start of the text, "nan" and "inf" included.
    Like JUCE, it keeps a limited number of significant digits, so that a
    very long number costs no more than a short one. */
double leadingNumber (const std::string& text)
{
    constexpr size_t maxDigits = 40;
    constexpr juce::int64 maxExponent = 99999;

    auto i = firstNonSpace (text);
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;

    if (startsWithWord (text, i, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (startsWithWord (text, i, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // The value is digits x 10^exponent, digits without leading zeros.
    std::string digits;
    juce::int64 exponent = 0;
    size_t digitCount = 0;
    for (; i < text.size() && isDigit (text[i]); ++i, ++digitCount)
    {
        if (digits.size() < maxDigits && (text[i] != '0' || ! digits.empty()))
            digits += text[i];
        else if (! digits.empty())
            ++exponent;
    }
    if (i < text.size() && text[i] == '.')
    {
        for (++i; i < text.size() && isDigit (text[i]); ++i, ++digitCount)
        {
            if (digits.size() >= maxDigits)
                continue;
            if (text[i] != '0' || ! digits.empty())
                digits += text[i];
            --exponent;
        }
    }
    if (digitCount == 0 || digits.empty())
        return digitCount > 0 && negative ? -0.0 : 0.0;

    // An exponent counts only with digits.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        auto j = i + 1;
        const bool negativeExponent = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        juce::int64 written = 0;
        for (; j < text.size() && isDigit (text[j]); ++j)
            written = std::min (maxExponent, written * 10 + (text[j] - '0'));
        exponent += negativeExponent ? -written : written;
    }
    exponent = juce::jlimit (-2 * maxExponent, 2 * maxExponent, exponent);

    // The C locale, whatever the host has set: saved state always uses '.'.
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);
    const auto literal = (negative ? "-" : "") + digits + "e" + std::to_string (exponent);
    return strtod_l (literal.c_str(), nullptr, cLocale);
}

/** The value written as a save writes it and read back, until that changes
    it no more: JUCE writes a double with 15 to 20 digits, which do not always
    read back as the same double. Nothing when it does not settle or leaves
    the finite range. */
std::optional<double> settledDouble (double value)
{
    for (int i = 0; i < 8 && std::isfinite (value); ++i)
    {
        const auto reread = leadingNumber (juce::var (value).toString().toStdString());
        if (reread == value)
            return value;
        value = reread;
    }
    return std::nullopt;
}

/** The value a parameter ends at when a load sets it to value: clamped and
    snapped as the parameter does, and settled so that the parameter keeps
    it and a save writes text that reads back as it. */
std::optional<float> settledParameterValue (const juce::RangedAudioParameter& parameter, double value)
{
    if (! std::isfinite (value))
        return std::nullopt;

    const auto& range = parameter.getNormalisableRange();
    auto settled = (float) juce::jlimit ((double) range.start, (double) range.end, value);
    for (int i = 0; i < 8; ++i)
    {
        const auto kept = parameter.convertFrom0to1 (parameter.convertTo0to1 (settled));
        const auto reread = (float) leadingNumber (juce::var (kept).toString().toStdString());
        if (kept == settled && reread == settled)
            return settled;
        settled = kept != settled ? kept : reread;
    }
    return std::nullopt;
}

// ---- attributes -----------------------------------------------------------------

using Element = StateXmlReader::Element;

int intOr (const Element& element, const char* name, int lo, int hi, int fallback)
{
    const auto* text = element.attribute (name);
    if (text == nullptr)
        return fallback;
    return (int) juce::jlimit<juce::int64> (lo, hi, leadingInteger (*text));
}

/** Anything unreadable or infinite counts as missing. */
double doubleOr (const Element& element, const char* name, double fallback)
{
    const auto* text = element.attribute (name);
    if (text == nullptr)
        return fallback;
    const auto number = leadingNumber (*text);
    return std::isfinite (number) ? number : fallback;
}

/** A value at least `least`, as it reads back after a save. */
double settledAtLeast (double value, double least, double fallback)
{
    return settledDouble (std::max (least, value)).value_or (fallback);
}

cb::MelodyNote noteFrom (const Element& element)
{
    cb::MelodyNote note;
    note.semis = intOr (element, "semis", -36, 48, 0);
    note.start = settledAtLeast (doubleOr (element, "start", 0.0), 0.0, 0.0);
    note.length = settledAtLeast (doubleOr (element, "length", 1.0), 0.01, 1.0);
    note.velocity = intOr (element, "velocity", 1, 127, 100);
    return note;
}

cb::StripSlot slotFrom (const Element& element)
{
    cb::StripSlot slot;
    slot.chord.rootOffset = intOr (element, "rootOffset", 0, 11, 0);
    slot.chord.quality = static_cast<cb::Quality> (intOr (element, "quality", 0, 24, 0));
    slot.chord.bassOffset = intOr (element, "bassOffset", -1, 11, -1);
    if (const auto* roman = element.attribute ("roman"))
        slot.chord.roman = *roman;
    slot.lengthBars = cb::snapLengthBars (doubleOr (element, "lengthBars", 1.0));
    if (element.attribute ("inversionOverride") != nullptr)
        slot.inversionOverride = intOr (element, "inversionOverride", 0, 3, 0);

    for (const auto& child : element.children)
        if (child.name == "NOTE")
            slot.melody.push_back (noteFrom (child));
    return slot;
}

// ---- parameters -------------------------------------------------------------------

juce::ValueTree parameterChild (const juce::String& id, float value)
{
    juce::ValueTree child (paramId);
    child.setProperty (idId, id, nullptr);
    child.setProperty (valueId, value, nullptr);
    return child;
}

/** One PARAM per parameter: those the document lists, in its order (the
    first of repeated ones), then the rest at their defaults. */
juce::ValueTree parameterTree (const Element& root, const juce::Identifier& rootType,
                               const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::map<juce::String, const juce::RangedAudioParameter*> byId;
    for (const auto* parameter : parameters)
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            byId[ranged->getParameterID()] = ranged;

    juce::ValueTree tree (rootType);
    for (const auto& child : root.children)
    {
        const auto* id = child.attribute ("id");
        const auto* value = child.attribute ("value");
        if (child.name != "PARAM" || id == nullptr || value == nullptr)
            continue;

        const auto found = byId.find (juce::String::fromUTF8 (id->data(), (int) id->size()));
        if (found == byId.end())
            continue;
        if (const auto settled = settledParameterValue (*found->second, leadingNumber (*value)))
        {
            tree.appendChild (parameterChild (found->first, *settled), nullptr);
            byId.erase (found);
        }
    }

    for (const auto* parameter : parameters)
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || byId.count (ranged->getParameterID()) == 0)
            continue;
        const auto fallback = ranged->convertFrom0to1 (ranged->getDefaultValue());
        tree.appendChild (parameterChild (ranged->getParameterID(),
                                          settledParameterValue (*ranged, fallback).value_or (fallback)),
                          nullptr);
    }
    return tree;
}

// ---- framing ------------------------------------------------------------------------

/** The XML text inside JUCE's framing (juce::AudioProcessor::copyXmlToBinary),
    up to the stated length or the first zero byte. */
std::optional<StateXmlReader::Element> readDocument (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return std::nullopt;

    const auto statedLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (statedLength <= 0)
        return std::nullopt;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto length = ::strnlen (text, (size_t) std::min (sizeInBytes - 8, statedLength));
    if (length == 0 || ! cb::isWellFormedUtf8 (text, length))
        return std::nullopt;

    return StateXmlReader::read (text, length);
}
} // namespace

juce::ValueTree document (const juce::ValueTree& parameters, const StateExchange::Saved& saved,
                          int editorSizePercent, cb::PadSource padSource)
{
    auto tree = parameters.createCopy();
    tree.setProperty (seedId, (juce::int64) saved.seed, nullptr);
    tree.removeProperty (editorSizeId, nullptr);
    if (editorSizePercent > 0)
        tree.setProperty (editorSizeId, EditorSizeSettings::clampPercent (editorSizePercent), nullptr);
    // In key, the pads' first source, is left out, so older saves stay as they were.
    tree.removeProperty (padSourceId, nullptr);
    if (padSource != cb::PadSource::inKey)
        tree.setProperty (padSourceId, static_cast<int> (padSource), nullptr);
    tree.removeChild (tree.getChildWithName (stripId), nullptr);
    tree.appendChild (saved.strip.toValueTree(), nullptr);
    return tree;
}

cb::Strip stripFrom (const StateXmlReader::Element& stripElement)
{
    cb::Strip strip;
    for (const auto& child : stripElement.children)
        if (child.name == "SLOT" && ! strip.add (slotFrom (child)))
            break;
    return strip;
}

std::optional<Parsed> parse (const void* data, int sizeInBytes, const juce::Identifier& rootType,
                             const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    const auto root = readDocument (data, sizeInBytes);
    if (! root.has_value() || root->name != rootType.toString().toStdString())
        return std::nullopt;

    Parsed parsed;
    const auto* seed = root->attribute ("seed");
    parsed.saved.seed = seed != nullptr ? (uint32_t) (uint64_t) leadingInteger (*seed) : 1u;
    if (root->attribute ("editorSize") != nullptr)
        parsed.editorSizePercent = intOr (*root, "editorSize", EditorSizeSettings::minPercent,
                                          EditorSizeSettings::maxPercent, EditorSizeSettings::defaultPercent);

    // A source this version does not know opens on In key.
    const auto padSource = intOr (*root, "padSource", -1, cb::numPadSources, 0);
    parsed.padSource = padSource >= 0 && padSource < cb::numPadSources ? static_cast<cb::PadSource> (padSource) : cb::PadSource::inKey;

    const auto strip = std::find_if (root->children.begin(), root->children.end(),
                                     [] (const Element& child) { return child.name == "STRIP"; });
    if (strip != root->children.end())
        parsed.saved.strip = stripFrom (*strip);

    parsed.parameters = parameterTree (*root, rootType, parameters);
    return parsed;
}

} // namespace SavedState

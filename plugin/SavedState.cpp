#include "plugin/SavedState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>

namespace SavedState
{

namespace
{
const juce::Identifier seedId ("seed"), stripType ("STRIP"), slotType ("SLOT"), noteType ("NOTE");

// Values are read from the XML text, so a property is whatever the document
// wrote; anything unreadable counts as missing.
int intOr (const juce::ValueTree& tree, const char* name, int fallback)
{
    const auto* value = tree.getPropertyPointer (name);
    return value != nullptr ? value->toString().getIntValue() : fallback;
}

double doubleOr (const juce::ValueTree& tree, const char* name, double fallback)
{
    const auto* value = tree.getPropertyPointer (name);
    if (value == nullptr)
        return fallback;
    const auto number = value->toString().getDoubleValue();
    return std::isfinite (number) ? number : fallback;
}

cb::MelodyNote noteFrom (const juce::ValueTree& tree)
{
    cb::MelodyNote note;
    note.semis = juce::jlimit (-36, 48, intOr (tree, "semis", 0));
    note.start = std::max (0.0, doubleOr (tree, "start", 0.0));
    note.length = std::max (0.01, doubleOr (tree, "length", 1.0));
    note.velocity = juce::jlimit (1, 127, intOr (tree, "velocity", 100));
    return note;
}

cb::StripSlot slotFrom (const juce::ValueTree& tree)
{
    cb::StripSlot slot;
    slot.chord.rootOffset = juce::jlimit (0, 11, intOr (tree, "rootOffset", 0));
    slot.chord.quality = static_cast<cb::Quality> (juce::jlimit (0, 24, intOr (tree, "quality", 0)));
    slot.chord.bassOffset = juce::jlimit (-1, 11, intOr (tree, "bassOffset", -1));
    slot.chord.roman = tree.getProperty ("roman").toString().toStdString();
    slot.lengthBars = cb::snapLengthBars (doubleOr (tree, "lengthBars", 1.0));
    if (tree.hasProperty ("inversionOverride"))
        slot.inversionOverride = juce::jlimit (0, 3, intOr (tree, "inversionOverride", 0));

    for (const auto& child : tree)
        if (child.hasType (noteType))
            slot.melody.push_back (noteFrom (child));
    return slot;
}
} // namespace

juce::ValueTree document (const juce::ValueTree& parameters, const StateExchange::Saved& saved)
{
    auto tree = parameters.createCopy();
    tree.setProperty (seedId, (juce::int64) saved.seed, nullptr);
    tree.removeChild (tree.getChildWithName (stripType), nullptr);
    tree.appendChild (saved.strip.toValueTree(), nullptr);
    return tree;
}

cb::Strip stripFrom (const juce::ValueTree& stripTree)
{
    cb::Strip strip;
    for (const auto& child : stripTree)
        if (child.hasType (slotType) && ! strip.add (slotFrom (child)))
            break;
    return strip;
}

std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
{
    // The framing written by juce::AudioProcessor::copyXmlToBinary.
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto statedLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (statedLength <= 0)
        return nullptr;

    // Only well-formed UTF-8 reaches the XML parser: it reads past the end
    // of text that ends inside a multi-byte character.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto length = (int) ::strnlen (text, (size_t) std::min (sizeInBytes - 8, statedLength));
    if (length == 0 || ! juce::CharPointer_UTF8::isValidString (text, length))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (text, length));
}

std::optional<Parsed> parse (const void* data, int sizeInBytes, const juce::Identifier& rootType)
{
    const auto xml = readXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (rootType.toString()))
        return std::nullopt;

    const auto root = juce::ValueTree::fromXml (*xml);
    if (! root.isValid())
        return std::nullopt;

    Parsed parsed;
    const auto* seed = root.getPropertyPointer (seedId);
    parsed.saved.seed = seed != nullptr ? (uint32_t) (uint64_t) seed->toString().getLargeIntValue() : 1u;
    parsed.saved.strip = stripFrom (root.getChildWithName (stripType));

    parsed.parameters = root.createCopy();
    parsed.parameters.removeChild (parsed.parameters.getChildWithName (stripType), nullptr);
    parsed.parameters.removeProperty (seedId, nullptr);
    return parsed;
}

} // namespace SavedState

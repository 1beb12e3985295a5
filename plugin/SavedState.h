#pragma once

#include "plugin/StateExchange.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <optional>

/** The saved form of an instance: JUCE's binary framing of one XML document
    whose root is the parameter tree ("PARAMS") with a `seed` attribute and a
    "STRIP" child. Reading never fails: it accepts the document or returns
    nothing, and clamps or defaults every value it accepts. */
namespace SavedState
{

/** The document to save: a copy of the parameter tree with the seed and the
    strip added. */
juce::ValueTree document (const juce::ValueTree& parameters, const StateExchange::Saved& saved);

struct Parsed
{
    juce::ValueTree parameters; // the root without seed and strip, for replaceState
    StateExchange::Saved saved;
};

/** The XML text of saved data, or nothing when it is too short, not framed
    as ours, or not well-formed UTF-8. */
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);

/** Reads saved data; nothing when it is too short, not ours, does not parse
    or has another root type. */
std::optional<Parsed> parse (const void* data, int sizeInBytes, const juce::Identifier& rootType);

/** A strip from its saved tree: at most 16 slots, every value clamped or
    defaulted. An invalid tree gives an empty strip. */
cb::Strip stripFrom (const juce::ValueTree& stripTree);

} // namespace SavedState

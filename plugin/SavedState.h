#pragma once

#include "engine/ShownPad.h"
#include "plugin/StateExchange.h"
#include "plugin/StateXmlReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** The saved form of an instance: JUCE's binary framing of one XML document
    whose root is the parameter tree ("PARAMS") with a `seed` attribute, an
    optional `editorSize` attribute (the editor's size in whole percent), an
    optional `padSource` attribute (1 Next, 2 Colour; none for In key) and
    a "STRIP" child. Reading never fails: it accepts the document or returns
    nothing, and clamps or defaults every value it accepts.

    What a load accepts is brought into the form a save writes, so that
    saving, loading and saving again gives the same bytes: one PARAM per
    parameter with a value the parameter keeps as it is, no unknown elements
    or attributes, and strip values that read back as they are written. */
namespace SavedState
{

/** The document to save: a copy of the parameter tree with the seed, the
    editor's size (left out while it is 0, for an instance whose editor was
    never sized) and the strip added. */
juce::ValueTree document (const juce::ValueTree& parameters, const StateExchange::Saved& saved,
                          int editorSizePercent = 0, cb::PadSource padSource = cb::PadSource::inKey);

struct Parsed
{
    juce::ValueTree parameters; // one PARAM per parameter, for replaceState
    StateExchange::Saved saved;
    int editorSizePercent = 0; // 0 when the document gives none (older saves)
    cb::PadSource padSource = cb::PadSource::inKey; // older saves have none
};

/** Reads saved data; nothing when it is too short, not framed as ours, not
    well-formed UTF-8, not XML that StateXmlReader accepts, or has another
    root type. Parameters the document does not give a readable value get
    their defaults. Any thread. */
std::optional<Parsed> parse (const void* data, int sizeInBytes, const juce::Identifier& rootType,
                             const juce::Array<juce::AudioProcessorParameter*>& parameters);

/** A strip from its saved element: at most 16 slots, every value clamped or
    defaulted. */
cb::Strip stripFrom (const StateXmlReader::Element& stripElement);

} // namespace SavedState

#pragma once

#include "engine/ParamValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <variant>
#include <vector>

namespace cb
{

/** One host parameter, stated once: what the host shows (id, name, range or
    choices, default) and the ParamValues field its value fills. The
    processor's layout, its paramValues() snapshot, the command line's render
    options and the host tests' expectations are all read from this table. */
struct HostParameter
{
    enum class Kind { choice, integer, decimal, toggle };

    /** The ParamValues field a value fills; none for a parameter the
        processor reads on its own (keys, follow). */
    using Field = std::variant<std::monostate, int32_t ParamValues::*, float ParamValues::*, bool ParamValues::*>;

    const char* id;
    const char* name;
    Kind kind;
    float minimum, maximum, interval; // plain values; a choice runs 0 .. choices - 1
    float defaultValue;                // plain value
    juce::StringArray choices;         // a choice's value texts, in index order
    Field field;
    juce::String (*valueText) (float) = nullptr; // a decimal's own value text, if any
    const char* option = nullptr;                 // the command line's name for it, if not its id

    /** The command line's option name (after "--"). */
    juce::String optionName() const { return option != nullptr ? option : id; }

    /** Writes a plain value into the field it fills, rounded and clamped as
        the engine expects. Any thread; never allocates. */
    void fill (ParamValues& values, float plainValue) const noexcept;

    std::unique_ptr<juce::RangedAudioParameter> create() const;
};

/** The host parameters in host index order. New ones go at the end: hosts
    and saved states know the parameters by their index. */
const std::vector<HostParameter>& hostParameters();

/** The spread parameter's value text: the name of the nearest spread level. */
juce::String spreadValueText (float value);

} // namespace cb

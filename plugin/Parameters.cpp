/*
 * Holds the table of host parameters and puts its entries to use: create makes the JUCE parameter
 * the host sees, and fill writes a plain value into the matching member of ParamValues. The small
 * helpers build the entries by position, so their braces must follow the member order of
 * HostParameter. The table is the one place where ranges, defaults and fields are set, and both
 * methods read them from there.
 */
#include "plugin/Parameters.h"

#include "engine/Voicing.h"

#include <cmath>

namespace cb
{

namespace
{
using Kind = HostParameter::Kind;
using Field = HostParameter::Field;

HostParameter choice (const char* id, const char* name, juce::StringArray choices, int defaultIndex, Field field)
{
    // The value of a choice is its index, so twelve choices run from 0 to 11.
    const auto last = (float) (choices.size() - 1);
    return { id, name, Kind::choice, 0.0f, last, 1.0f, (float) defaultIndex, std::move (choices), field };
}

HostParameter integer (const char* id, const char* name, int minimum, int maximum, int defaultValue, Field field)
{
    return { id, name, Kind::integer, (float) minimum, (float) maximum, 1.0f, (float) defaultValue, {}, field };
}

HostParameter decimal (const char* id, const char* name, float minimum, float maximum, float interval,
                       float defaultValue, Field field, juce::String (*valueText) (float) = nullptr)
{
    return { id, name, Kind::decimal, minimum, maximum, interval, defaultValue, {}, field, valueText };
}

HostParameter toggle (const char* id, const char* name, bool defaultValue, Field field, const char* option = nullptr)
{
    // The nullptr fills the place of valueText, so that option lands in the member after it.
    return { id, name, Kind::toggle, 0.0f, 1.0f, 1.0f, defaultValue ? 1.0f : 0.0f, {}, field, nullptr, option };
}

// An empty Field holds std::monostate, its first alternative, for which fill writes nothing.
const Field none {};

// choice has no argument for an option name; this sets it on a finished entry.
HostParameter withOption (HostParameter parameter, const char* option)
{
    parameter.option = option;
    return parameter;
}

/** "Off", then the sixteen MIDI channels. */
juce::StringArray bassChannelChoices()
{
    // With "Off" in front, each index equals its channel: 0 is none and 10 is channel 10, so the
    // field needs no conversion.
    juce::StringArray choices { "Off" };
    for (int channel = 1; channel <= 16; ++channel)
        choices.add (juce::String (channel));
    return choices;
}

juce::ParameterID versioned (const char* id)
{
    // The 1 is JUCE's parameter version hint, the same for the whole table.
    return { id, 1 };
}
} // namespace

// The host parameters, in host index order; a new one is a line at the end.
const std::vector<HostParameter>& hostParameters()
{
    using P = ParamValues;
    // Built on the first call and kept, so the references handed out stay valid. Defaults of
    // choices are indices: 9 is "A" for the root, 3 is "1/16" for the rate. The scale texts must
    // keep the order of the Scale enum, as the stored index is cast to it.
    static const std::vector<HostParameter> table {
        choice ("root", "Root", { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" }, 9, &P::root),
        choice ("scale", "Scale", { "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian",
                                    "Harmonic Minor", "Melodic Minor" }, 1, &P::scale),
        integer ("inversion", "Voicing", 0, 3, 0, &P::inversion),
        decimal ("spread", "Spread", 0.0f, 1.0f, 0.25f, 0.0f, &P::spread, spreadValueText),
        integer ("octave", "Octave", -2, 2, 0, &P::octave),
        integer ("complexity", "Complexity", 0, 3, 1, &P::complexity),
        choice ("mode", "Mode", { "Chords", "Rhythm", "Arp" }, 0, &P::mode),
        choice ("rhythm", "Rhythm", { "Stabs", "Offbeat", "Pulse 8ths", "Charleston", "Push" }, 0, &P::rhythm),
        choice ("arp", "Arp", { "Cascade", "Pendulum", "Broken Thirds", "Octave Leap", "Gallop",
                                "Syncopated 16ths", "Strum" }, 0, &P::arp),
        choice ("rate", "Rate", { "1/4", "1/8", "1/8T", "1/16", "1/16T" }, 3, &P::rate),
        decimal ("gate", "Gate", 0.1f, 1.0f, 0.0f, 0.8f, &P::gate),
        decimal ("swing", "Swing", 0.0f, 0.6f, 0.0f, 0.0f, &P::swing),
        integer ("arpOctaves", "Arp Octaves", 1, 3, 1, &P::arpOctaves),
        decimal ("humanize", "Humanize", 0.0f, 1.0f, 0.0f, 0.0f, &P::humanize),
        toggle ("topline", "Top Line", true, &P::topline),
        // added later: new parameters go after the first fifteen
        choice ("keys", "Keys", { "Off", "Pads", "Strip" }, 0, none),
        toggle ("follow", "Follow host", false, none),
        toggle ("voiceLeading", "Voice leading", false, &P::voiceLeading, "voice-leading"),
        choice ("keysPlay", "Keys play", { "Chord", "Style" }, 0, none),
        withOption (choice ("bassChannel", "Bass channel", bassChannelChoices(), 0, &P::bassChannel), "bass-channel"),
        toggle ("scaleLock", "Scale lock", false, none, "scale-lock"),
    };
    return table;
}

void HostParameter::fill (ParamValues& values, float plainValue) const noexcept
{
    // std::visit calls the overload for the member type that field holds, so a new type in Field
    // needs an operator of its own here.
    struct Writer
    {
        const HostParameter& parameter;
        ParamValues& values;
        float value;

        void operator() (std::monostate) const noexcept {}
        void operator() (int32_t ParamValues::*member) const noexcept
        {
            // Rounded first, then held to the table's range: for the octave, 1.6 gives 2 and 5
            // gives 2 as well. An index can therefore not leave its list of choices.
            values.*member = (int32_t) juce::jlimit<long> ((long) parameter.minimum, (long) parameter.maximum,
                                                           std::lround (value));
        }
        void operator() (float ParamValues::*member) const noexcept { values.*member = value; }
        void operator() (bool ParamValues::*member) const noexcept { values.*member = value >= 0.5f; }
    };
    std::visit (Writer { *this, values, plainValue }, field);
}

std::unique_ptr<juce::RangedAudioParameter> HostParameter::create() const
{
    using namespace juce;
    switch (kind)
    {
        case Kind::choice:
            return std::make_unique<AudioParameterChoice> (versioned (id), name, choices, (int) defaultValue);
        case Kind::integer:
            return std::make_unique<AudioParameterInt> (versioned (id), name, (int) minimum, (int) maximum,
                                                        (int) defaultValue);
        case Kind::decimal:
        {
            AudioParameterFloatAttributes attributes;
            // The int is the longest text the host wants, which is not used. The function pointer
            // is captured by value, so the lambda does not depend on this entry.
            if (valueText != nullptr)
                attributes = attributes.withStringFromValueFunction ([text = valueText] (float value, int)
                                                                     { return text (value); });
            // An interval of 0 leaves the value continuous, as for the gate; the spread's 0.25
            // snaps it to five positions.
            return std::make_unique<AudioParameterFloat> (versioned (id), name,
                                                          NormalisableRange<float> (minimum, maximum, interval),
                                                          defaultValue, attributes);
        }
        case Kind::toggle:
            return std::make_unique<AudioParameterBool> (versioned (id), name, defaultValue >= 0.5f);
    }
    // Each Kind returns above; this is for a value outside the enum.
    return {};
}

juce::String spreadValueText (float value)
{
    // Four steps of 0.25 make the levels 0 to 4: 0.6 * 4 = 2.4 rounds to level 2. The inner clamp
    // keeps an oversized value from reaching lround.
    const auto level = juce::jlimit (0L, 4L, std::lround (juce::jlimit (0.0f, 1.0f, value) * 4.0f));
    return spreadLevelName ((int) level);
}

} // namespace cb

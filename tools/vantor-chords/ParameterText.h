#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantorcli
{

/** Reads a plug-in parameter's value from command-line text: one of the
    parameter's own value texts (choices, spread levels, on / off; any case)
    or a number within its range (a choice's index counts as its number).
    Returns the value in the parameter's own units; throws UsageError naming
    the option and the accepted values. */
float parameterValueFromText (const juce::RangedAudioParameter& parameter, const juce::String& option,
                              const juce::String& text);

/** The values an option accepts, for help and error messages:
    "C, C#, D ... or 0 to 11", "a number from 0.1 to 1" ... */
juce::String acceptedValues (const juce::RangedAudioParameter& parameter);

/** The parameter's default as the user would type it. */
juce::String defaultText (const juce::RangedAudioParameter& parameter);

/** A number written briefly: 0.8, 120, 0.25. */
juce::String formatNumber (double value);

/** Strict decimal readers: the whole text must be the number. */
std::optional<double> readNumber (const juce::String& text);
std::optional<juce::int64> readInteger (const juce::String& text);

} // namespace vantorcli

/*
 * Translates between a parameter's values and the text a user types or reads in the help. Both
 * directions branch on the JUCE parameter class: choice, integer and on/off have their own rules,
 * and what remains is treated as a float, either stepped with value texts or continuous. Typed
 * text is compared with the value texts first and read as a number second. Refusals quote
 * acceptedValues(), the same wording the help prints, so the two cannot drift apart.
 */
#include "tools/vantor-chords/ParameterText.h"

#include "tools/vantor-chords/UsageError.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace vantorcli
{

namespace
{
    using juce::String;

    /** Texts of every legal value of a stepped float parameter (the spread
        levels); empty for a continuous one. */
    juce::StringArray steppedTexts (const juce::RangedAudioParameter& parameter)
    {
        juce::StringArray texts;
        const auto& range = parameter.getNormalisableRange();
        if (range.interval <= 0.0f)
            return texts;

        // Half an interval of slack keeps the last step when the running sum overshoots: ten
        // additions of 0.1f give about 1.0000001, which a plain comparison with 1 would drop. The
        // slack is too small to let in another step.
        for (float v = range.start; v <= range.end + range.interval * 0.5f; v += range.interval)
            texts.add (parameter.getText (parameter.convertTo0to1 (v), 0));
        return texts;
    }

    float steppedValue (const juce::RangedAudioParameter& parameter, int index)
    {
        // Must count steps as steppedTexts() does, since the index is a position in its list. The
        // minimum keeps rounding from carrying the last step past the end of the range.
        const auto& range = parameter.getNormalisableRange();
        return std::min (range.end, range.start + (float) index * range.interval);
    }

    [[noreturn]] void reject (const juce::RangedAudioParameter& parameter, const String& option,
                              const String& text, const char* what)
    {
        throw UsageError ((option + ": " + what + " \"" + text + "\"; accepted: "
                           + acceptedValues (parameter)).toStdString());
    }
}

std::optional<double> readNumber (const String& text)
{
    const auto s = text.toStdString();
    // strtod alone would also take leading spaces, "inf", "nan" and hexadecimal such as "0x10";
    // none of these get past this character set.
    if (s.empty() || s.find_first_not_of ("0123456789+-.eE") != std::string::npos)
        return std::nullopt;

    char* end = nullptr;
    const double value = std::strtod (s.c_str(), &end);
    // Stopping early means trailing text, as in "1-2". "1e999" is read to its end but overflows to
    // infinity, so it is refused too.
    if (end != s.c_str() + s.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<juce::int64> readInteger (const String& text)
{
    // One sign is removed and the rest must be digits, so "+-5" fails. Leading zeros do not count
    // towards the 15 digits, a limit that keeps the value well inside an int64.
    auto digits = text.startsWithChar ('-') || text.startsWithChar ('+') ? text.substring (1) : text;
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.trimCharactersAtStart ("0").length() > 15)
        return std::nullopt;
    const auto value = digits.getLargeIntValue();
    return text.startsWithChar ('-') ? -value : value;
}

String formatNumber (double value)
{
    auto text = String (value, 6);
    // Zeros are trimmed only behind a decimal point, so "120.000000" becomes "120." and then
    // "120", while a text without a point keeps its zeros. A tiny negative such as -0.0000001 ends
    // as "-0" and is shown as "0".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text == "-0" ? String ("0") : text;
}

String acceptedValues (const juce::RangedAudioParameter& parameter)
{
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return choice->choices.joinIntoString (", ") + " (or 0 to " + String (choice->choices.size() - 1) + ")";

    if (const auto* integer = dynamic_cast<const juce::AudioParameterInt*> (&parameter))
        return "a whole number from " + String (integer->getRange().getStart()) + " to "
             + String (integer->getRange().getEnd());

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return "on or off (also yes / no, true / false, 1 / 0)";

    const auto& range = parameter.getNormalisableRange();
    const auto numbers = "a number from " + formatNumber (range.start) + " to " + formatNumber (range.end);
    const auto texts = steppedTexts (parameter);
    return texts.isEmpty() ? numbers
                           : texts.joinIntoString (", ") + " (or " + numbers + " in steps of "
                                 + formatNumber (range.interval) + ")";
}

String defaultText (const juce::RangedAudioParameter& parameter)
{
    // getDefaultValue() is normalised to 0..1, so it is converted before it is printed as a plain
    // number.
    const auto value = parameter.convertFrom0to1 (parameter.getDefaultValue());

    if (dynamic_cast<const juce::AudioParameterFloat*> (&parameter) != nullptr && steppedTexts (parameter).isEmpty())
        return formatNumber (value);

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return value >= 0.5f ? "on" : "off";

    return parameter.getText (parameter.getDefaultValue(), 0);
}

float parameterValueFromText (const juce::RangedAudioParameter& parameter, const String& option, const String& text)
{
    const auto& range = parameter.getNormalisableRange();

    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        // Names come before indices, so a choice whose text is itself a number is found by that
        // text and not by position.
        for (int i = 0; i < choice->choices.size(); ++i)
            if (choice->choices[i].equalsIgnoreCase (text))
                return (float) i;

        const auto index = readInteger (text);
        if (! index.has_value())
            reject (parameter, option, text, "unknown value");
        if (*index < 0 || *index >= choice->choices.size())
            reject (parameter, option, text, "out of range");
        return (float) *index;
    }

    if (dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr)
    {
        const auto value = readInteger (text);
        if (! value.has_value())
            reject (parameter, option, text, "not a whole number");
        // Compared as 64-bit integers, so a 15-digit input is refused before it is narrowed to a
        // float.
        if (*value < (juce::int64) range.start || *value > (juce::int64) range.end)
            reject (parameter, option, text, "out of range");
        return (float) *value;
    }

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        // "1" and "0" are matched here as words; no number is read for a switch, so "2" is an
        // unknown value.
        for (const auto* on : { "on", "yes", "true", "1" })
            if (text.equalsIgnoreCase (on))
                return 1.0f;
        for (const auto* off : { "off", "no", "false", "0" })
            if (text.equalsIgnoreCase (off))
                return 0.0f;
        reject (parameter, option, text, "unknown value");
    }

    const auto texts = steppedTexts (parameter);
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].equalsIgnoreCase (text))
            return steppedValue (parameter, i);

    const auto number = readNumber (text);
    if (! number.has_value())
        reject (parameter, option, text, texts.isEmpty() ? "not a number" : "unknown value");
    // Compared as the parameter stores it, so that "0.1" is the gate's 0.1f;
    // a number beyond every float is out of range before it is converted.
    if (std::abs (*number) > (double) std::numeric_limits<float>::max())
        reject (parameter, option, text, "out of range");
    // 0.1f is slightly more than the double 0.1, so comparing the unconverted number would refuse
    // the lower limit of a range that starts at 0.1f.
    const auto value = (float) *number;
    if (value < range.start || value > range.end)
        reject (parameter, option, text, "out of range");
    return value;
}

} // namespace vantorcli

/*
 * Turns the text given to --chords into a strip. The text is checked as UTF-8, cut at whitespace
 * into one token per chord, and readChord then takes each token apart from its right end until
 * only the numeral remains. Every refusal is a UsageError; one about a chord quotes the whole
 * token, so that it can be found in a long line.
 */
#include "tools/vantor-chords/ChordsText.h"

#include "engine/Quality.h"
#include "engine/Roman.h"
#include "library/Utf8.h"
#include "tools/vantor-chords/UsageError.h"

#include <juce_core/juce_core.h>

namespace vantorcli
{

namespace
{
    const char* numeralsAccepted =
        "I to VII or i to vii, optionally after one b or #, optionally followed by one of \xc2\xb0, o, +, \xc3\xb8";

    [[noreturn]] void reject (const juce::String& token, const juce::String& what)
    {
        throw UsageError (("--chords: \"" + token + "\": " + what).toStdString());
    }

    int numeralOffset (const juce::String& token, const juce::String& numeral, const char* field)
    {
        // The check comes first so that a bad numeral ends in a UsageError quoting the token, the
        // one type that run() turns into a message.
        if (! cb::isStrictRoman (numeral.toStdString()))
            reject (token, "invalid roman numeral \"" + numeral + "\"; accepted: " + numeralsAccepted);
        return cb::degreeOffset ("chords", numeral.toStdString(), field); // cannot throw after the check
    }

    juce::String qualitiesAccepted()
    {
        // The row with an empty suffix is skipped, since the text already names it as "nothing
        // (major)".
        juce::StringArray names;
        for (const auto& row : cb::qualityTable())
            if (*row.suffix != 0)
                names.add (juce::String::fromUTF8 (row.suffix));
        return "nothing (major), " + names.joinIntoString (", ") + ", or an alias such as dim, aug, m7b5, 7b9";
    }

    cb::StripSlot readChord (const juce::String& token)
    {
        auto rest = token;
        cb::StripSlot slot;

        // The length is cut off first because it stands last: "V:7/VII@2" gives 2, then the bass
        // VII, then V and 7. Taken before it, the bass would read "VII@2" and fail as a numeral.
        if (rest.containsChar ('@'))
        {
            const auto bars = rest.fromLastOccurrenceOf ("@", false, false);
            rest = rest.upToLastOccurrenceOf ("@", false, false);
            // Compared as text, so "1.0" is refused although it equals 1.
            if (bars == "0.5" || bars == ".5")
                slot.lengthBars = 0.5;
            else if (bars == "1")
                slot.lengthBars = 1.0;
            else if (bars == "2")
                slot.lengthBars = 2.0;
            else
                reject (token, "bar length \"" + bars + "\"; accepted: 0.5, 1 or 2");
        }

        if (rest.containsChar ('/'))
        {
            const auto bass = rest.fromFirstOccurrenceOf ("/", false, false);
            rest = rest.upToFirstOccurrenceOf ("/", false, false);
            slot.chord.bassOffset = numeralOffset (token, bass, "bass");
        }

        // Without a colon the numeral is the whole rest and the quality text is empty, which is
        // how a plain "vi" is read.
        const auto numeral = rest.upToFirstOccurrenceOf (":", false, false);
        const auto qualityText = rest.fromFirstOccurrenceOf (":", false, false);

        slot.chord.roman = numeral.toStdString();
        slot.chord.rootOffset = numeralOffset (token, numeral, "r");

        const auto quality = cb::parseQuality (qualityText.toStdString());
        if (! quality.has_value())
            reject (token, "unknown quality \"" + qualityText + "\"; accepted: " + qualitiesAccepted());
        slot.chord.quality = *quality;
        return slot;
    }
}

cb::Strip stripFromChordsText (const std::string& text)
{
    const auto decoded = cb::stringFromUtf8 (text.data(), text.size());
    if (! decoded.has_value())
        throw UsageError ("--chords: the text is not UTF-8; accepted: chords such as \"I:maj7 vi:m7 ii:m7 V:7\"");

    juce::StringArray tokens;
    tokens.addTokens (*decoded, " \t\r\n", "");
    // Two spaces in a row leave an empty token, which would otherwise count as a chord.
    tokens.removeEmptyStrings();

    if (tokens.isEmpty())
        throw UsageError ("--chords: no chords given; accepted: 1 to 16 chords such as \"I:maj7 vi:m7 ii:m7 V:7\"");
    if (tokens.size() > cb::Strip::maxSlots)
        throw UsageError ("--chords: " + std::to_string (tokens.size()) + " chords given; accepted: 1 to 16");

    cb::Strip strip;
    for (const auto& token : tokens)
        strip.add (readChord (token));
    return strip;
}

} // namespace vantorcli

/*
 * Suggests chords to follow a progression and prints them ranked, one per line. The progression
 * comes either from a stored entry, looked up by id, or from chords typed on the command line, and
 * both are reduced to one list of relative chords. Root and scale are settled in layers: the
 * parameter defaults, then what the entry carries, then the explicit options. The option texts are
 * kept as strings until the loop has seen all arguments, so the order of the options does not
 * matter.
 */
#include "tools/vantor-chords/SuggestCommand.h"

#include "engine/Naming.h"
#include "library/SuggestNext.h"
#include "plugin/UserLibraryFile.h"
#include "plugin/VantorChordsProcessor.h"
#include "tools/vantor-chords/ChordsText.h"
#include "tools/vantor-chords/ParameterText.h"
#include "tools/vantor-chords/UsageError.h"

#include <algorithm>
#include <optional>

namespace vantorcli
{

namespace
{
constexpr int defaultCount = 10;
// Bounds --count and also appears in its error and help texts, which are built from this constant
// and so follow a change to it.
constexpr int maxCount = 100;

juce::String utf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str(), (int) text.size());
}

// The reference belongs to the processor and must not outlive it. The id has to be one the
// processor defines; jassert checks this in debug builds only.
juce::RangedAudioParameter& parameter (VantorChordsProcessor& processor, const juce::String& id)
{
    auto* p = processor.apvts.getParameter (id);
    jassert (p != nullptr);
    return *p;
}

/** One option and its value, "--name value" or "--name=value". */
struct Option
{
    std::string name;
    // Unset when the argument had no equals sign. Writing --root= gives an empty text instead,
    // which counts as a value and is left to the later parsing to judge.
    std::optional<std::string> value;
};

// A forward-only cursor over the arguments. Call next only while done is false, and call valueOf
// for an option before the following next, because a separate value is simply the argument at the
// cursor.
class Arguments
{
public:
    explicit Arguments (const std::vector<std::string>& argsToRead) : args (argsToRead) {}

    bool done() const { return index >= args.size(); }

    Option next()
    {
        auto arg = args[index++];
        const auto equals = arg.find ('=');
        // Only arguments starting with two dashes are split, at the first equals sign; anything
        // else, such as an entry id, comes back whole as the name.
        if (arg.rfind ("--", 0) == 0 && equals != std::string::npos)
            return { arg.substr (0, equals), arg.substr (equals + 1) };
        return { arg, std::nullopt };
    }

    std::string valueOf (const Option& option, const juce::String& accepted)
    {
        if (option.value.has_value())
            return *option.value;
        if (done())
            throw UsageError (option.name + " needs a value; accepted: " + accepted.toStdString());
        // Stepping over the value here keeps the main loop from reading it as an entry id or
        // option.
        return args[index++];
    }

private:
    // Held by reference, so the vector must outlive this reader.
    const std::vector<std::string>& args;
    size_t index = 0;
};

// The result points into the given vector, so it is valid only while that vector lives unchanged;
// nullptr means no entry has the id.
const cb::LibraryEntry* findEntry (const std::vector<cb::LibraryEntry>& entries, const std::string& id)
{
    const auto found = std::find_if (entries.begin(), entries.end(), [&] (const cb::LibraryEntry& e) { return e.id == id; });
    return found == entries.end() ? nullptr : &*found;
}

int countFrom (const std::string& text)
{
    const auto value = readInteger (utf8 (text));
    // The range is tested on the 64-bit value, before the cast to int, so a huge number is refused
    // rather than wrapped. With a limit of 100, both 0 and 101 are refused.
    if (! value.has_value() || *value < 1 || *value > maxCount)
        throw UsageError ("--count: bad value \"" + text + "\"; accepted: a whole number from 1 to " + std::to_string (maxCount));
    return (int) *value;
}

std::string optionLine (const juce::String& option, const juce::String& text)
{
    // Pads the option to 16 characters so the descriptions line up: "--root R" has 8 and gets 8
    // spaces. A longer option would push its description to the right.
    return ("  " + option.paddedRight (' ', 16) + text + "\n").toStdString();
}
} // namespace

void printSuggestHelp (std::ostream& out)
{
    // Created so that the accepted values and defaults come from the parameters themselves.
    VantorChordsProcessor processor;
    out << "Usage: vantor-chords suggest (ENTRY-ID | --chords \"NUMERALS\") [--root R] [--scale S] [--count N]\n\n"
        << "Suggests chords to follow a progression, as the plug-in's Next pads do: one per line, the best\n"
        << "first: rank, chord name in the key, numeral, reason (tab-separated). The reasons: what commonly\n"
        << "follows in the library (\"common after IV\"), where a chord resolves, secondary dominants (\"V/vi\"),\n"
        << "chords borrowed from the parallel scale (\"from minor\") and substitutes.\n"
        << "A library entry is followed in its own scale unless --scale is given.\n\n"
        << optionLine ("ENTRY-ID", "a library id or one of the user's own (my-...), as \"vantor-chords list\" shows it")
        << optionLine ("--chords TEXT", "chords written as for render --chords, e.g. \"I:maj7 vi:m7 ii:m7\"")
        << optionLine ("--root R", "key for the names: " + acceptedValues (parameter (processor, "root"))
                                       + "; default " + defaultText (parameter (processor, "root")))
        << optionLine ("--scale S", acceptedValues (parameter (processor, "scale")) + "; default "
                                        + defaultText (parameter (processor, "scale")))
        << optionLine ("--count N", "how many, 1 to " + juce::String (maxCount) + "; default " + juce::String (defaultCount));
}

int runSuggest (const std::vector<std::string>& args, std::ostream& out, std::ostream&)
{
    VantorChordsProcessor processor;
    std::optional<std::string> entryId, chordsText, rootText, scaleText;
    int count = defaultCount;

    Arguments reader (args);
    while (! reader.done())
    {
        const auto option = reader.next();
        const auto& arg = option.name;
        // Help takes effect when the loop reaches it: a bad option before it still throws, while
        // anything after it is not read.
        if (arg == "--help" || arg == "-h")
        {
            printSuggestHelp (out);
            return 0;
        }
        if (arg == "--chords")
            chordsText = reader.valueOf (option, "chords such as \"I:maj7 vi:m7 ii:m7\"");
        else if (arg == "--root")
            rootText = reader.valueOf (option, acceptedValues (parameter (processor, "root")));
        else if (arg == "--scale")
            scaleText = reader.valueOf (option, acceptedValues (parameter (processor, "scale")));
        else if (arg == "--count")
            count = countFrom (reader.valueOf (option, "a whole number from 1 to " + juce::String (maxCount)));
        else if (arg.rfind ("-", 0) != 0 && ! arg.empty() && ! entryId.has_value())
            entryId = arg;
        else if (arg.rfind ("-", 0) != 0)
            throw UsageError ("unexpected argument \"" + arg + "\": only one ENTRY-ID may be given");
        else
            throw UsageError ("unknown option \"" + arg + "\" for suggest; accepted: --chords, --root, --scale, --count, --help");
    }

    // The two flags are equal both when neither source was given and when both were, so one test
    // covers both cases.
    if (entryId.has_value() == chordsText.has_value())
        throw UsageError ("suggest needs exactly one of ENTRY-ID or --chords; see vantor-chords list for the ids");

    // No parameter has been changed on this processor, so these are the defaults.
    const auto defaults = processor.paramValues();
    auto root = defaults.root;
    auto scale = static_cast<cb::Scale> (defaults.scale);
    std::vector<cb::RelChord> chords;

    if (entryId.has_value())
    {
        // Declared outside the conditional so that the user's library lives to the end of this
        // block, as long as entry is in use.
        std::optional<cb::UserLibraryFile> mine; // read only for the user's own ids
        const auto& entries = entryId->rfind ("my-", 0) == 0 ? mine.emplace().entries() : VantorChordsProcessor::library().entries;
        const auto* entry = findEntry (entries, *entryId);
        if (entry == nullptr)
            throw UsageError ("unknown entry id \"" + *entryId + "\"; accepted: an id that vantor-chords list shows, such as pop-001");

        // As loading it in the plug-in does: its own scale, and the key the user saved it in.
        chords = entry->chords;
        scale = entry->scale;
        // An entry without a saved key leaves the default root in place.
        root = entry->key.value_or (root);
    }
    else
    {
        // Only the chord of each slot is used; the rest of the slot does not affect the
        // suggestions.
        for (const auto& slot : stripFromChordsText (*chordsText).slots)
            chords.push_back (slot.chord);
    }

    // Applied after the entry's own key and scale so that explicit options win: an entry saved
    // with root 9 and given --root C is named with root 0.
    if (rootText.has_value())
        root = (int) parameterValueFromText (parameter (processor, "root"), "--root", utf8 (*rootText));
    if (scaleText.has_value())
        scale = static_cast<cb::Scale> ((int) parameterValueFromText (parameter (processor, "scale"), "--scale", utf8 (*scaleText)));

    // The root is not passed, since the chords are relative to it: --root changes only the printed
    // names, while --scale affects the suggestions too.
    const auto suggestions = cb::suggestNext (chords, scale, VantorChordsProcessor::nextChordCorpus(), count);
    // Runs over what was returned, not over count, so a shorter list prints fewer lines. Ranks
    // start at 1.
    for (size_t i = 0; i < suggestions.size(); ++i)
    {
        const auto& s = suggestions[i];
        out << (i + 1) << '\t' << cb::chordNameInKey (s.chord, root, scale) << '\t' << s.chord.roman << '\t' << s.reason << '\n';
    }
    return 0;
}

} // namespace vantorcli

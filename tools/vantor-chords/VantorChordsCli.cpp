/*
 * Dispatches a command line: run() checks the arguments for UTF-8, picks the command from the
 * first one and turns a UsageError into one line on err and exitBadInput. The list and render
 * commands read their options through an ArgReader; suggest, analyze and import get the remaining
 * arguments unparsed. Both list and render build a plug-in processor, set its parameters from
 * option texts and read them back with paramValues(), so value texts and defaults come from the
 * plug-in. Render applies the entry's scale and key first, then the options, then makes, writes
 * and optionally prints the notes.
 */
#include "tools/vantor-chords/VantorChordsCli.h"

#include "engine/Naming.h"
#include "engine/Scale.h"
#include "library/Library.h"
#include "library/StripVoicing.h"
#include "library/Utf8.h"
#include "plugin/MidiExport.h"
#include "plugin/Parameters.h"
#include "plugin/UserLibraryFile.h"
#include "plugin/VantorChordsProcessor.h"
#include "tools/vantor-chords/AnalyzeCommand.h"
#include "tools/vantor-chords/ChordsText.h"
#include "tools/vantor-chords/ImportCommand.h"
#include "library/LibraryFilter.h"
#include "tools/vantor-chords/ParameterText.h"
#include "tools/vantor-chords/SuggestCommand.h"
#include "tools/vantor-chords/UsageError.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace vantorcli
{

namespace
{
using juce::String;

// Inclusive upper limit of --bpm. The help and both --bpm messages spell out 1000, so they must
// change with it.
constexpr double maxBpm = 1000.0;

// Printed for an empty command line, for --help or -h as the first argument, and for "help" alone.
const char* overview =
    "vantor-chords: renders Vantor Chords progressions to Standard MIDI Files, without a host or a display.\n"
    "\n"
    "Usage:\n"
    "  vantor-chords list [--genre G] [--mood M] [--search TEXT] [--key K] [--complexity C]\n"
    "  vantor-chords render (ENTRY-ID | --chords \"NUMERALS\") [options] -o FILE.mid\n"
    "  vantor-chords suggest (ENTRY-ID | --chords \"NUMERALS\") [--root R] [--scale S] [--count N]\n"
    "  vantor-chords analyze FILE.mid\n"
    "  vantor-chords import FILE.mid --name NAME [--root R] [--scale S]\n"
    "  vantor-chords help [list | render | suggest | analyze | import]\n"
    "\n"
    "Examples:\n"
    "  vantor-chords list --genre Pop --mood Happy\n"
    "  vantor-chords render pop-001 --root C --mode Arp --arp Cascade --rate 1/16 -o golden-hour.mid\n"
    "  vantor-chords render --chords \"I:maj7 vi:m7 ii:m7 V:7\" --root D --print -o turnaround.mid\n"
    "\n"
    "Run \"vantor-chords help render\" for every render option.\n"
    "\n"
    "The progressions saved in the plug-in (\"My progressions\", ids my-...) are listed and rendered too;\n"
    "they are read from $XDG_CONFIG_HOME/Vantor Chords/my-progressions.json (default ~/.config).\n";

/** One command-line argument list, read front to back; "--name=value" is
    the same as "--name value". */
class ArgReader
{
public:
    // Keeps a reference, so the vector must outlive the reader; run() holds it in a local for the
    // whole command.
    explicit ArgReader (const std::vector<std::string>& argsToRead) : args (argsToRead) {}

    // Callers check this before next(), which indexes without a bounds check.
    bool done() const { return index >= args.size(); }

    /** The next argument; an option's inline value is kept for value(). */
    std::string next()
    {
        // Splits at the first '=', so "--search=a=b" returns "--search" and keeps "a=b" for
        // value().
        auto arg = args[index++];
        // Drops the inline value of an earlier option, so that it can't be handed to this one.
        inlineValue.reset();
        const auto equals = arg.find ('=');
        if (arg.rfind ("--", 0) == 0 && equals != std::string::npos)
        {
            // Copied before arg is cut back to the option name. "--search=" leaves an empty but
            // present value, which value() returns instead of taking the next argument.
            inlineValue = arg.substr (equals + 1);
            arg.resize (equals);
        }
        return arg;
    }

    /** The value of the option just read by next(). */
    std::string value (const std::string& option, const String& accepted)
    {
        // The exchange clears the stored value, so one inline value is handed out once.
        if (inlineValue.has_value())
            return *std::exchange (inlineValue, std::nullopt);
        if (done())
            throw UsageError (option + " needs a value; accepted: " + accepted.toStdString());
        // Taken as it stands, even with a leading dash: "--seed -1" yields "-1", which the range
        // check in runRender then refuses.
        return args[index++];
    }

    /** Refuses "--flag=value" for an option without a value. */
    void noValue (const std::string& option)
    {
        // "--print=yes" ends here instead of having its "yes" ignored.
        if (inlineValue.has_value())
            throw UsageError (option + " takes no value; got \"" + *inlineValue + "\"");
    }

private:
    const std::vector<std::string>& args;
    size_t index = 0;
    // Set by next() for "--name=value"; empty when the value, if there is one, is the following
    // argument.
    std::optional<std::string> inlineValue;
};

String utf8 (const std::string& text)
{
    // The length is passed in bytes. Command-line text has passed the UTF-8 check in run() before
    // it gets here.
    return String::fromUTF8 (text.c_str(), (int) text.size());
}

juce::RangedAudioParameter& parameter (VantorChordsProcessor& processor, const String& id)
{
    auto* p = processor.apvts.getParameter (id);
    // id must be one of the processor's own parameters; this check works in debug builds only.
    jassert (p != nullptr);
    return *p;
}

/** Sets a parameter as a host would: through its normalised value. */
void setParameter (VantorChordsProcessor& processor, const String& id, float value)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

/** A canonical name from a fixed list, matched without regard to case. */
std::string pickName (const std::vector<std::string>& names, const std::string& option, const std::string& text)
{
    // Returns the list's spelling rather than the typed one, so "pop" becomes "Pop" and later
    // comparisons can be exact.
    for (const auto& name : names)
        if (utf8 (name).equalsIgnoreCase (utf8 (text)))
            return name;

    juce::StringArray quoted;
    for (const auto& name : names)
        quoted.add (utf8 (name));
    throw UsageError (option + ": unknown value \"" + text + "\"; accepted: "
                      + quoted.joinIntoString (", ").toStdString());
}

/** A parameter's render option: its id, except where the parameter table
    spells out a name that reads better on a command line. Both forms are
    accepted. */
String optionName (const String& id)
{
    // The result depends on the id alone, so help, error messages and parsing all show or accept
    // the same option name.
    for (const auto& hostParameter : cb::hostParameters())
        if (id == hostParameter.id)
            return hostParameter.optionName();
    return id;
}

/** The parameter an option names (after its "--"), or an empty string. */
String parameterIdOf (const String& option)
{
    // Returns the id for either form, so callers can use the result directly as a parameter id or
    // a map key.
    for (const auto& id : VantorChordsProcessor::parameterIds())
        if (option == id || option == optionName (id))
            return id;
    return {};
}

// Text starts in column 19: two spaces, then the option padded to 16. "--seed N" has 8 characters
// and gets 8 spaces; an empty option gives a continuation line under the previous text. A longer
// option isn't cut, it just pushes its text to the right.
String optionLine (const String& option, const String& text)
{
    return "  " + option.paddedRight (' ', 16) + text + "\n";
}

// ---- help ---------------------------------------------------------------------------

void printListHelp (std::ostream& out)
{
    // Built just to read the root and complexity parameters, so the accepted values and defaults
    // printed below follow the plug-in's own.
    VantorChordsProcessor processor;
    juce::StringArray genres, moods;
    for (const auto& g : cb::Library::genres())
        genres.add (utf8 (g));
    for (const auto& m : cb::Library::moods())
        moods.add (utf8 (m));

    out << "Usage: vantor-chords list [--genre G] [--mood M] [--search TEXT] [--key K] [--complexity C]\n\n"
        << "Lists the library's progressions that match, one per line: id, name, chord names in the key\n"
        << "as render plays them at the complexity, numerals (tab-separated). Filters and search work as\n"
        << "in the plug-in's library drawer. The user's own progressions follow, with a fifth column\n"
        << "\"(mine)\"; their chords are named in the key they were saved in.\n\n"
        << optionLine ("--genre G", "only this genre: " + utf8 (cb::Library::usersGenre()) + ", " + genres.joinIntoString (", ")).toStdString()
        << optionLine ("--mood M", "only entries with this mood: " + moods.joinIntoString (", ")).toStdString()
        << optionLine ("--search TEXT", "part of the name, or of a chord name in the key (any case);").toStdString()
        << optionLine ("", "or numerals in a row, such as \"ii V I\" or \"i-bVI\" (case counts, extensions ignored)").toStdString()
        << optionLine ("--key K", "key for chord names and search: " + acceptedValues (parameter (processor, "root"))
                                      + "; default " + defaultText (parameter (processor, "root"))).toStdString()
        << optionLine ("--complexity C", "chord names and search with this complexity, as render plays them: "
                                             + acceptedValues (parameter (processor, "complexity"))
                                             + "; default " + defaultText (parameter (processor, "complexity"))).toStdString();
}

void printRenderHelp (std::ostream& out)
{
    // Supplies the parameters for the loop at the end, which describes each with its accepted
    // values and default.
    VantorChordsProcessor processor;
    out << "Usage: vantor-chords render (ENTRY-ID | --chords \"NUMERALS\") [options] -o FILE.mid\n\n"
        << "Writes the progression as the plug-in's whole-strip drag-out does: format 1, 960 ticks per quarter.\n"
        << "A library entry plays in its own scale unless --scale is given.\n\n"
        << optionLine ("ENTRY-ID", "a library id or one of the user's own (my-...), as \"vantor-chords list\" shows it").toStdString()
        << optionLine ("--chords TEXT", "chords written as in the library, space-separated: NUMERAL[:QUALITY][/BASS][@BARS],").toStdString()
        << optionLine ("", "e.g. \"I:maj7 vi:m7 ii:m7@2 V:7/VII\" (bars 0.5, 1 or 2; no quality = major triad)").toStdString()
        << optionLine ("-o, --output F", "the MIDI file to write (replaced if it exists)").toStdString()
        << optionLine ("--seed N", "pattern seed, 0 to 4294967295; default 1").toStdString()
        << optionLine ("--bpm N", "tempo written to the file, above 0 and up to 1000; default none (120)").toStdString()
        << optionLine ("--print", "also print the notes: start beat, length, pitch name, pitch, velocity").toStdString()
        << "\nParameters (each takes its value texts or a number):\n";

    // Walks the same ids that parameterIdOf() accepts, so a parameter added to that list appears
    // in the help and becomes a render option with no change here.
    for (const auto& id : VantorChordsProcessor::parameterIds())
    {
        const auto& p = parameter (processor, id);
        out << optionLine ("--" + optionName (id), acceptedValues (p) + "; default " + defaultText (p)).toStdString();
    }
}

// ---- list ---------------------------------------------------------------------------

std::vector<std::string> listedGenres()
{
    // A copy, so that inserting the users' genre at the front leaves the library's list alone.
    // printListHelp() shows the same order.
    auto genres = cb::Library::genres();
    genres.insert (genres.begin(), cb::Library::usersGenre());
    return genres;
}

// What list was asked for. A field stays empty when its option isn't given.
struct ListFilter
{
    std::string genre, mood, query;
};

/** A name on one line of its column: the user's names may hold tabs and line breaks. */
std::string oneColumn (const std::string& text)
{
    // Each such character becomes one space, so "A\tB" turns into "A B" and the tab-separated
    // columns of listEntry() stay in place.
    auto column = text;
    std::replace_if (column.begin(), column.end(), [] (char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return column;
}

/** Writes the entry's line when it matches: id, name, chord names as render
    plays them at the complexity, numerals, and "(mine)" for the user's own. */
bool listEntry (const cb::LibraryEntry& entry, int key, int complexity, const ListFilter& filter, std::ostream& out)
{
    // The filter gets the same key and complexity as the names below, so a search for a chord name
    // is made against the chords as they are shown.
    if (! cb::matchesFilter (entry, filter.genre, filter.mood, filter.query, key, complexity))
        return false;

    juce::StringArray names, numerals;
    for (const auto& chord : entry.chords)
    {
        names.add (utf8 (cb::heardChordName (chord, key, entry.scale, complexity)));
        // A chord without a numeral shows "?", so the lists keep equal lengths and the third name
        // still belongs to the third numeral.
        numerals.add (chord.roman.empty() ? String ("?") : utf8 (chord.roman));
    }
    // Only the name goes through oneColumn(): it is free text, and a tab in it would shift the
    // columns after it.
    out << entry.id << '\t' << oneColumn (entry.name) << '\t' << names.joinIntoString (" - ") << '\t'
        << numerals.joinIntoString (" - ");
    if (entry.isUsers())
        out << "\t(mine)";
    out << '\n';
    // runList() counts these results to know whether anything matched.
    return true;
}

// Reads all the options first, then prints the built-in entries followed by the user's own. An
// invalid option throws before any entry is written.
int runList (ArgReader& reader, std::ostream& out, std::ostream& err)
{
    VantorChordsProcessor processor;
    std::string genre, mood, query;

    while (! reader.done())
    {
        const auto arg = reader.next();
        if (arg == "--help" || arg == "-h")
        {
            printListHelp (out);
            return exitOk;
        }
        if (arg == "--genre")
            genre = pickName (listedGenres(), arg, reader.value (arg, "a genre"));
        else if (arg == "--mood")
            mood = pickName (cb::Library::moods(), arg, reader.value (arg, "a mood"));
        else if (arg == "--search")
            query = reader.value (arg, "any text");
        else if (arg == "--key")
        {
            // The text is parsed with the parameter's own rules and stored in the processor, to be
            // read back after the loop.
            auto& root = parameter (processor, "root");
            setParameter (processor, "root", parameterValueFromText (root, "--key", utf8 (reader.value (arg, acceptedValues (root)))));
        }
        else if (arg == "--complexity")
        {
            auto& complexity = parameter (processor, "complexity");
            setParameter (processor, "complexity",
                          parameterValueFromText (complexity, "--complexity", utf8 (reader.value (arg, acceptedValues (complexity)))));
        }
        else
            throw UsageError ("unknown option \"" + arg + "\" for list; accepted: --genre, --mood, --search, --key, --complexity, --help");
    }

    // Read after the loop, so --key and --complexity work in any order and take the parameter's
    // default when they aren't given.
    const auto values = processor.paramValues();
    int count = 0;
    for (const auto& entry : VantorChordsProcessor::library().entries)
        if (listEntry (entry, values.root, values.complexity, { genre, mood, query }, out))
            ++count;

    // The user's own follow, in the key each was saved in. What the storage
    // has to say (a file it could not read, a damaged one kept aside, entries
    // this version cannot read) is one line; it leaves the file as it is.
    const cb::UserLibraryFile mine;
    // Goes to err, so that out holds nothing but entry lines for a program that reads them.
    if (mine.notice().isNotEmpty())
        err << "vantor-chords: " << mine.notice() << '\n';
    // An entry saved without a key falls back to the --key value or its default.
    for (const auto& entry : mine.entries())
        if (listEntry (entry, entry.key.value_or (values.root), values.complexity, { genre, mood, query }, out))
            ++count;

    // An empty result isn't an error: the note goes to err and the status is still exitOk.
    if (count == 0)
        err << "no progression matches\n";
    return exitOk;
}

// ---- render ---------------------------------------------------------------------------

void printNotes (const cb::NoteList& notes, const cb::ParamValues& values, std::ostream& out)
{
    // The key and scale decide the spelling of the black keys, for instance C# or Db for pitch 61.
    const bool sharps = cb::isSharpSideKey (values.root, static_cast<cb::Scale> (values.scale));
    out << "# start\tlength\tname\tpitch\tvelocity\n";
    for (const auto& note : notes)
    {
        char line[128];
        // The last argument puts middle C in octave 4, so pitch 60 prints as C4. Start and length
        // are in beats with four decimals, and snprintf keeps the line within the buffer.
        std::snprintf (line, sizeof (line), "%.4f\t%.4f\t%s\t%d\t%d\n", note.start, note.length,
                       juce::MidiMessage::getMidiNoteName (note.pitch, sharps, true, 4).toRawUTF8(),
                       (int) note.pitch, (int) note.velocity);
        out << line;
    }
}

/** Writes next to the target and renames, so that a failed run never leaves
    a partial file under the requested name. */
bool writeThroughTemporary (const juce::File& target, const cb::ExportNotes& rendered, std::optional<double> tempo)
{
    // The temporary file sits in the target's own folder, so the rename doesn't have to cross file
    // systems. For turnaround.mid it is ".turnaround-partial.tmp", with a number added if that
    // name is taken.
    const auto temporary = target.getParentDirectory().getNonexistentChildFile (
        "." + target.getFileNameWithoutExtension() + "-partial", ".tmp", false);

    if (! cb::writeMidiFile (temporary, rendered, tempo))
        return false;

    // On POSIX systems rename replaces an existing target in one step, so a reader sees either the
    // old file or the complete new one.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        // The finished temporary file is removed when it can't take the requested name.
        temporary.deleteFile();
        return false;
    }
    return true;
}

// Works in stages: read the options, check them and the output path, load the strip, apply the
// parameters, make the notes, write the file, report. Everything that throws UsageError comes
// before the write, so bad input leaves an existing target untouched.
int runRender (ArgReader& reader, std::ostream& out, std::ostream& err)
{
    VantorChordsProcessor processor;
    const auto& ids = VantorChordsProcessor::parameterIds();

    std::optional<std::string> entryId, chordsText, outputPath;
    // Keyed by parameter id, so both spellings of an option share one slot and the last one given
    // wins. The texts wait here because they must be applied after the entry's own scale and key.
    std::map<String, String> parameterTexts;
    uint32_t seed = 1;
    // Zero means no --bpm was given; the option itself refuses zero, so the two can't be confused.
    double bpm = 0.0;
    bool print = false;

    while (! reader.done())
    {
        const auto arg = reader.next();
        // Empty for a short option, an entry id or an unknown name. For "--rate=1/16" next() has
        // already cut the value off, so the lookup sees just "rate".
        const auto name = arg.rfind ("--", 0) == 0 ? parameterIdOf (utf8 (arg).substring (2)) : String();

        if (arg == "--help" || arg == "-h")
        {
            reader.noValue (arg);
            printRenderHelp (out);
            return exitOk;
        }
        // The fixed options are tested before the parameters, so a parameter of the same name as
        // one of them couldn't be reached here.
        if (arg == "--chords")
            chordsText = reader.value (arg, "chords such as \"I:maj7 vi:m7 ii:m7 V:7\"");
        else if (arg == "-o" || arg == "--output")
            outputPath = reader.value (arg, "a file name ending in .mid");
        else if (arg == "--seed")
        {
            const auto text = reader.value (arg, "a whole number from 0 to 4294967295");
            const auto value = readInteger (utf8 (text));
            // The range is checked on the wide integer before the cast to 32 bits: 4294967296 is
            // refused instead of wrapping round to 0.
            if (! value.has_value() || *value < 0 || *value > 0xffffffffLL)
                throw UsageError ("--seed: bad value \"" + text + "\"; accepted: a whole number from 0 to 4294967295");
            seed = (uint32_t) *value;
        }
        else if (arg == "--bpm")
        {
            const auto text = reader.value (arg, "a number above 0 and up to 1000");
            const auto value = readNumber (utf8 (text));
            // The lower limit is exclusive and the upper inclusive: 0 is refused, 1000 is
            // accepted.
            if (! value.has_value() || *value <= 0.0 || *value > maxBpm)
                throw UsageError ("--bpm: bad value \"" + text + "\"; accepted: a number above 0 and up to 1000");
            bpm = *value;
        }
        else if (arg == "--print")
        {
            reader.noValue (arg);
            print = true;
        }
        else if (name.isNotEmpty())
            parameterTexts[name] = utf8 (reader.value (arg, acceptedValues (parameter (processor, name))));
        else if (arg.rfind ("-", 0) != 0 && arg.size() > 0 && ! entryId.has_value())
            entryId = arg;
        else if (arg.rfind ("-", 0) != 0)
            throw UsageError ("unexpected argument \"" + arg + "\": only one ENTRY-ID may be given");
        else
        {
            // Built from the ids at the time of the error, so the message names the options that
            // this loop accepts.
            juce::StringArray options;
            for (const auto& id : ids)
                options.add ("--" + optionName (id));
            throw UsageError ("unknown option \"" + arg + "\" for render; accepted: --chords, -o, --output, --seed, --bpm, --print, --help, "
                              + options.joinIntoString (", ").toStdString());
        }
    }

    // The two are equal when both are given or both are missing, and either case is refused.
    if (entryId.has_value() == chordsText.has_value())
        throw UsageError ("render needs exactly one of ENTRY-ID or --chords; see vantor-chords list for the ids");
    if (! outputPath.has_value() || outputPath->empty())
        throw UsageError ("render needs -o FILE.mid: the file to write");

    // A relative path is taken from the working directory; an absolute one is used as it is.
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (utf8 (*outputPath));
    if (target.isDirectory())
        throw UsageError ("-o: \"" + *outputPath + "\" is a folder; accepted: a file name ending in .mid");
    if (! target.getParentDirectory().isDirectory())
        throw UsageError ("-o: the folder of \"" + *outputPath + "\" does not exist");

    cb::Strip strip;
    // The prefix decides which library is searched, so the user's file is opened here just for ids
    // that begin with "my-".
    if (entryId.has_value() && entryId->rfind ("my-", 0) == 0)
    {
        // Loading the user's own in the plug-in sets the key and scale it was saved in.
        const cb::UserLibraryFile mine;
        const auto& entries = mine.entries();
        const auto entry = std::find_if (entries.begin(), entries.end(), [&] (const cb::LibraryEntry& e) { return e.id == *entryId; });
        if (entry == entries.end())
            throw UsageError ("unknown entry id \"" + *entryId + "\"; accepted: an id that vantor-chords list shows, such as pop-001");

        strip = cb::toStrip (*entry);
        // The parameter holds the scale as its enum number, which is why the value is cast to int
        // and then to float.
        setParameter (processor, "scale", (float) static_cast<int> (entry->scale));
        if (entry->key.has_value())
            setParameter (processor, "root", (float) *entry->key);
    }
    else if (entryId.has_value())
    {
        const auto& entries = VantorChordsProcessor::library().entries;
        const auto entry = std::find_if (entries.begin(), entries.end(), [&] (const cb::LibraryEntry& e) { return e.id == *entryId; });
        if (entry == entries.end())
            throw UsageError ("unknown entry id \"" + *entryId + "\"; accepted: an id that vantor-chords list shows, such as pop-001");

        // Loading an entry in the plug-in sets the scale to the entry's own.
        strip = cb::toStrip (*entry);
        // Sets the scale but no key, so the root stays at its default unless --root is given.
        setParameter (processor, "scale", (float) static_cast<int> (entry->scale));
    }
    else
    {
        // Typed chords bring no scale or key of their own; both stay at the parameter defaults
        // unless options set them.
        strip = stripFromChordsText (*chordsText);
    }

    // Must follow the loading above, which would otherwise overwrite --scale, and --root for the
    // user's own entries. A bad parameter value is therefore reported after an unknown entry id.
    for (const auto& [id, text] : parameterTexts)
        setParameter (processor, id, parameterValueFromText (parameter (processor, id), "--" + optionName (id), text));

    processor.strip = strip;
    processor.seed = seed;
    // Taken once every parameter is final; the export and the printed note names use this same
    // snapshot.
    const auto values = processor.paramValues();

    const auto rendered = cb::exportNotes (processor.strip, values, processor.seed, cb::ExportTarget::strip());
    // Checked before writing, so a progression without notes leaves an existing target as it was
    // and ends with exitFailed.
    if (! rendered.has_value() || rendered->notes.empty())
    {
        err << "vantor-chords: nothing to render: the progression gives no notes\n";
        return exitFailed;
    }

    // Without --bpm no tempo is passed on to the file writer.
    const auto tempo = bpm > 0.0 ? std::optional<double> (bpm) : std::nullopt;
    if (! writeThroughTemporary (target, *rendered, tempo))
    {
        err << "vantor-chords: could not write \"" << target.getFullPathName() << "\"\n";
        return exitFailed;
    }

    // Runs after the write has succeeded, so a failed write prints no notes.
    if (print)
        printNotes (rendered->notes, values, out);

    // With no tempo given the line shows 120, the tempo a MIDI file has by default.
    out << "wrote " << target.getFullPathName() << " (" << rendered->notes.size() << " notes, "
        << formatNumber (rendered->lengthBeats) << " beats, " << formatNumber (tempo.value_or (120.0)) << " bpm";
    // Channels count from 1 here; zero or less means there is no separate bass to report.
    if (rendered->bassChannel > 0)
        out << ", the bass on channel " << rendered->bassChannel << " on a track of its own";
    out << ")\n";
    return exitOk;
}

} // namespace

// The check, the dispatch and the commands all run inside one try block, so commands can throw
// UsageError from any depth. Other exceptions pass on to the caller.
int run (const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try
    {
        // Only checked text becomes a juce::String: its decoder reads past
        // the end of malformed UTF-8.
        for (size_t i = 0; i < args.size(); ++i)
            if (! cb::isWellFormedUtf8 (args[i].data(), args[i].size()))
                throw UsageError ("argument " + std::to_string (i + 1) + " is not UTF-8 text; accepted: UTF-8 text");

        if (args.empty() || args[0] == "--help" || args[0] == "-h")
        {
            out << overview;
            return exitOk;
        }

        // args holds at least the command by now, so begin() + 1 is valid. The copy also outlives
        // the reader that refers to it.
        const std::vector<std::string> rest (args.begin() + 1, args.end());
        ArgReader reader (rest);

        if (args[0] == "help")
        {
            // Help for analyze and import comes from running those commands with --help, and their
            // status is returned directly. The other topics print here and share the exitOk below.
            if (rest.empty())
                out << overview;
            else if (rest[0] == "list")
                printListHelp (out);
            else if (rest[0] == "render")
                printRenderHelp (out);
            else if (rest[0] == "suggest")
                printSuggestHelp (out);
            else if (rest[0] == "analyze" || rest[0] == "import")
                return rest[0] == "analyze" ? runAnalyze ({ "--help" }, out) : runImport ({ "--help" }, out, err);
            else
                throw UsageError ("help: unknown command \"" + rest[0] + "\"; accepted: list, render, suggest, analyze, import");
            return exitOk;
        }
        if (args[0] == "list")
            return runList (reader, out, err);
        if (args[0] == "render")
            return runRender (reader, out, err);
        if (args[0] == "suggest")
            return runSuggest (rest, out, err);
        if (args[0] == "analyze")
            return runAnalyze (rest, out);
        if (args[0] == "import")
            return runImport (rest, out, err);

        throw UsageError ("unknown command \"" + args[0] + "\"; accepted: list, render, suggest, analyze, import, help");
    }
    catch (const UsageError& e)
    {
        // e.what() is a single line by the rule of UsageError, so the program's name in front of
        // it is enough to mark the message.
        err << "vantor-chords: " << e.what() << '\n';
        return exitBadInput;
    }
}

} // namespace vantorcli

/*
 * Stores the chords found in a MIDI file as a user progression and prints the new id. Arguments
 * are collected first, then root, scale and name are checked, then the file is analysed, and the
 * user library is opened last, so bad input throws before anything is saved. The detected key
 * fills in whichever of root and scale was not given. The id goes to out, while the warning about
 * dropped cards and a failed save go to err.
 */
#include "tools/vantor-chords/ImportCommand.h"

#include "library/ImportedStrip.h"
#include "library/UserLibrary.h"
#include "plugin/UserLibraryFile.h"
#include "plugin/VantorChordsProcessor.h"
#include "tools/vantor-chords/AnalyzeCommand.h"
#include "tools/vantor-chords/ParameterText.h"
#include "tools/vantor-chords/UsageError.h"

#include <optional>

namespace vantorcli
{

const char* const importUsage = "vantor-chords import FILE.mid --name NAME [--root R] [--scale S]";

namespace
{
    void printHelp (std::ostream& out)
    {
        out << "Usage: " << importUsage << "\n\n"
            << "Stores the chords of a MIDI file (as \"vantor-chords analyze\" names them) as one of your own\n"
            << "progressions, the ones the plug-in's library drawer lists under \"My progressions\", and prints\n"
            << "its id. Each chord becomes a card of 1/2, 1 or 2 bars (the nearest; a longer chord becomes\n"
            << "repeated cards); only the first 16 cards are kept.\n\n"
            << "  --name NAME     the progression's name (required)\n"
            << "  --root R        its key (the chords keep their numerals); default: the detected key\n"
            << "  --scale S       its scale; default: the detected scale\n";
    }

    struct ImportOptions
    {
        std::string path;
        // An unset root or scale means the detected one is used; name is required, and readOptions
        // does not return without it.
        std::optional<std::string> name, root, scale;
    };

    ImportOptions readOptions (const std::vector<std::string>& args)
    {
        ImportOptions options;
        for (size_t i = 0; i < args.size(); ++i)
        {
            auto arg = args[i];
            std::optional<std::string> inlineValue;
            if (arg.rfind ("--", 0) == 0 && arg.find ('=') != std::string::npos)
            {
                // The split is at the first equals sign, so --name=A=B gives the name A=B.
                inlineValue = arg.substr (arg.find ('=') + 1);
                arg.resize (arg.find ('='));
            }
            // Uses the inline value if there is one, otherwise the next argument, moving i past it
            // so that the loop does not read it again as a file or an option. That argument is
            // taken as it stands, even with a leading dash.
            auto value = [&] (const char* accepted)
            {
                if (inlineValue.has_value())
                    return *inlineValue;
                if (i + 1 >= args.size())
                    throw UsageError (arg + " needs a value; accepted: " + accepted);
                return args[++i];
            };

            if (arg == "--name")
                options.name = value ("any text");
            else if (arg == "--root")
                options.root = value ("a key such as C, F# or Bb");
            else if (arg == "--scale")
                options.scale = value ("a scale such as Major or Harmonic Minor");
            else if (arg.rfind ("-", 0) == 0)
                throw UsageError ("unknown option \"" + arg + "\" for import; accepted: --name, --root, --scale, --help");
            else if (options.path.empty())
                options.path = arg;
            else
                throw UsageError ("unexpected argument \"" + arg + "\": import reads one MIDI file");
        }
        if (options.path.empty())
            throw UsageError (std::string ("import needs a MIDI file: ") + importUsage);
        if (! options.name.has_value())
            throw UsageError ("import needs --name NAME: the name to store the progression under");
        return options;
    }

    // A choice parameter's value is the index of the choice, so for root the text C# gives 1. The
    // id must name an existing parameter, because the pointer is dereferenced directly.
    int choiceFromText (VantorChordsProcessor& processor, const char* id, const char* option, const std::string& text)
    {
        const auto& parameter = *processor.apvts.getParameter (id);
        return (int) parameterValueFromText (parameter, option, juce::String::fromUTF8 (text.c_str()));
    }
}

int runImport (const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))
    {
        printHelp (out);
        return 0;
    }

    const auto options = readOptions (args);
    VantorChordsProcessor processor;
    std::optional<int> root;
    std::optional<cb::Scale> scale;
    if (options.root.has_value())
        root = choiceFromText (processor, "root", "--root", *options.root);
    // The cast relies on the scale parameter listing its choices in the order of the cb::Scale
    // values.
    if (options.scale.has_value())
        scale = static_cast<cb::Scale> (choiceFromText (processor, "scale", "--scale", *options.scale));
    if (! cb::UserLibrary::cleanName (juce::String::fromUTF8 (options.name->c_str())).has_value())
        throw UsageError ("--name: the name is empty; accepted: any text that is not only spaces");

    const auto analysis = analyzeMidiFile (options.path);
    const auto imported = cb::importedStrip (analysis.chords, analysis.key);
    // Dropped cards are a warning, not an error: the import goes on with the cards that fit.
    if (imported.cardsLeftOut > 0)
        err << "vantor-chords: kept the first " << cb::Strip::maxSlots << " cards; " << imported.cardsLeftOut
            << " more did not fit on the strip\n";

    // The chords keep their numerals in the key they are stored in.
    cb::UserLibraryFile mine;
    // Root and scale fall back separately: a file detected as A minor and given --root C is stored
    // in C minor, with tonic 9 replaced by 0 and the scale kept.
    const auto result = mine.add (imported.strip, juce::String::fromUTF8 (options.name->c_str()),
                                  root.value_or (analysis.key.tonic), scale.value_or (analysis.key.scale));
    // A failed save returns 1 instead of throwing, which keeps it apart from bad input.
    if (! result.ok)
    {
        err << "vantor-chords: " << result.error << '\n';
        return 1;
    }
    // Relies on add placing the new progression at the front of the list.
    out << mine.entries().front().id << '\n';
    return 0;
}

} // namespace vantorcli

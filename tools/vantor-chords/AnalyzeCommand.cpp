/*
 * Names the key and chords of a MIDI file and prints them as tab-separated text. The notes are
 * read, analysed and checked in analyzeMidiFile, which prints nothing, so that import can use the
 * same result. Problems with the file or the arguments leave as a UsageError.
 */
#include "tools/vantor-chords/AnalyzeCommand.h"

#include "engine/PitchClass.h"
#include "engine/Scale.h"
#include "plugin/MidiFileNotes.h"
#include "plugin/VantorChordsProcessor.h"
#include "tools/vantor-chords/ParameterText.h"
#include "tools/vantor-chords/UsageError.h"


namespace vantorcli
{

const char* const analyzeUsage = "vantor-chords analyze FILE.mid";

std::string keyText (const cb::MusicalKey& key)
{
    // The root as the KEY control writes it.
    VantorChordsProcessor processor;
    // The choice list is indexed by pitch class, so mod12 first brings the tonic into 0 to 11; a
    // tonic of 14 reads entry 2.
    const auto* root = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("root"));
    jassert (root != nullptr);
    return root->choices[cb::mod12 (key.tonic)].toStdString() + " " + cb::scaleName (key.scale);
}

cb::NoteAnalysis analyzeMidiFile (const std::string& path)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
    const auto read = cb::readMidiFileNotes (file);
    if (! read.ok())
        throw UsageError ("\"" + path + "\": " + read.error.toStdString());

    auto analysis = cb::analyzeNotes (read.notes, read.endBeats);
    // An empty result is an error here, so callers can count on at least one chord.
    if (analysis.chords.empty())
        throw UsageError ("\"" + path + "\": no chords in the file (too few notes sound together)");
    return analysis;
}

int runAnalyze (const std::vector<std::string>& args, std::ostream& out)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))
    {
        out << "Usage: " << analyzeUsage << "\n\n"
            << "Names the chords of a Standard MIDI File (format 0 or 1; drums on channel 10 are ignored):\n"
            << "the key first (\"key: A Minor\"), then one line per chord: start and length in beats, its name\n"
            << "in that key and its numeral, tab-separated.\n";
        return 0;
    }
    // A leading dash is taken for an option, so a file called -a.mid has to be given as ./-a.mid.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        throw UsageError (std::string ("analyze needs one MIDI file: ") + analyzeUsage);

    // The analysis completes before anything is printed, so a file that fails leaves out empty.
    const auto analysis = analyzeMidiFile (args[0]);
    out << "key: " << keyText (analysis.key) << '\n';
    for (const auto& detected : analysis.chords)
        out << formatNumber (detected.start).toStdString() << '\t' << formatNumber (detected.length).toStdString() << '\t'
            << cb::chordNameIn (detected.chord, analysis.key) << '\t'
            << cb::chordInKey (detected.chord, analysis.key).roman << '\n';
    return 0;
}

} // namespace vantorcli

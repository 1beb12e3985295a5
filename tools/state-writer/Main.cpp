// Writes the plug-in's saved state, exactly as getStateInformation produces
// it, so that a test can hand a prepared state to a host.
//
//   vantor-state-writer [--seed N] [--library INDEX] [--override SLOT=INVERSION]...
//                       [--param ID=VALUE]... [--base64] OUTPUT
//
// VALUE is the parameter's plain value (a choice index, an integer or a
// float). --library puts that progression of the built-in library on the
// strip; --override then gives one of its slots its own inversion. --base64
// writes the state in JUCE's base64 text instead of raw bytes.
//
//   vantor-state-writer --parameters
//
// prints the host parameters instead, one a line in host order, for the host
// tests' expectations: id;name;minimum;maximum;default;labels (plain values;
// the labels of a choice or toggle, in value order, joined by "|").

#include "plugin/Parameters.h"
#include "plugin/VantorChordsProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <iostream>

namespace
{
int usage (const juce::String& why)
{
    std::cerr << "vantor-state-writer: " << why << "\n"
              << "usage: vantor-state-writer [--seed N] [--library INDEX] [--override SLOT=INVERSION]...\n"
              << "                           [--param ID=VALUE]... [--base64] OUTPUT\n"
              << "       vantor-state-writer --parameters\n";
    return 2;
}

bool setParameter (VantorChordsProcessor& processor, const juce::String& assignment)
{
    const auto id = assignment.upToFirstOccurrenceOf ("=", false, false);
    const auto text = assignment.fromFirstOccurrenceOf ("=", false, false);
    auto* parameter = processor.apvts.getParameter (id);
    if (parameter == nullptr || text.isEmpty() || ! assignment.contains ("="))
        return false;

    parameter->setValueNotifyingHost (parameter->convertTo0to1 (text.getFloatValue()));
    return true;
}

std::string plain (float value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", (double) value);
    return text;
}

void printParameters()
{
    using Kind = cb::HostParameter::Kind;
    for (const auto& row : cb::hostParameters())
    {
        juce::StringArray labels;
        if (row.kind == Kind::choice || row.kind == Kind::toggle)
        {
            const auto parameter = row.create();
            for (int step = 0; step <= (int) (row.maximum - row.minimum); ++step)
                labels.add (parameter->getText (parameter->convertTo0to1 (row.minimum + (float) step), 100));
        }
        std::cout << row.id << ';' << row.name << ';' << plain (row.minimum) << ';' << plain (row.maximum) << ';'
                  << plain (row.defaultValue) << ';' << labels.joinIntoString ("|") << '\n';
    }
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (argc == 2 && juce::String (argv[1]) == "--parameters")
    {
        printParameters();
        return 0;
    }

    VantorChordsProcessor processor;
    juce::String output;
    bool base64 = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto hasValue = i + 1 < argc;

        if (arg == "--base64")
        {
            base64 = true;
        }
        else if (arg == "--seed" && hasValue)
        {
            processor.seed = (uint32_t) juce::String (argv[++i]).getLargeIntValue();
        }
        else if (arg == "--library" && hasValue)
        {
            const auto index = juce::String (argv[++i]).getIntValue();
            const auto& entries = VantorChordsProcessor::library().entries;
            if (index < 0 || index >= (int) entries.size())
                return usage ("no library entry " + juce::String (index));
            processor.strip = cb::toStrip (entries[(size_t) index]);
        }
        else if (arg == "--override" && hasValue)
        {
            const juce::String assignment (argv[++i]);
            const auto slot = assignment.upToFirstOccurrenceOf ("=", false, false).getIntValue();
            if (! assignment.contains ("=") || slot < 0 || slot >= (int) processor.strip.slots.size())
                return usage ("no slot for --override " + assignment);
            processor.strip.slots[(size_t) slot].inversionOverride
                = juce::jlimit (0, 3, assignment.fromFirstOccurrenceOf ("=", false, false).getIntValue());
        }
        else if (arg == "--param" && hasValue)
        {
            if (! setParameter (processor, argv[++i]))
                return usage ("cannot set " + juce::String (argv[i]));
        }
        else if (! arg.startsWith ("--") && output.isEmpty())
        {
            output = arg;
        }
        else
        {
            return usage ("unexpected argument " + arg);
        }
    }

    if (output.isEmpty())
        return usage ("no output file");

    // Makes the strip and seed the ones a save writes.
    processor.stripChanged();

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    if (state.isEmpty())
        return usage ("the processor wrote no state");

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (output));
    const auto written = base64 ? file.replaceWithText (state.toBase64Encoding())
                                : file.replaceWithData (state.getData(), state.getSize());
    if (! written)
        return usage ("cannot write " + file.getFullPathName());
    return 0;
}

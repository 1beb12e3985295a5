// Hands command lines to vantor-chords' entry point (vantorcli::run), one
// argument per line of the input, any bytes at all: it must exit with one of
// its statuses and, for bad input, print one line. The program runs in a
// folder of its own (the working folder changes for the run only, so that
// libFuzzer's relative paths keep working; give -artifact_prefix as an
// absolute path to find a crash inside a run). Inputs that could name a file
// elsewhere (an absolute path, "~", "..") are skipped, so that a render never
// writes outside that folder.
#include "tools/vantor-chords/VantorChordsCli.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Made in LLVMFuzzerInitialize and gone before static destruction: JUCE's
// shutdown must run while its own statics still exist.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;

juce::File& workFolder()
{
    static juce::File folder;
    return folder;
}

[[noreturn]] void fail (const char* what, const std::string& detail)
{
    std::fprintf (stderr, "CliFuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

std::vector<std::string> argumentsFrom (const uint8_t* data, size_t size)
{
    std::vector<std::string> args (1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += (char) data[i];
    }
    return args;
}

bool couldLeaveTheFolder (const std::string& arg)
{
    return arg.rfind ("/", 0) == 0 || arg.rfind ("~", 0) == 0 || arg.find ("=/") != std::string::npos
        || arg.find ("=~") != std::string::npos || arg.find ("..") != std::string::npos;
}

void removeOutputs()
{
    for (const auto& file : workFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        file.deleteRecursively();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    workFolder() = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getNonexistentChildFile ("vantor-cli-fuzz", "", false);
    workFolder().createDirectory();
    // "list" and "render my-..." read the user's own progressions: the
    // fuzzer's are in its folder, never the machine user's.
    setenv ("XDG_CONFIG_HOME", workFolder().getFullPathName().toRawUTF8(), 1);

    // A first run starts JUCE's timer thread, and with it the list JUCE
    // empties at shutdown, before the exit handler below is registered: so
    // the list still exists when the handler shuts JUCE down.
    std::ostringstream out, err;
    vantorcli::run ({ "help", "render" }, out, err);
    std::atexit ([]
    {
        workFolder().deleteRecursively();
        juceInitialiser.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto args = argumentsFrom (data, size);
    if (args.size() > 64)
        return 0;
    for (const auto& arg : args)
        if (couldLeaveTheFolder (arg))
            return 0;

    const auto previousFolder = juce::File::getCurrentWorkingDirectory();
    workFolder().setAsCurrentWorkingDirectory();
    std::ostringstream out, err;
    const auto status = vantorcli::run (args, out, err);
    previousFolder.setAsCurrentWorkingDirectory();
    removeOutputs();

    if (status != vantorcli::exitOk && status != vantorcli::exitFailed && status != vantorcli::exitBadInput)
        fail ("an unknown exit status", std::to_string (status));
    const auto message = err.str();
    if (status == vantorcli::exitBadInput
        && (message.rfind ("vantor-chords: ", 0) != 0 || message.find ('\n') != message.size() - 1))
        fail ("bad input without a one-line message", message);
    return 0;
}

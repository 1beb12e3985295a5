#include "tools/vantor-chords/VantorChordsCli.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    // The processor that supplies the parameters expects a message manager.
    juce::ScopedJuceInitialiser_GUI juceInit;
    return vantorcli::run (std::vector<std::string> (argv + 1, argv + argc), std::cout, std::cerr);
}

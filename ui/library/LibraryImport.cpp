/*
 * Opens a file chooser from a button and passes a chosen file to the handler; chooseFile can be
 * replaced to supply a file another way.
 */
#include "ui/library/LibraryImport.h"

LibraryImport::LibraryImport (FileHandler chosenFile)
{
    button.setTitle ("Import the chords of a MIDI file");
    button.onClick = [this, chosenFile]
    {
        if (chooseFile)
            chooseFile (chosenFile);
    };
    chooseFile = [this] (FileHandler chosen)
    {
        // Held as a member because launchAsync() returns at once and the chooser must outlive this
        // call.
        chooser = std::make_unique<juce::FileChooser> ("Import the chords of a MIDI file", juce::File(), "*.mid;*.midi;*.smf");
        const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
        chooser->launchAsync (chooserFlags, [chosen] (const juce::FileChooser& fileChooser)
        {
            if (const auto file = fileChooser.getResult(); file != juce::File())
                chosen (file);
        });
    };
}

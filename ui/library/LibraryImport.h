#pragma once

#include "ui/widgets/AnimatedTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The library drawer's IMPORT: the button, and the file chooser it opens
    for a MIDI file whose chords the editor then offers. The drawer places
    the button; a chosen file goes to the handler given at construction.
    Message thread only. */
class LibraryImport
{
public:
    using FileHandler = std::function<void (const juce::File&)>;

    /** chosenFile receives the file IMPORT chose (never a cancelled choice). */
    explicit LibraryImport (FileHandler chosenFile);

    AnimatedTextButton button { "IMPORT" };

    /** Asks for a MIDI file to import and calls back with it (not at all
        when cancelled). An open-mode juce::FileChooser unless replaced. */
    std::function<void (FileHandler chosen)> chooseFile;

private:
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryImport)
};

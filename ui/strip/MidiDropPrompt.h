#pragma once

#include "engine/NoteAnalysis.h"
#include "library/ImportedStrip.h"
#include "ui/widgets/AnimatedTextButton.h"

#include "ui/widgets/PromptCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VantorChordsProcessor;

/** The card that offers the chords of a MIDI file dropped on the strip (or
    chosen from the library's IMPORT): the detected key and chords, "use
    the detected key" (ticked), and REPLACE, APPEND and CANCEL. Replacing or
    appending is one undo step; with the detected key ticked, the KEY and
    SCALE controls move to it in the same step, otherwise the chords keep
    their numerals in the plug-in's key. A file that cannot be read says
    why, with CANCEL only. Escape cancels. Message thread only. */
class MidiDropPrompt : public PromptCard
{
public:
    static constexpr int cardWidth = 420;
    static constexpr int cardHeight = 196;

    explicit MidiDropPrompt (VantorChordsProcessor& owner);

    /** Whether a file looks like one to offer (.mid, .midi, .smf). */
    static bool isMidiFileName (const juce::String& path);

    /** Reads the file and shows the card. */
    void open (const juce::File& file);

    void replace();
    void append();
    void cancel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** After the card closes, by any of its buttons. */
    std::function<void()> onClosed;

    // What the card shows, public for tests and renders.
    juce::String title, keyLine, chordsLine, problem;
    juce::ToggleButton useDetectedKey { "use the detected key" };
    AnimatedTextButton replaceButton { "REPLACE" };
    AnimatedTextButton appendButton { "APPEND" };
    AnimatedTextButton cancelButton { "CANCEL" };

private:
    void apply (bool append);
    void close();

    VantorChordsProcessor& processor;
    cb::NoteAnalysis analysis;
    cb::ImportedStrip imported;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDropPrompt)
};

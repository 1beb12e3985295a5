#pragma once

#include "ui/widgets/SoundControl.h"
#include "ui/widgets/TempoField.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantorChordsProcessor;

/** The Standalone app's controls in the header: its built-in SOUND (on or
    off, and its volume) and its TEMPO, which the app keeps in its
    settings. Only the Standalone's editor has it. Message thread. */
class StandaloneBar : public juce::Component
{
public:
    /** The width it needs for both controls. */
    static constexpr int preferredWidth = 104;

    explicit StandaloneBar (VantorChordsProcessor& processor);

    /** Shows the processor's values again (after a change elsewhere). */
    void refresh();

    void resized() override;

    SoundControl sound;
    TempoField tempo;

private:
    VantorChordsProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneBar)
};

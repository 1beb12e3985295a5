/*
 * Forwards edits from the sound and tempo controls to the processor, and refresh() copies the
 * processor's values back into them.
 */
#include "ui/editor/StandaloneBar.h"

#include "plugin/VantorChordsProcessor.h"

StandaloneBar::StandaloneBar (VantorChordsProcessor& owner)
    : tempo (StandaloneSettings::minTempo, StandaloneSettings::maxTempo),
      processor (owner)
{
    setTitle ("Standalone sound and tempo");
    setFocusContainerType (FocusContainerType::none);
    addAndMakeVisible (sound);
    addAndMakeVisible (tempo);
    sound.onSwitch = [this] (bool on) { processor.setSoundOn (on); };
    sound.onVolume = [this] (float volume) { processor.setSoundVolume (volume); };
    tempo.onChange = [this] (double bpm) { processor.setOwnTempo (bpm); };
    refresh();
}

void StandaloneBar::refresh()
{
    sound.setState (processor.soundOn(), processor.soundVolume());
    // A refresh that arrives mid-typing must not replace the unfinished entry.
    if (! tempo.isTyping())
        tempo.setTempo (processor.ownTempo());
}

void StandaloneBar::resized()
{
    const auto h = getHeight();
    sound.setBounds (0, 0, 50, h);
    // At the preferred width of 104 the tempo gets 104 - 54 = 50; below 54 it gets zero, never a
    // negative width.
    tempo.setBounds (54, 0, juce::jmax (0, getWidth() - 54), h);
}

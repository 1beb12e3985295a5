#pragma once

#include "tools/editor-snapshot/Scene.h"
#include "ui/pads/PadGridPad.h"

/** The pad grid. */
namespace PadSceneTools
{
/** Sets key, scale and complexity as the header and the voicing panel would
    and lets the processor announce the change, which reaches the pads. */
inline void setKey (VantorChordsProcessor& processor, int root, int scale, int complexity)
{
    SceneTools::applyParameters (processor, { { "root", (float) root }, { "scale", (float) scale },
                                              { "complexity", (float) complexity } });
}

inline void showKey (VantorChordsProcessor& processor, VantorChordsEditor& editor, int root, int scale, int complexity)
{
    setKey (processor, root, scale, complexity);
    SceneTools::settle (editor);
}

/** A MIDI keyboard key goes down in one audio block, as a host delivers it. */
inline void holdKey (VantorChordsProcessor& processor, int note)
{
    processor.prepareToPlay (48000.0, 800);
    juce::AudioBuffer<float> buffer (0, 800);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
}
} // namespace PadSceneTools

inline std::vector<Scene> padScenes()
{
    using namespace PadSceneTools;
    return {
        { "pads-c-major",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // C major at sevenths, nothing touched.
              showKey (processor, editor, 0, 0, 1);
          } },
        { "pads-c-minor-9ths",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // C minor at ninths: flats on most pads, the longest names.
              showKey (processor, editor, 0, 1, 2);
          } },
        { "pads-hover",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // The pointer rests on IV. It cannot be placed without a
              // window, so the settled hover is written where painting reads it.
              showKey (processor, editor, 0, 0, 1);
              auto& pad = *editor.pads.pads[3];
              pad.hover.value = pad.hover.target = 1.0f;
          } },
        { "pads-pressed",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // vi held down long enough for its glow to settle.
              showKey (processor, editor, 0, 0, 1);
              auto& pad = *editor.pads.pads[5];
              pad.pressed = true;
              SceneTools::runFrames (editor, 2.0 + 1.0 / 60.0, 3.0);
              pad.hover.value = pad.hover.target = 1.0f;
          } },
        { "keys-pads",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // The keyboard plays the pads: every pad shows its key, and
              // C3 is held, lighting I.
              setKey (processor, 0, 0, 1);
              SceneTools::applyParameters (processor, { { "keys", 1.0f } });
              holdKey (processor, 48);
              SceneTools::settle (editor);
          } },
        { "pads-next",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // C major at sevenths after I vi IV, the pads on Next: the
              // fourteen best chords to follow IV, each with its reason.
              setKey (processor, 0, 0, 1);
              processor.strip.slots = { SceneTools::slot (0, cb::Quality::Major, "I"), SceneTools::slot (9, cb::Quality::Minor, "vi"),
                                        SceneTools::slot (5, cb::Quality::Major, "IV") };
              processor.stripChanged();
              editor.pads.chooseSource (cb::PadSource::next);
              processor.changeBroadcaster.dispatchPendingMessages();
              SceneTools::settle (editor);
          } },
        { "pads-colour",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // A minor at triads, the pads on Colour: borrowed chords above,
              // secondary dominants and leading-tone sevenths below.
              setKey (processor, 9, 1, 0);
              editor.pads.chooseSource (cb::PadSource::colour);
              SceneTools::settle (editor);
          } },
        { "pads-fade",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // The key has just gone from C to E flat major: every name is
              // halfway through its cross-fade, the numerals stay.
              showKey (processor, editor, 0, 0, 1);
              setKey (processor, 3, 0, 1);
              for (auto* pad : editor.pads.pads)
                  pad->name.mix.value = 0.5f;
          } },
    };
}

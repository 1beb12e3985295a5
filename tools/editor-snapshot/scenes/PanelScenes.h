#pragma once

#include "library/Strip.h"
#include "tools/editor-snapshot/Scene.h"

/** The SHAPE (voicing) and style panels. */
namespace PanelSceneTools
{
using SceneTools::setParameter;
using SceneTools::slot;

/** i, VI, III, VII in A minor, put on the strip as an edit would. */
inline void showProgression (VantorChordsProcessor& processor, VantorChordsEditor& editor)
{
    processor.strip.slots.clear();
    for (const auto& s : { slot (0, cb::Quality::Minor, "i"), slot (8, cb::Quality::Major, "VI"),
                           slot (3, cb::Quality::Major, "III"), slot (10, cb::Quality::Major, "VII") })
        processor.strip.add (s);
    processor.stripChanged();
    editor.changeListenerCallback (&processor.changeBroadcaster);
}

/** Parameters set as the host or the panel's own controls would, then the
    processor's rebuild and change message, and a second of frames. */
inline void showParameters (VantorChordsProcessor& processor, VantorChordsEditor& editor,
                            std::initializer_list<std::pair<const char*, float>> values)
{
    SceneTools::applyParameters (processor, values);
    SceneTools::settle (editor);
}
} // namespace PanelSceneTools

inline std::vector<Scene> panelScenes()
{
    using namespace PanelSceneTools;
    return {
        { "voicing-global",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // Nothing selected: the knob edits the global inversion.
              showProgression (processor, editor);
              showParameters (processor, editor, { { "inversion", 1.0f }, { "spread", 0.5f }, { "octave", -1.0f },
                                                   { "complexity", 2.0f } });
          } },
        { "voicing-slot-override",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // The third chord selected on the strip, with an inversion of
              // its own: accent caption and the reset button.
              showProgression (processor, editor);
              editor.strip.setSelected (2);
              editor.voicing.voicingKnob.slider.setValue (2.0, juce::sendNotificationSync);
              processor.changeBroadcaster.dispatchPendingMessages();
              SceneTools::settle (editor);
          } },
        { "style-chords",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // Held chords: the explanation in place of the pattern controls.
              showParameters (processor, editor, { { "mode", 0.0f } });
          } },
        { "style-rhythm",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              showParameters (processor, editor, { { "mode", 1.0f }, { "rhythm", 3.0f }, { "gate", 0.65f },
                                                   { "swing", 0.2f }, { "humanize", 0.3f } });
          } },
        { "style-arp",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // Top line switched off, so both button states are seen.
              showParameters (processor, editor, { { "mode", 2.0f }, { "arp", 1.0f }, { "rate", 2.0f },
                                                   { "arpOctaves", 2.0f }, { "humanize", 0.0f }, { "topline", 0.0f } });
          } },
        { "style-arp-to-rhythm-halfway",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // Mid-change from arpeggio to rhythm: RATE and OCTAVES sink and
              // fade, HUMANIZE and RE-ROLL slide left, the underline glides.
              showParameters (processor, editor, { { "mode", 2.0f } });
              setParameter (processor, "mode", 1.0f);
              SceneTools::runFrames (editor, 2.0 + 1.0 / 60.0, 2.0 + 5.0 / 60.0);
          } },
    };
}

#pragma once

#include "tools/editor-snapshot/Scene.h"

/** The editor shell: header, host hint and the empty editor. */
inline std::vector<Scene> shellScenes()
{
    using namespace SceneTools;
    return {
        { "editor", [] (VantorChordsProcessor&, VantorChordsEditor&) {} },
        { "editor-hover",
          [] (VantorChordsProcessor&, VantorChordsEditor& editor)
          {
              // Wordmark, KEY box and LIBRARY button hovered, LIBRARY toggled on.
              editor.header.libraryButton.setToggleState (true, juce::sendNotificationSync);
              settle (editor);
              editor.header.wordmark.hover.value = editor.header.wordmark.hover.target = 1.0f;
              showHovered (editor.header.keyBox);
              showHovered (editor.header.libraryButton);
          } },
        { "editor-hint",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // A pad audition that the host does not process: the hint is up.
              processor.engine.audition ({ 57, 60, 64 });
              settle (editor);
          } },
    };
}

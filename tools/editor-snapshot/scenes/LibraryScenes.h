#pragma once

#include "library/Strip.h"
#include "tools/editor-snapshot/Scene.h"
#include "ui/views/LibraryDrawerRow.h"

/** The library drawer, opened with the LIBRARY button as the user does, so
    that the backdrop is the real blurred editor. */
namespace LibrarySceneTools
{
inline const cb::LibraryEntry& entry (const std::string& id)
{
    for (const auto& e : VantorChordsProcessor::library().entries)
        if (e.id == id)
            return e;
    jassertfalse;
    return VantorChordsProcessor::library().entries.front();
}

/** A progression in the strip, in C major, behind the drawer. */
inline void loadBehind (VantorChordsProcessor& processor, const std::string& id)
{
    SceneTools::setParameter (processor, "root", 0.0f);
    SceneTools::setParameter (processor, "scale", 0.0f);
    processor.strip = cb::toStrip (entry (id));
    processor.stripChanged();
    processor.changeBroadcaster.dispatchPendingMessages();
}

inline void openLibrary (VantorChordsEditor& editor)
{
    editor.header.libraryButton.setToggleState (true, juce::sendNotificationSync);
}

inline LibraryDrawer::Row* row (LibraryDrawer& drawer, int index)
{
    return dynamic_cast<LibraryDrawer::Row*> (drawer.listBox.getComponentForRowNumber (index));
}

using SceneTools::runWithAudio;
} // namespace LibrarySceneTools

inline std::vector<Scene> libraryScenes()
{
    using namespace LibrarySceneTools;
    return {
        { "library-open",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // The whole library over a loaded progression.
              loadBehind (processor, "vantor-001");
              openLibrary (editor);
              SceneTools::settle (editor);
          } },
        { "library-filtered",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // Pop and Happy chosen, as two clicks on the lists do.
              loadBehind (processor, "pop-004");
              openLibrary (editor);
              auto& drawer = editor.library;
              drawer.genreList.selected = drawer.genreList.items.indexOf ("Pop");
              drawer.genreList.onChange();
              drawer.moodList.selected = drawer.moodList.items.indexOf ("Happy");
              drawer.moodList.onChange();
              SceneTools::settle (editor);
          } },
        { "library-no-results",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // A search that finds nothing.
              loadBehind (processor, "vantor-001");
              openLibrary (editor);
              auto& drawer = editor.library;
              drawer.searchBox.setText ("moonlight sonata", false);
              drawer.refilter (true);
              SceneTools::settle (editor);
          } },
        { "library-preview",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // The second row plays, a fifth of the way through its eight bars.
              loadBehind (processor, "vantor-001");
              openLibrary (editor);
              auto& drawer = editor.library;
              SceneTools::settle (editor);
              if (auto* r = row (drawer, 1); r != nullptr && r->entry != nullptr)
                  drawer.startPreview (*r->entry);
              runWithAudio (processor, editor, 2.0 + 1.0 / 60.0, 5.2);
          } },
        { "library-loaded",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // The third row was just loaded into the strip.
              loadBehind (processor, "vantor-001");
              openLibrary (editor);
              auto& drawer = editor.library;
              if (auto* r = row (drawer, 2); r != nullptr && r->entry != nullptr)
                  drawer.load (*r->entry);
              processor.changeBroadcaster.dispatchPendingMessages();
              SceneTools::settle (editor);
          } },
    };
}

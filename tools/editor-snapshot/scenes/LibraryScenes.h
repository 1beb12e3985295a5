#pragma once

#include "library/Strip.h"
#include "plugin/UserLibraryFile.h"
#include "tools/editor-snapshot/Scene.h"
#include "ui/library/LibraryDrawerRow.h"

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

/** Three progressions of the user's own, saved in a folder of the scene's
    own (removed again once the open drawer has read them). The folder's name
    is new every time: the same scene may be drawn at both scales at once, by
    two processes. */
inline void showUsersOwn (LibraryDrawer& drawer)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("vantor-scene-my-progressions-" + juce::String (juce::Random().nextInt64()), {}, false);
    const auto file = folder.getChildFile ("my-progressions.json");
    {
        cb::UserLibraryFile mine (file);
        mine.add (cb::toStrip (entry ("lofi-003")), "Sunday tape loop", 9, cb::Scale::Minor);
        mine.add (cb::toStrip (entry ("jazz-002")), "Bridge for \"Maya\"", 5, cb::Scale::Major);
        mine.add (cb::toStrip (entry ("vantor-001")), juce::String (juce::CharPointer_UTF8 ("Night drive \xe2\x80\x93 verse")), 0, cb::Scale::Major);
    }
    drawer.userActions().useFile (file);
    folder.deleteRecursively();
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
        { "library-mine",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // "My progressions" chosen: the user's own, newest first, with RENAME and DELETE.
              loadBehind (processor, "vantor-001");
              openLibrary (editor);
              auto& drawer = editor.library;
              showUsersOwn (drawer);
              drawer.genreList.selected = 0;
              drawer.genreList.onChange();
              SceneTools::settle (editor);
          } },
        { "library-save-prompt",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // SAVE clicked: the prompt offers the strip's chord names.
              loadBehind (processor, "pop-004");
              openLibrary (editor);
              SceneTools::settle (editor);
              editor.library.saveButton.onClick();
              SceneTools::runFrames (editor, 2.0 + 1.0 / 60.0, 2.5);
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

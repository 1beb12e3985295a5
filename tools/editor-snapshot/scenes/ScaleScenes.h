#pragma once

#include "tools/editor-snapshot/Scene.h"
#include "tools/editor-snapshot/scenes/LibraryScenes.h"

/** The whole editor at the sizes the size menu offers besides 100 %: a
    progression in the strip with a card selected, the pads, both panels and
    the open library, all drawn at the final size. The large ones render at
    1x alone, which is already their full pixel count. */
namespace ScaleSceneTools
{
inline void fillEditor (VantorChordsProcessor& processor, VantorChordsEditor& editor)
{
    LibrarySceneTools::loadBehind (processor, "pop-004");
    editor.strip.setSelected (1);
    SceneTools::settle (editor);
}
} // namespace ScaleSceneTools

inline std::vector<Scene> scaleScenes()
{
    using ScaleSceneTools::fillEditor;
    const auto filled = [] (VantorChordsProcessor& processor, VantorChordsEditor& editor) { fillEditor (processor, editor); };
    const auto withLibrary = [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
    {
        fillEditor (processor, editor);
        LibrarySceneTools::openLibrary (editor);
        SceneTools::runFrames (editor, 2.0 + 1.0 / 60.0, 3.0);
    };
    return {
        { "editor-scale-75", filled, 0.75f },
        { "editor-scale-75-library", withLibrary, 0.75f },
        { "editor-scale-150", filled, 1.5f, false },
        { "editor-scale-150-library", withLibrary, 1.5f, false },
        { "editor-scale-200", filled, 2.0f, false },
        { "editor-scale-200-library", withLibrary, 2.0f, false },
    };
}

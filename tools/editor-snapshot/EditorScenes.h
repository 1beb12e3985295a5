#pragma once

#include "tools/editor-snapshot/Scene.h"
#include "tools/editor-snapshot/scenes/LibraryScenes.h"
#include "tools/editor-snapshot/scenes/PadScenes.h"
#include "tools/editor-snapshot/scenes/PanelScenes.h"
#include "tools/editor-snapshot/scenes/ScaleScenes.h"
#include "tools/editor-snapshot/scenes/ShellScenes.h"
#include "tools/editor-snapshot/scenes/StripScenes.h"

#include <memory>
#include <vector>

/** Headless renders of the editor in fixed states, for looking at it without
    a host and for the reference-image test. Rendering uses JUCE's software
    renderer only: no window and no display are needed. Each view keeps its
    scenes in a file of its own under scenes/. */
namespace EditorScenes
{
inline const std::vector<Scene>& all()
{
    static const std::vector<Scene> scenes = []
    {
        std::vector<Scene> list;
        for (auto group : { shellScenes(), stripScenes(), padScenes(), libraryScenes(), panelScenes(), scaleScenes() })
            list.insert (list.end(), group.begin(), group.end());
        return list;
    }();
    return scenes;
}

/** The scene of that name; an unknown name is a programming error. */
inline const Scene& find (const juce::String& name)
{
    for (const auto& scene : all())
        if (name == scene.name)
            return scene;
    jassertfalse;
    return all().front();
}

/** Brings a fresh editor into a scene. The processor must outlive it. */
inline std::unique_ptr<VantorChordsEditor> build (VantorChordsProcessor& processor, const Scene& scene)
{
    auto editor = std::make_unique<VantorChordsEditor> (processor);
    if (scene.editorScale != 1.0f)
        editor->setEditorScale (scene.editorScale);
    SceneTools::runFrames (*editor, 0.0, 1.0);
    scene.setup (processor, *editor);
    return editor;
}

inline juce::Image render (const Scene& scene, float scale)
{
    VantorChordsProcessor processor;
    auto editor = build (processor, scene);
    return editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
}

inline juce::Image render (const juce::String& name, float scale)
{
    return render (find (name), scale);
}

inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace EditorScenes

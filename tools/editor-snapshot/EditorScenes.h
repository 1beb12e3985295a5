#pragma once

#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/theme/LnfProps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Headless renders of the editor in a few fixed states, for looking at it
    without a host and for the reference-image test. Rendering uses JUCE's
    software renderer only: no window and no display are needed. */
namespace EditorScenes
{
enum class Scene
{
    empty,  // the editor at rest after opening
    hover,  // wordmark, KEY box and LIBRARY button hovered, LIBRARY toggled on
    hint    // a pad audition the host does not process: the host hint is up
};

struct Named
{
    Scene scene;
    const char* name;
};

inline const std::vector<Named>& all()
{
    static const std::vector<Named> scenes { { Scene::empty, "editor" },
                                             { Scene::hover, "editor-hover" },
                                             { Scene::hint, "editor-hint" } };
    return scenes;
}

/** Runs the frame clock at 60 frames a second from `from` to `to` seconds. */
inline void runFrames (VantorChordsEditor& editor, double from, double to)
{
    for (auto frame = 0;; ++frame)
    {
        const auto t = from + frame / 60.0;
        if (t > to + 1.0e-9)
            break;
        editor.frameCallback (t);
    }
}

/** Shows a hover as if the mouse rested on the component long enough for
    its highlight to settle. The pointer cannot be placed without a window,
    so the settled values are written where the painting reads them. */
inline void showHovered (juce::Component& c)
{
    c.getProperties().set (LnfProps::hover, 1.0);
    c.repaint();
}

/** Brings a fresh editor into a scene. The processor must outlive it. */
inline std::unique_ptr<VantorChordsEditor> build (VantorChordsProcessor& processor, Scene scene)
{
    auto editor = std::make_unique<VantorChordsEditor> (processor);
    runFrames (*editor, 0.0, 1.0);

    if (scene == Scene::hover)
    {
        editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
        runFrames (*editor, 1.0 + 1.0 / 60.0, 2.0);
        editor->header.wordmark.hover.value = editor->header.wordmark.hover.target = 1.0f;
        showHovered (editor->header.keyBox);
        showHovered (editor->header.libraryButton);
    }
    else if (scene == Scene::hint)
    {
        processor.engine.audition ({ 57, 60, 64 });
        runFrames (*editor, 1.0 + 1.0 / 60.0, 2.0);
    }
    return editor;
}

inline juce::Image render (Scene scene, float scale)
{
    VantorChordsProcessor processor;
    auto editor = build (processor, scene);
    return editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
}

inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace EditorScenes

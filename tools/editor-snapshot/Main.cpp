// editor-snapshot: renders the editor without a host or a display into PNG
// files, at 1x and 2x scale, for each fixed scene.
//   editor-snapshot [output folder [name part]]   (default: the current folder, every scene)

#include "tools/editor-snapshot/EditorScenes.h"
#include "ui/theme/Theme.h"

#include <cstdlib>
#include <iostream>

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // The scenes never show the user's own progressions: the run reads an
    // empty settings folder of its own.
    const juce::TemporaryFile configHome;
    configHome.getFile().createDirectory();
    setenv ("XDG_CONFIG_HOME", configHome.getFile().getFullPathName().toRawUTF8(), 1);

    const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : juce::File::getCurrentWorkingDirectory();
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "UI family: " << Theme::uiFamily() << " (Semibold -> " << Theme::uiStyle ("Semibold")
              << ", Regular -> " << Theme::uiStyle ("Regular") << ")\n";

    // A second argument renders only the scenes whose names contain it.
    const juce::String only = argc > 2 ? argv[2] : "";
    for (const auto& scene : EditorScenes::all())
    {
        if (only.isNotEmpty() && ! juce::String (scene.name).contains (only))
            continue;
        for (const auto scale : { 1, 2 })
        {
            if (scale == 2 && ! scene.alsoAt2x)
                continue;
            const auto name = juce::String (scene.name) + (scale == 2 ? "@2x" : "") + ".png";
            const auto file = folder.getChildFile (name);
            if (! EditorScenes::writePng (EditorScenes::render (scene, (float) scale), file))
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return 1;
            }
            std::cout << file.getFullPathName() << "\n";
        }
    }
    return 0;
}

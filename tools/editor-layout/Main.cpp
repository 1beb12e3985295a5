// editor-layout: where the things a person clicks sit in the editor, read
// from the real components of a headless processor and editor.
//
//   editor-layout points [--pad N] [--library ID] [--size PERCENT]
//       one line per target: "name x y" in editor pixels (centres), or
//       "name text" for a fact about a target (a pad's chord in
//       vantor-chords' --chords notation, the library id of a row)
//   editor-layout render [--pad N] [--library ID] [--size PERCENT] [--standalone] OUTPUT.png
//       the editor in that state at window scale; --standalone: as the
//       Standalone app shows it (its SOUND and TEMPO at their defaults)
//
// --size sets the editor's size as its size menu does (100 by default); the
// positions and the render are then in the pixels of the window at that size.
//   editor-layout compare ACTUAL.png EXPECTED.png [DIFFERENCES.png]
//       compares a screenshot with a render by the reference-image test's
//       rule; exit status 0 within its tolerance, 1 outside it
//   editor-layout locate SCREENSHOT.png EXPECTED.png [DIFFERENCES.png]
//       the same for a screenshot of a whole window around the editor:
//       finds where the render lies in it first and prints "origin x y"
//
// The states are reached the way a person reaches them: --pad N drags pad N
// onto the middle of the strip; --library ID then loads that progression as
// a click on its row in the library drawer does, and closes the drawer.

#include "tools/editor-layout/EditorLayout.h"
#include "tools/editor-layout/ImageComparison.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace
{
int usage (const juce::String& why)
{
    std::cerr << "editor-layout: " << why << "\n"
              << "usage: editor-layout points [--pad N] [--library ID] [--size PERCENT]\n"
              << "       editor-layout render [--pad N] [--library ID] [--size PERCENT] [--standalone] OUTPUT.png\n"
              << "       editor-layout compare ACTUAL.png EXPECTED.png [DIFFERENCES.png]\n"
              << "       editor-layout locate SCREENSHOT.png EXPECTED.png [DIFFERENCES.png]\n";
    return 2;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

int compare (const juce::StringArray& args, bool locate)
{
    if (args.size() < 2 || args.size() > 3)
        return usage ("two or three files expected");

    auto actual = juce::ImageFileFormat::loadFrom (fileArgument (args[0]));
    const auto expected = juce::ImageFileFormat::loadFrom (fileArgument (args[1]));
    if (! actual.isValid() || ! expected.isValid())
        return usage ("cannot read " + (actual.isValid() ? args[1] : args[0]));

    if (locate)
    {
        const auto origin = ImageComparison::placementIn (actual, expected);
        std::cout << "origin " << origin.x << " " << origin.y << "\n";
        actual = actual.getClippedImage (expected.getBounds() + origin);
    }

    const ImageComparison comparison (actual, expected);
    if (! comparison.sameSize())
    {
        std::cout << "sizes differ: " << actual.getWidth() << "x" << actual.getHeight() << " against "
                  << expected.getWidth() << "x" << expected.getHeight() << "\n";
        return 1;
    }

    std::cout << "strong " << comparison.strongDifferences() << " faint " << comparison.faintDifferences() << "\n";
    if (args.size() == 3 && ! writePng (comparison.differenceMap(), fileArgument (args[2])))
        return usage ("cannot write " + args[2]);
    return comparison.withinTolerance (1.0f) ? 0 : 1;
}

/** Removes "--name value" from args; false when the name has no value. */
bool takeOption (juce::StringArray& args, const juce::String& name, juce::String& value)
{
    const auto at = args.indexOf (name);
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    value = args[at + 1];
    args.removeRange (at, 2);
    return true;
}

/** The configuration folder (HOME, XDG_CONFIG_HOME) is an empty one for the
    rest of the run: the user's own settings (the size new editors open at,
    the Standalone's sound) never change what is described or drawn. */
void useEmptyHome (const juce::File& emptyHome)
{
    emptyHome.createDirectory();
    setenv ("HOME", emptyHome.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", emptyHome.getFullPathName().toRawUTF8(), 1);
}

/** From here on, processors are made as the Standalone app makes its own. */
void renderAsStandalone()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
}

int describeOrRender (const juce::String& command, juce::StringArray args)
{
    const juce::TemporaryFile emptyHome;
    useEmptyHome (emptyHome.getFile());
    if (args.contains ("--standalone"))
        renderAsStandalone();
    args.removeString ("--standalone");

    EditorLayout::Steps steps;
    juce::String pad, size;
    if (! takeOption (args, "--library", steps.libraryId) || ! takeOption (args, "--pad", pad)
        || ! takeOption (args, "--size", size))
        return usage ("--pad, --library and --size need a value");
    if (pad.isNotEmpty())
    {
        if (! pad.containsOnly ("0123456789"))
            return usage ("--pad takes a pad index");
        steps.droppedPad = pad.getIntValue();
    }
    if (size.isNotEmpty())
    {
        if (! size.containsOnly ("0123456789") || size.getIntValue() < 75 || size.getIntValue() > 200)
            return usage ("--size takes a percentage from 75 to 200");
        steps.scale = (float) size.getIntValue() / 100.0f;
    }

    if (command == "points" ? ! args.isEmpty() : args.size() != 1)
        return usage ("unexpected arguments for " + command);

    try
    {
        EditorLayout layout (steps);
        if (command == "points")
        {
            for (const auto& line : layout.describe())
                std::cout << line << "\n";
            return 0;
        }
        if (! writePng (layout.render (1.0f), fileArgument (args[0])))
            return usage ("cannot write " + args[0]);
        return 0;
    }
    catch (const std::invalid_argument& e)
    {
        return usage (e.what());
    }
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    if (args.isEmpty())
        return usage ("no command");

    const auto command = args[0];
    args.remove (0);
    if (command == "compare" || command == "locate")
        return compare (args, command == "locate");
    if (command == "points" || command == "render")
        return describeOrRender (command, args);
    return usage ("unknown command " + command);
}

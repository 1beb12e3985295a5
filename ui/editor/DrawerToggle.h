#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HeaderBar;
class LibraryDrawer;
class VantorChordsProcessor;

/** Opens and closes the library drawer for the editor: the header's LIBRARY
    button follows, the drawer opens over a backdrop taken of what it covers,
    a closed drawer hands the focus back to the editor, and the drawer's
    preview ends before the strip plays. */
class DrawerToggle
{
public:
    DrawerToggle (juce::Component& editor, juce::Component& content, HeaderBar& header,
                  LibraryDrawer& library, VantorChordsProcessor& processor);

    /** The LIBRARY button was toggled. */
    void toggled (bool open);

    /** The drawer asked to close. */
    void close();

    /** Ends the drawer's preview (before the strip plays its own). */
    void endPreview();

private:
    juce::Component& editor;
    juce::Component& content;
    HeaderBar& header;
    LibraryDrawer& library;
    VantorChordsProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawerToggle)
};

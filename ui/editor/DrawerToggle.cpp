#include "ui/editor/DrawerToggle.h"

#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/HeaderBar.h"
#include "ui/library/LibraryDrawer.h"
#include "ui/widgets/PixelScale.h"

DrawerToggle::DrawerToggle (juce::Component& editorComponent, juce::Component& contentComponent, HeaderBar& headerBar,
                            LibraryDrawer& drawer, VantorChordsProcessor& owner)
    : editor (editorComponent), content (contentComponent), header (headerBar), library (drawer), processor (owner)
{
}

void DrawerToggle::toggled (bool open)
{
    header.libraryButton.setToggleState (open, juce::dontSendNotification);
    if (open == library.isOpen())
        return;

    if (! open)
    {
        library.setOpen (false, {});
        if (editor.isShowing())
            editor.grabKeyboardFocus();
        return;
    }

    // The drawer's backdrop is what it covers, taken without the drawer, at
    // the pixels the window shows it with.
    const auto wasVisible = library.isVisible();
    library.setVisible (false);
    const auto pixelScale = PixelScale::of (content);
    const auto backdrop = content.createComponentSnapshot (library.getBounds(), true, pixelScale);
    library.setVisible (wasVisible);
    library.setOpen (true, backdrop, pixelScale);
}

void DrawerToggle::close()
{
    header.libraryButton.setToggleState (false, juce::dontSendNotification);
    if (library.isOpen())
        library.setOpen (false, {});
    if (editor.isShowing())
        editor.grabKeyboardFocus();
}

void DrawerToggle::endPreview()
{
    // Ends the drawer's preview the way the drawer itself does, so that the
    // strip's own playback starts from a sequence of its own.
    if (library.previewEntry == nullptr)
        return;
    library.previewEntry = nullptr;
    processor.engine.stop();
    processor.stripChanged();
}

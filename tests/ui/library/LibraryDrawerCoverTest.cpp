#include "LibraryDrawerTestSupport.h"

// The open drawer's panel covers what is behind it: nothing of the editor
// under it (a lit TOP LINE and its glow) shows through.
using namespace library_drawer_test;

namespace
{
/** The editor drawn with the library open, over the style panel with TOP
    LINE on or off (set with a click on the button, before the drawer opens). */
juce::Image openDrawerOver (bool toplineOn, float scale)
{
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    editor.setEditorScale (scale);
    double now = 100.0;
    const auto run = [&] (double seconds)
    {
        for (auto end = now + seconds; now < end - 1.0e-9;)
            editor.frameCallback (now += frame);
    };
    run (0.5);

    auto& topline = editor.style.toplineButton;
    if (topline.getToggleState() != toplineOn)
        MouseEvents (topline).click (topline.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (topline.getToggleState(), toplineOn);
    run (1.0); // the button's light settles

    editor.header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    run (2.0);
    EXPECT_TRUE (editor.isLibraryOpen());

    const auto panel = editor.getLocalArea (&editor.library.panel, editor.library.panel.getLocalBounds()).reduced (juce::roundToInt (4.0f * scale));
    return editor.createComponentSnapshot (panel, true, 1.0f).convertedToFormat (juce::Image::ARGB);
}
} // namespace

TEST (LibraryDrawerCover, NothingBehindThePanelShowsThroughIt)
{
    for (const auto scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        const auto lit = openDrawerOver (true, scale);
        const auto dark = openDrawerOver (false, scale);
        ASSERT_EQ (lit.getBounds(), dark.getBounds());
        EXPECT_EQ (largestDifference (lit, dark), 0) << "TOP LINE shows through the open drawer";
    }
}

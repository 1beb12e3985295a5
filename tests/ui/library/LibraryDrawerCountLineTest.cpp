#include "LibraryDrawerTestSupport.h"

// The count line right of SAVE and EXPORT ("My progressions · “Starlight” ·
// 0") is drawn whole in the room it has: none of it under the buttons, where
// its start used to be hidden.
using namespace library_drawer_test;

namespace
{
class LibraryDrawerCountLine : public DrawerInEditor
{
protected:
    void openAt (float scale)
    {
        editor->setEditorScale (scale);
        editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
        run (2.0);
    }

    /** The drawer's top bar as drawn, with SAVE and EXPORT out of the way so
        that whatever is drawn under them shows. */
    juce::Image topBarUnderTheButtons()
    {
        run (1.0); // the count line's cross-fade settles
        drawer.saveButton.setVisible (false);
        drawer.exportButton.setVisible (false);
        const auto area = drawer.saveButton.getBounds().getUnion (drawer.exportButton.getBounds());
        // The buttons sit in the panel, which draws the count line.
        auto image = drawer.panel.createComponentSnapshot (area, true, editor->getEditorScale()).convertedToFormat (juce::Image::ARGB);
        drawer.saveButton.setVisible (true);
        drawer.exportButton.setVisible (true);
        return image;
    }
};
} // namespace

TEST_F (LibraryDrawerCountLine, ALongLineStaysClearOfSaveAndExportAtEverySize)
{
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        openAt (scale);
        // A short line ("All progressions · 220") keeps to the right anyway.
        const auto clear = topBarUnderTheButtons();

        clickItem (drawer.genreList, "My progressions");
        for (const auto c : juce::String ("Starlight"))
            drawer.searchBox.keyPressed (juce::KeyPress (c, {}, c));
        deliverMessages();
        ASSERT_EQ (drawer.countText(), "My progressions" + LibraryDrawer::dot + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9cStarlight\xe2\x80\x9d")) + LibraryDrawer::dot + "0");

        EXPECT_EQ (largestDifference (topBarUnderTheButtons(), clear), 0) << "the count line runs under the buttons";

        clickItem (drawer.genreList, "My progressions");
        drawer.searchBox.setText ({}, true);
        deliverMessages();
        editor->header.libraryButton.setToggleState (false, juce::sendNotificationSync);
        run (2.0);
    }
}

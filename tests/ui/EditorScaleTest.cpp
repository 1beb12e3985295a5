#include "plugin/EditorSizeSettings.h"
#include "plugin/VantorChordsProcessor.h"
#include "support/MouseEvents.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/library/LibraryDrawerOpening.h"
#include "ui/strip/ChordEditorPanel.h"
#include "ui/pads/PadGridPad.h"
#include "ui/widgets/EditorSizeMenu.h"
#include "ui/widgets/PixelScale.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace juce
{
// The Linux message loop's single step (juce_events): how these tests let
// the menu's result arrive without a modal loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// The editor at every size the menu offers: the views keep their 900 x 560
// layout inside one scaled component, so a click or a drop at the scaled
// place of a pad, a card or a knob must reach that pad, card or knob.
namespace
{
constexpr double frame = 1.0 / 60.0;
const float sizes[] { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };

cb::StripSlot slot (int rootOffset, cb::Quality quality, const char* roman)
{
    cb::StripSlot s;
    s.chord.rootOffset = rootOffset;
    s.chord.quality = quality;
    s.chord.roman = roman;
    return s;
}

void deliverMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** A screen for menus to open on while it lives: headless, JUCE knows of none. */
class Screen
{
public:
    Screen()
    {
        if (! displays().displays.isEmpty())
            return;
        juce::Displays::Display screen;
        screen.totalArea = screen.userArea = { 0, 0, 4000, 3000 };
        screen.isMain = true;
        displays().displays.add (screen);
        added = true;
    }

    ~Screen()
    {
        if (added)
            displays().displays.clear();
    }

private:
    static juce::Displays& displays() { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }

    bool added = false;
};

class EditorScaleTest : public ::testing::Test
{
protected:
    EditorScaleTest()
    {
        // Every case starts from no remembered size and leaves none behind
        // for the other tests' editors.
        EditorSizeSettings::defaultFile().deleteFile();
    }

    ~EditorScaleTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        EditorSizeSettings::defaultFile().deleteFile();
    }

    void open()
    {
        editor = std::make_unique<VantorChordsEditor> (processor);
        editor->setVisible (true); // as the host shows it; hit-testing finds only visible components
        run (1.0);
    }

    void run (double seconds)
    {
        for (auto end = now + seconds; now < end - 1.0e-9;)
        {
            now += frame;
            editor->frameCallback (now);
        }
    }

    /** I, IV, V, vi in the strip, the cards settled. */
    void fillStrip()
    {
        processor.strip.slots.clear();
        for (const auto& s : { slot (0, cb::Quality::Major, "I"), slot (5, cb::Quality::Major, "IV"),
                               slot (7, cb::Quality::Major, "V"), slot (9, cb::Quality::Minor, "vi") })
            processor.strip.add (s);
        processor.stripChanged();
        processor.changeBroadcaster.dispatchPendingMessages();
        run (1.0);
    }

    /** Where a point of a view shows in the window at scale s: its place in
        the 900 x 560 design, times s (worked out here, not by JUCE). */
    juce::Point<float> windowPoint (const juce::Component& view, juce::Point<float> local, float s) const
    {
        auto logical = local;
        for (auto* c = &view; c != &editor->content; c = c->getParentComponent())
            logical += c->getPosition().toFloat();
        return logical * s;
    }

    /** What JUCE's event dispatch finds at a window point, and that point in its coordinates. */
    std::pair<juce::Component*, juce::Point<float>> hitAt (juce::Point<float> window) const
    {
        auto* hit = editor->getComponentAt (window);
        if (hit == nullptr)
            return { nullptr, {} };
        return { hit, hit->getLocalPoint (editor.get(), window) };
    }

    static bool isOrContains (const juce::Component& view, const juce::Component* hit)
    {
        return hit == &view || view.isParentOf (hit);
    }

    PadGrid::Pad& pad (int index) { return *editor->pads.pads[(size_t) index]; }

    VantorChordsProcessor processor;
    std::unique_ptr<VantorChordsEditor> editor;
    double now = 100.0;
};
} // namespace

// ---- size and layout -------------------------------------------------------------

TEST_F (EditorScaleTest, EachSizeScalesTheWholeDesignAndOnlyIt)
{
    open();
    for (const auto s : sizes)
    {
        SCOPED_TRACE (s);
        editor->setEditorScale (s);
        EXPECT_EQ (editor->getEditorScale(), s);
        EXPECT_EQ (editor->getWidth(), juce::roundToInt (900.0f * s));
        EXPECT_EQ (editor->getHeight(), juce::roundToInt (560.0f * s));

        // The views keep their design layout; one transform scales them all.
        EXPECT_EQ (editor->content.getBounds(), juce::Rectangle<int> (0, 0, 900, 560));
        EXPECT_EQ (editor->content.getBoundsInParent(), editor->getLocalBounds());
        EXPECT_EQ (editor->strip.getBounds(), juce::Rectangle<int> (0, 472, 900, 88));
        EXPECT_EQ (editor->strip.getParentComponent(), &editor->content);
        EXPECT_EQ (editor->content.getTransform().isIdentity(), s == 1.0f);
        EXPECT_FLOAT_EQ (PixelScale::of (editor->strip), s);
        EXPECT_EQ (processor.editorSizePercent.load(), juce::roundToInt (s * 100.0f));

        // The corner stays in the window's corner, outside the scaled design.
        EXPECT_EQ (editor->sizeCorner.getBounds().getBottomRight(), editor->getLocalBounds().getBottomRight());
    }

    editor->setEditorScale (5.0f);
    EXPECT_EQ (editor->getEditorScale(), 2.0f);
    editor->setEditorScale (0.1f);
    EXPECT_EQ (editor->getEditorScale(), 0.75f);
    editor->setEditorScale (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (editor->getEditorScale(), 1.0f);
}

// ---- hit-testing, clicks, drags and drops at every size ------------------------------

TEST_F (EditorScaleTest, AClickAtAPadsScaledPlaceHoldsThatPad)
{
    open();
    for (const auto s : sizes)
    {
        SCOPED_TRACE (s);
        editor->setEditorScale (s);
        for (const auto index : { 0, 3, 13 })
        {
            auto& target = pad (index);
            const auto [hit, local] = hitAt (windowPoint (target, target.getLocalBounds().getCentre().toFloat(), s));
            ASSERT_TRUE (isOrContains (target, hit)) << "pad " << index;

            MouseEvents mouse (*hit);
            mouse.down (local);
            EXPECT_TRUE (target.pressed) << "pad " << index;
            EXPECT_TRUE (editor->pads.pressedChord.has_value());
            mouse.up (local);
            EXPECT_FALSE (target.pressed);
        }
    }
}

TEST_F (EditorScaleTest, AClickAtACardsScaledPlaceSelectsThatCard)
{
    open();
    fillStrip();
    for (const auto s : sizes)
    {
        SCOPED_TRACE (s);
        editor->setEditorScale (s);
        run (0.5);
        for (const auto index : { 2, 0, 3 })
        {
            const auto centre = editor->strip.cardRects (index).body.getCentre();
            const auto [hit, local] = hitAt (windowPoint (editor->strip, centre, s));
            ASSERT_EQ (hit, &editor->strip) << "card " << index;
            EXPECT_NEAR (local.x, centre.x, 0.01f);
            EXPECT_NEAR (local.y, centre.y, 0.01f);

            MouseEvents (editor->strip).click (local);
            EXPECT_EQ (editor->strip.selectedIndex, index);
        }
        editor->strip.setSelected (-1);
    }
}

TEST_F (EditorScaleTest, ACardsMenuAndChordEditorAreDrawnAtTheEditorsSize)
{
    const Screen screen;
    open();
    fillStrip();
    editor->setEditorScale (1.5f);
    run (0.5);
    const auto childrenBefore = editor->content.getNumChildComponents();

    MouseEvents mouse (editor->strip);
    const auto card = editor->strip.cardRects (1).body.getCentre();
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    editor->strip.mouseDown (mouse.at (card, false, right));
    editor->strip.mouseUp (mouse.at (card, false, right));
    ASSERT_EQ (editor->content.getNumChildComponents(), childrenBefore + 1) << "the menu opens in the design";
    auto* menu = editor->content.getChildComponent (childrenBefore);
    EXPECT_FLOAT_EQ (juce::Component::getApproximateScaleFactorForComponent (menu), 1.5f);
    juce::PopupMenu::dismissAllActiveMenus();
    deliverMessages();

    editor->strip.openChordEditor (1);
    auto* panel = editor->strip.chordEditorPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &editor->content);
    EXPECT_FLOAT_EQ (juce::Component::getApproximateScaleFactorForComponent (panel), 1.5f);
    EXPECT_TRUE (editor->content.getLocalBounds().contains (panel->getBounds()));
}

TEST_F (EditorScaleTest, ADragAtAKnobsScaledPlaceTurnsThatKnobAlike)
{
    open();
    auto& slider = editor->voicing.spreadKnob.slider;
    std::vector<double> turned;
    for (const auto s : sizes)
    {
        SCOPED_TRACE (s);
        editor->setEditorScale (s);
        slider.setValue (slider.getMinimum(), juce::sendNotificationSync);

        const auto from = windowPoint (slider, slider.getLocalBounds().getCentre().toFloat(), s);
        const auto [hit, local] = hitAt (from);
        ASSERT_TRUE (isOrContains (slider, hit));

        // The same drag on screen: 150 design units up, s times as many pixels.
        const auto to = hit->getLocalPoint (editor.get(), from - juce::Point<float> (0.0f, 150.0f * s));
        MouseEvents (*hit).dragTo (local, to);
        turned.push_back (slider.getValue());
    }
    EXPECT_GT (turned.front(), slider.getMinimum());
    for (const auto value : turned)
        EXPECT_EQ (value, turned.front());
}

TEST_F (EditorScaleTest, APadDroppedAtACardsScaledPlaceLandsInTheSameSlot)
{
    open();
    for (const auto s : sizes)
    {
        SCOPED_TRACE (s);
        fillStrip();
        editor->setEditorScale (s);
        run (0.5);

        // Pad 3 picked up where it shows...
        auto& source = pad (3);
        const auto [padHit, padLocal] = hitAt (windowPoint (source, source.getLocalBounds().getCentre().toFloat(), s));
        ASSERT_TRUE (isOrContains (source, padHit));
        MouseEvents mouse (*padHit);
        mouse.down (padLocal);
        const auto payload = source.dragPayload();
        ASSERT_FALSE (payload.isVoid());

        // ... and let go on the left half of card 2, found as JUCE's drag
        // container finds its target: the component under the pointer, then
        // its parents, and the pointer in the target's coordinates.
        const auto card = editor->strip.cardRects (2).body;
        const auto [hit, local] = hitAt (windowPoint (editor->strip, { card.getX() + 4.0f, card.getCentreY() }, s));
        juce::Component* target = hit;
        while (target != nullptr && dynamic_cast<juce::DragAndDropTarget*> (target) == nullptr)
            target = target->getParentComponent();
        ASSERT_EQ (target, &editor->strip);

        const juce::DragAndDropTarget::SourceDetails details (payload, &source, local.roundToInt());
        ASSERT_TRUE (editor->strip.isInterestedInDragSource (details));
        editor->strip.itemDragEnter (details);
        editor->strip.itemDragMove (details);
        editor->strip.itemDropped (details);
        mouse.up (padLocal);

        // Between cards 1 and 2, as at 100 %.
        ASSERT_EQ (processor.strip.slots.size(), 5u);
        EXPECT_EQ (processor.strip.slots[1].chord.roman, "IV");
        EXPECT_EQ (processor.strip.slots[2].chord.roman, payload["roman"].toString().toStdString());
        EXPECT_EQ (processor.strip.slots[3].chord.roman, "V");
    }
}

// ---- the size menu, the corner and the host's display scale --------------------------

TEST_F (EditorScaleTest, TheSizeMenuOffersFiveSizesWithTheCurrentOneTicked)
{
    auto menu = EditorSizeMenu::create (150);
    std::vector<int> ids;
    std::vector<juce::String> texts;
    int ticked = 0;
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();
        if (item.isSectionHeader)
            continue;
        ids.push_back (item.itemID);
        texts.push_back (item.text);
        if (item.isTicked)
            ticked = item.itemID;
    }
    EXPECT_EQ (ids, (std::vector<int> { 75, 100, 125, 150, 200 }));
    EXPECT_EQ (texts, (std::vector<juce::String> { "75 %", "100 %", "125 %", "150 %", "200 %" }));
    EXPECT_EQ (ticked, 150);
}

TEST_F (EditorScaleTest, AClickOnTheWordmarkOpensTheMenuInTheScaledDesignAndAChoiceSizesTheEditor)
{
    const Screen screen;
    open();
    editor->setEditorScale (1.25f);
    std::set<juce::Component*> before;
    for (auto* child : editor->content.getChildren())
        before.insert (child);

    auto& wordmark = editor->header.wordmark;
    const auto [hit, local] = hitAt (windowPoint (wordmark, wordmark.getLocalBounds().getCentre().toFloat(), 1.25f));
    ASSERT_EQ (hit, &wordmark);
    MouseEvents (wordmark).click (local);

    // The menu is a child of the scaled design, so it is drawn at its size.
    juce::Component* menu = nullptr;
    for (auto* child : editor->content.getChildren())
        if (before.count (child) == 0)
            menu = child;
    ASSERT_NE (menu, nullptr);
    EXPECT_FLOAT_EQ (juce::Component::getApproximateScaleFactorForComponent (menu), 1.25f);

    // It opens on the current size; the next one down the list is 150 %.
    EXPECT_TRUE (menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    deliverMessages();

    EXPECT_EQ (editor->getEditorScale(), 1.5f);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1350, 840));
    EXPECT_EQ (processor.editorSizePercent.load(), 150);
    EXPECT_EQ (EditorSizeSettings().lastPercent(), 150) << "the choice is the size new editors open at";
}

TEST_F (EditorScaleTest, TheWordmarkOpensTheMenuFromTheKeyboardToo)
{
    const Screen screen;
    open();
    auto& wordmark = editor->header.wordmark;
    EXPECT_TRUE (wordmark.getWantsKeyboardFocus());
    EXPECT_FALSE (wordmark.getMouseClickGrabsKeyboardFocus());

    const auto children = editor->content.getNumChildComponents();
    EXPECT_FALSE (wordmark.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (editor->content.getNumChildComponents(), children);
    EXPECT_TRUE (wordmark.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (editor->content.getNumChildComponents(), children + 1) << "the size menu opened";
}

TEST_F (EditorScaleTest, TheCornerKeepsTheShapeAndTheLimits)
{
    open();
    auto* limits = editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 675);
    EXPECT_EQ (limits->getMinimumHeight(), 420);
    EXPECT_EQ (limits->getMaximumWidth(), 1800);
    EXPECT_EQ (limits->getMaximumHeight(), 1120);
    EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), 900.0 / 560.0);

    const struct
    {
        juce::Point<float> by;
        int width;
    } drags[] {
        { { 450.0f, 280.0f }, 1350 },   // half as big again
        { { 2000.0f, 0.0f }, 1800 },    // no larger than 200 %
        { { -2000.0f, -2000.0f }, 675 }, // no smaller than 75 %
        { { 225.0f, 140.0f }, 1125 },
    };
    for (const auto& d : drags)
    {
        SCOPED_TRACE (d.width);
        editor->setEditorScale (1.0f);
        auto& corner = editor->sizeCorner;
        const auto [hit, local] = hitAt (editor->getLocalPoint (&corner, juce::Point<float> (14.0f, 14.0f)));
        ASSERT_EQ (hit, &corner);
        MouseEvents (corner).dragTo (local, local + d.by);

        EXPECT_EQ (editor->getWidth(), d.width);
        EXPECT_NEAR (editor->getHeight(), d.width * 560.0 / 900.0, 1.0);
        EXPECT_FLOAT_EQ (editor->getEditorScale(), (float) editor->getWidth() / 900.0f);
        EXPECT_EQ (editor->content.getBoundsInParent().getWidth(), editor->getWidth());
        EXPECT_EQ (EditorSizeSettings().lastPercent(), juce::roundToInt (editor->getEditorScale() * 100.0f));
    }
}

TEST_F (EditorScaleTest, AHostWindowOfAnotherShapeShowsTheWholeDesign)
{
    open();
    // A host that ignores the shape: the design fits the shorter side.
    editor->setSize (1400, 700);
    EXPECT_FLOAT_EQ (editor->getEditorScale(), 1.25f);
    EXPECT_EQ (editor->content.getBoundsInParent(), juce::Rectangle<int> (0, 0, 1125, 700));
}

TEST_F (EditorScaleTest, ASizeAHostGivesTheEditorFitsInsideIt)
{
    open();
    // The LV2 wrapper passes the host window's size through the constrainer
    // with both the right and the bottom edge moving, as a corner drag does.
    const struct
    {
        int width, height, expectedWidth, expectedHeight;
    } hostSizes[] {
        { 1350, 975, 1350, 840 },  // taller than the shape: the width decides
        { 1600, 700, 1125, 700 },  // wider: the height decides
        { 500, 300, 675, 420 },    // no smaller than 75 %
        { 3000, 3000, 1800, 1120 }, // no larger than 200 %
    };
    for (const auto& s : hostSizes)
    {
        SCOPED_TRACE (juce::String (s.width) + "x" + juce::String (s.height));
        editor->setEditorScale (1.0f);
        editor->setBoundsConstrained ({ s.width, s.height });
        EXPECT_EQ (editor->getWidth(), s.expectedWidth);
        EXPECT_EQ (editor->getHeight(), s.expectedHeight);
        EXPECT_FLOAT_EQ (editor->getEditorScale(), (float) s.expectedWidth / 900.0f);
    }
}

TEST_F (EditorScaleTest, TheHostsDisplayScaleAppliesOnTopOfTheChosenSize)
{
    open();
    const struct
    {
        float chosen, host;
        juce::Rectangle<int> window;
    } cases[] {
        { 1.0f, 1.5f, { 0, 0, 1350, 840 } },
        { 1.5f, 1.5f, { 0, 0, 2025, 1260 } },
        { 0.75f, 2.0f, { 0, 0, 1350, 840 } },
        { 2.0f, 1.0f, { 0, 0, 1800, 1120 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.chosen) + " x " + juce::String (c.host));
        editor->setEditorScale (c.chosen);
        editor->setScaleFactor (c.host);

        // As JUCE does it: the editor keeps its chosen size and the host's
        // scale transforms it; the wrappers size the window from both.
        EXPECT_EQ (editor->getEditorScale(), c.chosen);
        EXPECT_EQ (editor->getWidth(), juce::roundToInt (900.0f * c.chosen));
        EXPECT_EQ (editor->getBoundsInParent(), c.window);
        EXPECT_FLOAT_EQ (PixelScale::of (pad (0)), c.chosen * c.host);

        // Images made for the window come out at its pixels: the pad's drag
        // image at least at twice the pad's size...
        const auto image = pad (0).dragImage();
        const auto pixels = juce::jmax (2.0f, c.chosen * c.host);
        EXPECT_EQ (image.getImage().getWidth(), juce::roundToInt ((float) pad (0).getWidth() * pixels));
        // ... and shown on the desktop at the pad's size on screen.
        EXPECT_NEAR (image.getScaledBounds().getWidth(), pad (0).getWidth() * c.chosen * c.host, 0.5);

        // The strip's drag label is shown inside the editor, which the host
        // scales: at the chosen size relative to it, drawn at the screen's pixels.
        const auto label = editor->strip.hostDrag().labelImage ("Cmaj7", editor.get());
        const auto labelWidth = (float) label.getImage().getWidth() / pixels; // in the strip's units
        EXPECT_GT (labelWidth, 0.0f);
        EXPECT_NEAR (label.getScaledBounds().getWidth(), labelWidth * c.chosen, 0.5);
    }
    editor->setScaleFactor (1.0f);
}

TEST_F (EditorScaleTest, ADraggedPadLeavesTheCardUnderThePointerInSight)
{
    // Over a card's middle a pad replaces the card's chord, and the card
    // lights up to say so: the image the pointer carries keeps off it.
    open();
    fillStrip();
    for (const auto s : sizes)
    {
        SCOPED_TRACE (s);
        editor->setEditorScale (s);
        auto& p = pad (0);
        MouseEvents mouse (p);
        mouse.down (p.getLocalBounds().getCentre().toFloat());
        const auto scaled = p.dragImage();
        mouse.up (p.getLocalBounds().getCentre().toFloat());
        const auto image = scaled.getImage();
        const auto pixelsPerUnit = (float) image.getWidth() / (float) scaled.getScaledBounds().getWidth();

        for (int card = 0; card < (int) editor->strip.cards().size(); ++card)
        {
            SCOPED_TRACE (card);
            const auto body = editor->strip.cardRects (card).body;
            const auto pointer = windowPoint (editor->strip, body.getCentre(), s);
            // As JUCE places the image: the held point under the pointer.
            const auto topLeft = pointer - PadGrid::Pad::dragImageHold (scaled).toFloat();
            const auto topLeftOfCard = windowPoint (editor->strip, body.getTopLeft(), s);
            const auto bottomRightOfCard = windowPoint (editor->strip, body.getBottomRight(), s);
            auto covered = 0;
            for (auto y = topLeftOfCard.y; y < bottomRightOfCard.y; y += 2.0f)
                for (auto x = topLeftOfCard.x; x < bottomRightOfCard.x; x += 2.0f)
                {
                    const auto ix = juce::roundToInt ((x - topLeft.x) * pixelsPerUnit);
                    const auto iy = juce::roundToInt ((y - topLeft.y) * pixelsPerUnit);
                    if (image.getBounds().contains (ix, iy) && image.getPixelAt (ix, iy).getAlpha() > 0)
                        ++covered;
                }
            EXPECT_EQ (covered, 0) << "points of the card under the dragged pad";
        }
    }
}

TEST_F (EditorScaleTest, TheLibrarysBackdropIsMadeAtTheWindowsPixels)
{
    open();
    const struct
    {
        float chosen, host;
        int backdropWidth; // a quarter of the design's width at the pixels kept, at most 2 to the unit
    } cases[] {
        { 1.0f, 1.0f, 225 },
        { 0.75f, 1.0f, 225 },
        { 1.5f, 1.0f, 337 },
        { 2.0f, 1.0f, 450 },
        { 1.0f, 1.5f, 337 },
        { 2.0f, 1.5f, 450 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.chosen) + " x " + juce::String (c.host));
        editor->setEditorScale (c.chosen);
        editor->setScaleFactor (c.host);
        editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
        ASSERT_TRUE (editor->library.opening().backdrop().isValid());
        EXPECT_EQ (editor->library.opening().backdrop().getWidth(), c.backdropWidth);
        editor->header.libraryButton.setToggleState (false, juce::sendNotificationSync);
        run (1.0);
    }
    editor->setScaleFactor (1.0f);
}

// ---- what is kept ------------------------------------------------------------------

TEST_F (EditorScaleTest, ANewEditorOpensAtTheProjectsSizeElseAtTheLastChosen)
{
    // Nothing chosen, nothing saved: 100 %.
    open();
    EXPECT_EQ (editor->getEditorScale(), 1.0f);

    // A size set for the project is kept with it, but is not a choice for
    // new projects.
    editor->setEditorScale (1.5f);
    editor.reset();
    EXPECT_EQ (EditorSizeSettings().lastPercent(), 100);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    VantorChordsProcessor reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (reopened.editorSizePercent.load(), 150);
    {
        VantorChordsEditor again (reopened);
        EXPECT_EQ (again.getEditorScale(), 1.5f);
        EXPECT_EQ (again.getWidth(), 1350);

        // The user's choice becomes the default for new instances...
        again.chooseEditorScale (1.25f);
    }
    VantorChordsProcessor fresh;
    VantorChordsEditor freshEditor (fresh);
    EXPECT_EQ (freshEditor.getEditorScale(), 1.25f);

    // ... which a project saved before sizes existed opens at too.
    juce::MemoryBlock old;
    VantorChordsProcessor plain;
    plain.getStateInformation (old);
    ASSERT_FALSE (old.toString().contains ("editorSize"));
    VantorChordsProcessor fromOld;
    fromOld.setStateInformation (old.getData(), (int) old.getSize());
    VantorChordsEditor oldEditor (fromOld);
    EXPECT_EQ (oldEditor.getEditorScale(), 1.25f);
}

TEST_F (EditorScaleTest, AProjectLoadedWhileTheEditorIsOpenBringsItsSize)
{
    open();
    editor->setEditorScale (2.0f);
    juce::MemoryBlock atDouble;
    processor.getStateInformation (atDouble);
    editor->setEditorScale (1.0f);

    processor.setStateInformation (atDouble.getData(), (int) atDouble.getSize());
    processor.changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (editor->getEditorScale(), 2.0f);

    // One saved without a size leaves the editor as it is, and the project
    // records the size it is shown at.
    VantorChordsProcessor plain;
    juce::MemoryBlock old;
    plain.getStateInformation (old);
    processor.setStateInformation (old.getData(), (int) old.getSize());
    processor.changeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ (editor->getEditorScale(), 2.0f);
    EXPECT_EQ (processor.editorSizePercent.load(), 200);
}

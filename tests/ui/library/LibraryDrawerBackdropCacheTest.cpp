#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/theme/Theme.h"
#include "ui/library/LibraryDrawer.h"
#include "ui/library/LibraryDrawerBackdropCache.h"
#include "ui/library/LibraryDrawerOpening.h"
#include "ui/library/LibraryDrawerPanelLayer.h"
#include "tests/ui/library/LibraryDrawerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace library_drawer_test;

namespace
{
// Drawing a layer at a fraction of its alpha, JUCE rounds twice (the alpha
// into the pixel, then the blend); one blended pass differs by up to this.
constexpr int layeringRounding = 3;

/** An opaque snapshot with hard edges: stripes, and a block in one corner. */
juce::Image coveredPattern (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff203040));
    for (int x = 0; x < width; x += 12)
    {
        g.setColour (juce::Colour (0xffd08020));
        g.fillRect (x, 0, 5, height);
    }
    g.setColour (juce::Colours::white);
    g.fillRect (0, 0, width / 5, height / 4);
    return image;
}

/** Paints through a drawing at a pixel scale into an opaque image of the size. */
template <typename Drawing>
juce::Image renderedAt (juce::Point<int> size, float pixelScale, Drawing&& drawing)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) size.x * pixelScale),
                       juce::roundToInt ((float) size.y * pixelScale), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    drawing (g);
    return image;
}

/** What the open drawer draws under its panel, stretching its sources at every draw. */
void drawDirectly (juce::Graphics& g, juce::Point<int> size, const juce::Image& covered, const juce::Image& blurred)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) size.x, (float) size.y);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (covered, area);
    g.drawImage (blurred, area);
    g.setColour (Theme::bg.withAlpha (0.55f));
    g.fillRect (area);
}
} // namespace

// The cached images, copied 1:1, look as stretching the sources at every
// draw does, whatever the snapshot's and the display's pixel scales.
TEST (LibraryDrawerBackdropCache, DrawsWhatStretchingTheSourcesDraws)
{
    const juce::Point<int> size { 180, 80 };
    const struct
    {
        float snapshotScale, displayScale;
    } cases[] { { 1.0f, 1.0f }, { 2.0f, 2.0f }, { 1.0f, 2.0f }, { 2.0f, 1.0f }, { 1.5f, 1.25f }, { 0.75f, 0.75f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.snapshotScale) + " -> " + juce::String (c.displayScale));
        const auto covered = coveredPattern (juce::roundToInt ((float) size.x * c.snapshotScale),
                                             juce::roundToInt ((float) size.y * c.snapshotScale));
        const auto blurred = LibraryDrawer::Opening::blurredBackdrop (covered, c.snapshotScale);

        LibraryDrawer::BackdropCache cache;
        cache.setSources (covered, blurred, c.snapshotScale);
        const auto cached = renderedAt (size, c.displayScale, [&] (juce::Graphics& g) { cache.draw (g, size, 1.0f, true); });
        const auto direct = renderedAt (size, c.displayScale, [&] (juce::Graphics& g) { drawDirectly (g, size, covered, blurred); });
        EXPECT_LE (largestDifference (cached, direct), 2);

        // Not opened yet: the covered snapshot alone.
        const auto closed = renderedAt (size, c.displayScale, [&] (juce::Graphics& g) { cache.draw (g, size, 0.0f, true); });
        const auto snapshot = renderedAt (size, c.displayScale, [&] (juce::Graphics& g)
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (covered, juce::Rectangle<float> (0.0f, 0.0f, (float) size.x, (float) size.y));
        });
        EXPECT_LE (largestDifference (closed, snapshot), 2);
    }
}

// Made once for a scale and size, and again when either or the sources change.
TEST (LibraryDrawerBackdropCache, IsMadeAgainOnlyWhenTheScaleTheSizeOrTheSourcesChange)
{
    const juce::Point<int> size { 120, 60 };
    const auto covered = coveredPattern (size.x, size.y);
    LibraryDrawer::BackdropCache cache;
    cache.setSources (covered, LibraryDrawer::Opening::blurredBackdrop (covered), 1.0f);

    const auto drawAt = [&] (float scale, juce::Point<int> drawnSize)
    {
        renderedAt (drawnSize, scale, [&] (juce::Graphics& g) { cache.draw (g, drawnSize, 0.5f, true); });
    };

    drawAt (1.0f, size);
    drawAt (1.0f, size);
    EXPECT_EQ (cache.builds, 1);

    drawAt (2.0f, size);
    EXPECT_EQ (cache.builds, 2);
    EXPECT_EQ (cache.scale, 2.0f);
    EXPECT_EQ (cache.backdrop.getBounds(), juce::Rectangle<int> (0, 0, 240, 120));
    EXPECT_EQ (cache.covered.getBounds(), juce::Rectangle<int> (0, 0, 240, 120));

    drawAt (2.0f, { 100, 60 });
    EXPECT_EQ (cache.builds, 3);
    EXPECT_EQ (cache.backdrop.getWidth(), 200);

    cache.setSources (covered, {}, 1.0f);
    drawAt (2.0f, { 100, 60 });
    EXPECT_EQ (cache.builds, 4);
}

/** A panel as the drawer's is drawn: a translucent rounded card with an
    outline, a half-transparent block and text. */
struct PanelPattern : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        const auto card = getLocalBounds().toFloat().reduced (0.5f);
        g.setColour (juce::Colour (0xf7203a5c));
        g.fillRoundedRectangle (card, 8.0f);
        g.setColour (juce::Colour (0xff9fd0ff));
        g.drawRoundedRectangle (card, 8.0f, 1.0f);
        g.setColour (juce::Colour (0x80ff4020));
        g.fillRect (10, 10, 30, 12);
        g.setColour (juce::Colours::white);
        g.setFont (14.0f);
        g.drawText ("Cmaj7", getLocalBounds().withTrimmedTop (24), juce::Justification::centred);
    }
};

// Blended in one pass, an opening frame looks as drawing its layers one over
// another does: the snapshot, the backdrop at its opacity, the panel at its
// alpha, wherever the panel stands and whatever the clip lets through.
TEST (LibraryDrawerBackdropCache, AnOpeningFrameIsItsLayersDrawnOneOverAnother)
{
    const juce::Point<int> size { 180, 100 };
    const auto covered = coveredPattern (size.x, size.y);
    const auto blurred = LibraryDrawer::Opening::blurredBackdrop (covered);
    PanelPattern panel;
    panel.setBounds (0, 0, 120, 60);

    const juce::Rectangle<int> everything (0, 0, size.x, size.y);
    const struct
    {
        float scale, backdropOpacity, panelOpacity;
        juce::Point<int> origin; // the panel's top left in device pixels
        juce::Rectangle<int> clip;
    } cases[] {
        { 1.0f, 0.3f, 0.45f, { 20, 14 }, everything },
        { 2.0f, 0.0f, 1.0f, { 40, 60 }, everything },
        { 1.5f, 1.0f, 0.2f, { -15, 75 }, everything },  // past the left and the bottom
        { 1.0f, 0.6f, 0.7f, { 100, -20 }, everything }, // past the right and the top
        { 2.0f, 0.5f, 0.5f, { 40, 28 }, { 30, 20, 50, 40 } },
        { 1.25f, 0.5f, 0.0f, { 25, 18 }, everything },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " at " + c.origin.toString());
        LibraryDrawer::BackdropCache cache;
        cache.setSources (covered, blurred, 1.0f);
        LibraryDrawer::PanelLayer layer (panel);

        const auto blended = renderedAt (size, c.scale, [&] (juce::Graphics& g)
        {
            g.reduceClipRegion (c.clip);
            layer.renderPlanes (c.scale);
            cache.drawOpening (g, size, c.backdropOpacity, layer.colour, layer.alpha, c.origin, c.panelOpacity);
        });
        const auto layered = renderedAt (size, c.scale, [&] (juce::Graphics& g)
        {
            g.reduceClipRegion (c.clip);
            cache.draw (g, size, c.backdropOpacity, true);
            g.setOpacity (c.panelOpacity);
            g.drawImageTransformed (layer.render (c.scale),
                                    juce::AffineTransform::translation (c.origin.toFloat()).scaled (1.0f / c.scale));
        });
        EXPECT_LE (largestDifference (blended, layered), layeringRounding);
    }
}

/** The drawer opened through the LIBRARY button in an editor drawn as its
    window draws it, at the editor's scale. */
class LibraryDrawerBackdropInEditorTest : public DrawerInEditor
{
protected:
    juce::Image drawEditor()
    {
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        return image;
    }

    /** The drawer's part of an editor drawing, in its pixels. */
    juce::Image drawersPart (const juce::Image& drawing) const
    {
        const auto area = editor->getLocalArea (&drawer, drawer.getLocalBounds());
        return drawing.getClippedImage (area).createCopy();
    }
};

TEST_F (LibraryDrawerBackdropInEditorTest, TheOpenDrawerIsOpaqueAndShowsItsCacheAtTheEditorsScale)
{
    editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (drawer.isOpaque());
    EXPECT_EQ (drawer.getAlpha(), 1.0f); // no layer for the whole drawer
    run (1.0);

    for (const auto scale : { 1.0f, 2.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        editor->setEditorScale (scale);
        const auto drawing = drawEditor();
        const auto& cache = drawer.opening().cache();
        EXPECT_EQ (cache.scale, scale);
        EXPECT_EQ (cache.backdrop.getWidth(), juce::roundToInt ((float) drawer.getWidth() * scale));

        // Between the panel's rounded corner and the drawer's edge, the
        // window shows the cached backdrop as it is.
        const auto part = drawersPart (drawing);
        const auto corner = juce::roundToInt (2.0f * scale);
        EXPECT_EQ (part.getPixelAt (corner, corner), cache.backdrop.getPixelAt (corner, corner));
        const auto right = part.getWidth() - 1 - corner;
        const auto bottom = part.getHeight() - 1 - corner;
        EXPECT_EQ (part.getPixelAt (right, bottom), cache.backdrop.getPixelAt (right, bottom));
    }

    // Opening, the drawer blends its panel into its own frame; the frame
    // looks as the layers drawn one over another do, at every scale.
    editor->header.libraryButton.setToggleState (false, juce::sendNotificationSync);
    run (1.0);
    for (const auto scale : { 1.0f, 1.25f, 2.0f })
    {
        SCOPED_TRACE (scale);
        editor->setEditorScale (scale);
        editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
        run (6 * frame);
        ASSERT_NE (drawer.opening().panelLayer(), nullptr);
        ASSERT_GT (drawer.panel.getAlpha(), 0.1f); // halfway, the panel shows
        const auto part = drawersPart (drawEditor());
        EXPECT_TRUE (drawer.opening().panelLayer()->composited);

        const auto a = drawer.opening().amount().value;
        const auto opacity = (1.0f - std::pow (1.0f - a, 4.0f)) * a * a;
        const juce::Point<int> size { drawer.getWidth(), drawer.getHeight() };
        const juce::Point<float> panelAt { (float) drawer.panel.getX(), (float) drawer.panel.getY() + drawer.panel.getTransform().getTranslationY() };
        const auto layered = renderedAt (size, scale, [&] (juce::Graphics& g)
        {
            drawer.opening().cache().draw (g, size, opacity, true);
            g.setOpacity (drawer.panel.getAlpha());
            g.drawImageTransformed (drawer.opening().panelLayer()->render (scale),
                                    juce::AffineTransform::translation ((panelAt * scale).roundToInt().toFloat()).scaled (1.0f / scale));
        });
        EXPECT_LE (largestDifference (part, layered), layeringRounding);

        editor->header.libraryButton.setToggleState (false, juce::sendNotificationSync);
        run (1.0);
    }
    editor->setEditorScale (1.0f);
    editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    run (1.0);

    // Closing, it lets the live editor show through again.
    editor->header.libraryButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (drawer.isOpaque());
    run (3 * frame);
    // Its panel, no longer blended by the drawer, draws itself at its alpha.
    ASSERT_NE (drawer.opening().panelLayer(), nullptr);
    const auto closing = drawEditor();
    EXPECT_FALSE (drawer.opening().panelLayer()->composited);
    drawer.panel.setVisible (false);
    const auto withoutPanel = drawEditor();
    drawer.panel.setVisible (true);
    EXPECT_GT (largestDifference (drawersPart (closing), drawersPart (withoutPanel)), 8);

    run (1.0);
    EXPECT_FALSE (drawer.isVisible());
    EXPECT_EQ (drawer.opening().panelLayer(), nullptr);
    EXPECT_FALSE (drawer.opening().cache().backdrop.isValid());
}

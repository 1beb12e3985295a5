#include "ui/library/LibraryDrawer.h"
#include "ui/library/LibraryDrawerPanelLayer.h"

#include <gtest/gtest.h>

namespace
{
/** Two halves of two colours; the right one can change. */
struct TwoHalves : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.setColour (juce::Colour (0xc0306090));
        g.fillRect (getLocalBounds().removeFromLeft (getWidth() / 2));
        g.setColour (right);
        g.fillRect (getLocalBounds().removeFromRight (getWidth() / 2));
    }

    juce::Colour right { 0x80ff8000 };
    int paints = 0;
};

/** The planes' three bytes of one pixel, and the image's pixel they come from. */
struct PlanesAt
{
    juce::uint8 colour[3];
    juce::uint8 alpha[3];
    juce::PixelARGB image;
};

PlanesAt planesAt (const LibraryDrawer::PanelLayer& layer, const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData colour (layer.colour, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData alpha (layer.alpha, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
    PlanesAt at {};
    for (int i = 0; i < 3; ++i)
    {
        at.colour[i] = colour.getPixelPointer (x, y)[i];
        at.alpha[i] = alpha.getPixelPointer (x, y)[i];
    }
    at.image = *reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (x, y));
    return at;
}

void expectPlanesMatchTheImage (const PlanesAt& at)
{
    EXPECT_EQ (at.colour[0], at.image.getBlue());
    EXPECT_EQ (at.colour[1], at.image.getGreen());
    EXPECT_EQ (at.colour[2], at.image.getRed());
    for (const auto a : at.alpha)
        EXPECT_EQ (a, at.image.getAlpha());
}
} // namespace

// The planes carry the image's premultiplied colour and its alpha, and a
// repaint of part of the panel draws and converts that part again, not the rest.
TEST (LibraryDrawerPanelLayer, RedrawsOnlyWhatWasRepaintedAndKeepsThePlanesInStep)
{
    TwoHalves panel;
    panel.setBounds (0, 0, 40, 20);
    panel.setVisible (true); // hidden components drop their repaints
    auto* layer = new LibraryDrawer::PanelLayer (panel);
    panel.setCachedComponentImage (layer);

    layer->renderPlanes (2.0f);
    ASSERT_EQ (layer->colour.getBounds(), juce::Rectangle<int> (0, 0, 80, 40));
    const auto firstImage = layer->render (2.0f).createCopy();
    const auto leftBefore = planesAt (*layer, firstImage, 10, 10);
    const auto rightBefore = planesAt (*layer, firstImage, 70, 30);
    expectPlanesMatchTheImage (leftBefore);
    expectPlanesMatchTheImage (rightBefore);
    EXPECT_EQ (rightBefore.image.getAlpha(), 0x80);

    // Nothing repainted: nothing drawn again.
    const auto paints = panel.paints;
    layer->renderPlanes (2.0f);
    EXPECT_EQ (panel.paints, paints);

    panel.right = juce::Colour (0xff20e040);
    panel.repaint (20, 0, 20, 20);
    layer->renderPlanes (2.0f);
    EXPECT_EQ (panel.paints, paints + 1);
    const auto& image = layer->render (2.0f);
    const auto rightAfter = planesAt (*layer, image, 70, 30);
    expectPlanesMatchTheImage (rightAfter);
    EXPECT_EQ (rightAfter.image.getAlpha(), 0xff);
    EXPECT_EQ (rightAfter.image.getGreen(), 0xe0);

    const auto leftAfter = planesAt (*layer, image, 10, 10);
    EXPECT_EQ (leftAfter.image.getNativeARGB(), leftBefore.image.getNativeARGB());
    expectPlanesMatchTheImage (leftAfter);

    // Another pixel scale draws and converts everything again.
    layer->renderPlanes (1.0f);
    EXPECT_EQ (layer->colour.getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
    expectPlanesMatchTheImage (planesAt (*layer, layer->render (1.0f), 30, 5));
}

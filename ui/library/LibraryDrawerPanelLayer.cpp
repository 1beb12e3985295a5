/*
 * Keeps a component painted into an image at device pixels and repaints just the parts that were
 * invalidated since. Invalidation shrinks the valid area, held in component units, and the next
 * render fills what is missing. The drawn parts also add to a stale rectangle in image pixels,
 * which tells the plane split what to copy again. Painting then either draws the image with the
 * component's alpha or leaves that to the composited frame.
 */
#include "ui/library/LibraryDrawerPanelLayer.h"

const juce::Image& LibraryDrawer::PanelLayer::render (float pixelScale)
{
    const auto bounds = owner.getLocalBounds();
    const auto width = juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * pixelScale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * pixelScale));
    if (pixelScale != scale || image.getWidth() != width || image.getHeight() != height)
    {
        scale = pixelScale;
        image = juce::Image (juce::Image::ARGB, width, height, true);
        validArea.clear();
    }

    if (! validArea.containsRectangle (bounds))
    {
        juce::RectangleList<int> repainted (bounds);
        repainted.subtract (validArea);
        // Joined to what is already stale, since several renders may pass before the planes are
        // made. Rounded outwards: at scale 1.5, units 1 to 4 span pixels 1.5 to 6 and mark 1 to 6.
        stalePlanes = stalePlanes.getUnion ((repainted.getBounds().toFloat() * scale).getSmallestIntegerContainer()
                                                .getIntersection (image.getBounds()));

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (pixelScale));
        for (const auto& valid : validArea)
            g.excludeClipRegion (valid);
        // Cleared first: the panel paints with transparency.
        g.getInternalContext().setFill (juce::Colours::transparentBlack);
        g.getInternalContext().fillRect (bounds, true);
        g.getInternalContext().setFill (juce::Colours::black);
        // Painted without the panel's own alpha, so a fade changes no pixel here; the alpha is
        // applied when the image is drawn.
        owner.paintEntireComponent (g, true);
        validArea = bounds;
    }
    return image;
}

void LibraryDrawer::PanelLayer::renderPlanes (float pixelScale)
{
    render (pixelScale);
    if (colour.getBounds() != image.getBounds())
    {
        colour = juce::Image (juce::Image::RGB, image.getWidth(), image.getHeight(), false);
        alpha = juce::Image (juce::Image::RGB, image.getWidth(), image.getHeight(), false);
        // The new planes start uncleared, so every pixel has to be copied.
        stalePlanes = image.getBounds();
    }
    if (stalePlanes.isEmpty())
        return;

    const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData colourPixels (colour, juce::Image::BitmapData::writeOnly);
    juce::Image::BitmapData alphaPixels (alpha, juce::Image::BitmapData::writeOnly);
    for (int y = stalePlanes.getY(); y < stalePlanes.getBottom(); ++y)
    {
        for (int x = stalePlanes.getX(); x < stalePlanes.getRight(); ++x)
        {
            // Blue, green, red, then alpha, in both formats' byte order.
            const auto* pixel = source.getPixelPointer (x, y);
            auto* c = colourPixels.getPixelPointer (x, y);
            auto* a = alphaPixels.getPixelPointer (x, y);
            c[0] = pixel[0];
            c[1] = pixel[1];
            c[2] = pixel[2];
            a[0] = a[1] = a[2] = pixel[3];
        }
    }
    stalePlanes = {};
}

void LibraryDrawer::PanelLayer::paint (juce::Graphics& g)
{
    if (composited)
        return; // the drawer has blended the image already

    const auto& drawn = render (g.getInternalContext().getPhysicalPixelScaleFactor());

    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    // Scaled by the real size ratio because the image size was rounded: 333 units at 1.5 give 500
    // pixels, not 499.5.
    g.drawImageTransformed (drawn, juce::AffineTransform::scale ((float) owner.getWidth() / (float) drawn.getWidth(),
                                                                 (float) owner.getHeight() / (float) drawn.getHeight()));
}

bool LibraryDrawer::PanelLayer::invalidateAll()
{
    validArea.clear();
    // True lets JUCE carry on with the component's repaint.
    return true;
}

bool LibraryDrawer::PanelLayer::invalidate (const juce::Rectangle<int>& area)
{
    validArea.subtract (area);
    return true;
}

void LibraryDrawer::PanelLayer::releaseResources()
{
    // The next render finds the size changed and starts from a new image.
    image = colour = alpha = {};
    stalePlanes = {};
    validArea.clear();
}

/*
 * Keeps the covered view and its blurred, dimmed backdrop as images at device resolution, so that
 * a frame of the fade copies pixels instead of rescaling them. setSources stores the snapshots and
 * marks the built images stale. Each draw calls prepare, which rebuilds them only after new
 * sources or a changed size or scale, then paints the backdrop over the covered view.
 */
#include "ui/views/LibraryDrawerBackdropCache.h"

#include "ui/theme/Theme.h"

namespace
{
constexpr float dimming = 0.55f; // the opacity of the background colour over the blurred backdrop

int pixels (int units, float scale)
{
    // At least one pixel, since an image needs a non-empty size; 333 units at 1.25 give 416.
    return juce::jmax (1, juce::roundToInt ((float) units * scale));
}
} // namespace

void LibraryDrawer::BackdropCache::setSources (const juce::Image& coveredSnapshot, const juce::Image& blurred, float snapshotScale)
{
    coveredSource = coveredSnapshot;
    blurredSource = blurred;
    sourceScale = snapshotScale > 0.0f ? snapshotScale : 1.0f;
    // No real pixel scale is zero, so prepare rebuilds even at an unchanged size.
    scale = 0.0f; // made again at the next draw
}

void LibraryDrawer::BackdropCache::clear()
{
    setSources ({}, {}, 1.0f);
    covered = {};
    backdrop = {};
}

juce::Image LibraryDrawer::BackdropCache::stretched (const juce::Image& source, int width, int height) const
{
    // RGB: the snapshot is opaque, and opaque images are copied, not blended.
    if (source.getWidth() == width && source.getHeight() == height)
        return source.convertedToFormat (juce::Image::RGB);

    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (Theme::bg);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (source, image.getBounds().toFloat());
    return image;
}

void LibraryDrawer::BackdropCache::prepare (juce::Point<int> size, float pixelScale)
{
    if (pixelScale == scale && size == builtSize && backdrop.isValid())
        return;

    scale = pixelScale;
    builtSize = size;
    ++builds;
    const auto width = pixels (size.x, pixelScale);
    const auto height = pixels (size.y, pixelScale);

    covered = coveredSource.isValid() ? stretched (coveredSource, width, height) : juce::Image();

    // An Image is a shared handle: without the copy, the blur and dimming below would be painted
    // into covered too.
    backdrop = covered.isValid() ? covered.createCopy() : juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (backdrop);
    if (blurredSource.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (blurredSource, backdrop.getBounds().toFloat());
    }
    // Blends over the blur: a red value of 200 ends near 96 (0.45 × 200 + 0.55 × 11).
    g.fillAll (Theme::bg.withAlpha (dimming));
}

void LibraryDrawer::BackdropCache::draw (juce::Graphics& g, juce::Point<int> size, float backdropOpacity, bool coveredToo)
{
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    prepare (size, pixelScale);

    // One image pixel to one device pixel: a copy, not a resampling.
    const auto toUnits = juce::AffineTransform::scale (1.0f / pixelScale);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // At full opacity the backdrop, an opaque copy of covered painted over, hides it, so the lower
    // image is skipped.
    if (coveredToo && covered.isValid() && backdropOpacity < 1.0f)
    {
        g.setOpacity (1.0f);
        g.drawImageTransformed (covered, toUnits);
    }
    if (backdropOpacity > 0.0f)
    {
        g.setOpacity (juce::jmin (1.0f, backdropOpacity));
        g.drawImageTransformed (backdrop, toUnits);
    }
}

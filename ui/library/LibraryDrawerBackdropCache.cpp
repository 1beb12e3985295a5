#include "ui/library/LibraryDrawerBackdropCache.h"

#include "ui/theme/Theme.h"

namespace
{
constexpr float dimming = 0.55f; // the opacity of the background colour over the blurred backdrop

int pixels (int units, float scale)
{
    return juce::jmax (1, juce::roundToInt ((float) units * scale));
}

/** An opacity as a weight out of 256. */
int weight256 (float opacity)
{
    return juce::jlimit (0, 256, juce::roundToInt (opacity * 256.0f));
}

// The blends below keep every sum within 16 bits and say so with casts,
// which lets the compiler work on eight or sixteen bytes at once.

/** Bytes [0, count) of a frame row: the backdrop over the covered
    snapshot at backdrop256 / 256. RGB rows are plain bytes, so the loop
    vectorises. */
void blendBackdrop (const juce::uint8* __restrict covered, const juce::uint8* __restrict backdrop,
                    juce::uint8* __restrict out, int count, int backdrop256)
{
    const auto under256 = (juce::uint16) (256 - backdrop256);
    const auto over256 = (juce::uint16) backdrop256;
    for (int i = 0; i < count; ++i)
        out[i] = (juce::uint8) ((juce::uint16) (covered[i] * under256 + backdrop[i] * over256 + 128) >> 8);
}

/** The same, with the panel on top at panel256 / 256: its premultiplied
    colour and its alpha, each as three bytes a pixel like the frame.
    A premultiplied channel is at most its alpha; with the alpha's weight
    rounded up, the last sum stays within 255 * 257. */
void blendBackdropAndPanel (const juce::uint8* __restrict covered, const juce::uint8* __restrict backdrop,
                            const juce::uint8* __restrict colour, const juce::uint8* __restrict alpha,
                            juce::uint8* __restrict out, int count, int backdrop256, int panel256)
{
    const auto under256 = (juce::uint16) (256 - backdrop256);
    const auto over256 = (juce::uint16) backdrop256;
    const auto panel = (juce::uint16) panel256;
    for (int i = 0; i < count; ++i)
    {
        const auto under = (juce::uint16) ((juce::uint16) (covered[i] * under256 + backdrop[i] * over256 + 128) >> 8);
        const auto keep = (juce::uint16) (256 - ((juce::uint16) (alpha[i] * panel + 255) >> 8));
        out[i] = (juce::uint8) ((juce::uint16) (colour[i] * panel + under * keep) >> 8);
    }
}
} // namespace

void LibraryDrawer::BackdropCache::setSources (const juce::Image& coveredSnapshot, const juce::Image& blurred, float snapshotScale)
{
    coveredSource = coveredSnapshot;
    blurredSource = blurred;
    sourceScale = snapshotScale > 0.0f ? snapshotScale : 1.0f;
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

    backdrop = covered.isValid() ? covered.createCopy() : juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (backdrop);
    if (blurredSource.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (blurredSource, backdrop.getBounds().toFloat());
    }
    g.fillAll (Theme::bg.withAlpha (dimming));
}

void LibraryDrawer::BackdropCache::draw (juce::Graphics& g, juce::Point<int> size, float backdropOpacity, bool coveredToo)
{
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    prepare (size, pixelScale);

    // One image pixel to one device pixel: a copy, not a resampling.
    const auto toUnits = juce::AffineTransform::scale (1.0f / pixelScale);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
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

void LibraryDrawer::BackdropCache::drawOpening (juce::Graphics& g, juce::Point<int> size, float backdropOpacity,
                                                const juce::Image& panelColour, const juce::Image& panelAlpha,
                                                juce::Point<int> panelOrigin, float panelOpacity)
{
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    prepare (size, pixelScale);
    jassert (covered.isValid() && covered.getFormat() == juce::Image::RGB && backdrop.getFormat() == juce::Image::RGB);

    // Only the pixels the clip lets through are blended.
    const auto area = (g.getClipBounds().toFloat() * pixelScale).getSmallestIntegerContainer().getIntersection (covered.getBounds());
    if (area.isEmpty())
        return;

    // A band of rows at a time, so that what is blended is still in the
    // cache when it is copied to the window.
    if (band.getWidth() != covered.getWidth())
        band = juce::Image (juce::Image::RGB, covered.getWidth(), bandRows, false);

    const juce::Image::BitmapData coveredPixels (covered, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData backdropPixels (backdrop, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData colourPixels (panelColour, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData alphaPixels (panelAlpha, juce::Image::BitmapData::readOnly);
    const auto stride = coveredPixels.pixelStride;
    jassert (colourPixels.pixelStride == stride && alphaPixels.pixelStride == stride);

    const auto backdrop256 = weight256 (backdropOpacity);
    const auto panel256 = weight256 (panelOpacity);
    const auto panelColumns = area.getIntersection ({ panelOrigin.x, area.getY(), colourPixels.width, area.getHeight() });

    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    for (int top = area.getY(); top < area.getBottom(); top += bandRows)
    {
        {
            juce::Image::BitmapData bandPixels (band, juce::Image::BitmapData::writeOnly);
            const auto underRow = [&] (int x0, int x1, int y)
            {
                if (x0 < x1)
                    blendBackdrop (coveredPixels.getPixelPointer (x0, y), backdropPixels.getPixelPointer (x0, y),
                                   bandPixels.getPixelPointer (x0, y - top), (x1 - x0) * stride, backdrop256);
            };

            for (int y = top; y < juce::jmin (top + bandRows, area.getBottom()); ++y)
            {
                const auto py = y - panelOrigin.y;
                if (panel256 == 0 || py < 0 || py >= colourPixels.height || panelColumns.isEmpty())
                {
                    underRow (area.getX(), area.getRight(), y);
                    continue;
                }
                underRow (area.getX(), panelColumns.getX(), y);
                const auto x0 = panelColumns.getX();
                blendBackdropAndPanel (coveredPixels.getPixelPointer (x0, y), backdropPixels.getPixelPointer (x0, y),
                                       colourPixels.getPixelPointer (x0 - panelOrigin.x, py), alphaPixels.getPixelPointer (x0 - panelOrigin.x, py),
                                       bandPixels.getPixelPointer (x0, y - top), panelColumns.getWidth() * stride, backdrop256, panel256);
                underRow (panelColumns.getRight(), area.getRight(), y);
            }
        }
        // Rows past the area's bottom hold older pixels; the clip keeps them out.
        g.drawImageTransformed (band, juce::AffineTransform::translation (0.0f, (float) top).scaled (1.0f / pixelScale));
    }
}

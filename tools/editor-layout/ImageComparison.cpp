/*
 * Measures how two images differ while forgiving shifts of one pixel, and finds where a smaller
 * image sits inside a larger one. The constructor does the whole comparison, filling the two
 * counts and the difference map that the tolerance check later reads. The placement search is
 * separate and coarser: it compares pixels one to one on a sparse grid, and its offset can be used
 * to crop a screenshot to the size a comparison requires.
 */
#include "tools/editor-layout/ImageComparison.h"

#include <cstdlib>
#include <limits>

namespace
{
constexpr int strongThreshold = 48;
constexpr int faintThreshold = 4;
constexpr int strongPerUnitArea = 40;
constexpr int pixelsPerFaint = 400;

// The largest difference on one channel, not a sum: (10, 20, 30) against (10, 80, 25) gives 60.
int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

/** The smallest distance from pixel (x, y) of a to the 3 x 3 neighbourhood around (x, y) in b. */
int neighbourhoodDistance (const juce::Image::BitmapData& a, const juce::Image::BitmapData& b, int x, int y)
{
    const auto p = a.getPixelColour (x, y);
    // 255 is the largest distance possible. Neighbours outside the image are skipped, but the
    // centre pixel always counts because both images have the same size.
    auto best = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto nx = x + dx;
            const auto ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < b.width && ny < b.height)
                best = juce::jmin (best, channelDistance (p, b.getPixelColour (nx, ny)));
        }
    return best;
}
} // namespace

ImageComparison::ImageComparison (const juce::Image& actual, const juce::Image& expected)
    : sizesMatch (actual.isValid() && expected.isValid() && actual.getBounds() == expected.getBounds())
{
    // On a mismatch the counts stay 0 and the map stays a null image, so zero differences mean
    // nothing until the sizes are known to match.
    if (! sizesMatch)
        return;

    map = juce::Image (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData e (expected, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            // One direction is not enough: a one-pixel line found only in the expected image
            // leaves each actual background pixel with a matching neighbour, and only the reverse
            // check sees it.
            const auto distance = juce::jmax (neighbourhoodDistance (a, e, x, y), neighbourhoodDistance (e, a, x, y));
            // Each pixel counts once, and the limits themselves pass: 48 is faint, 49 strong, 4 is
            // ignored.
            if (distance > strongThreshold)
            {
                ++strong;
                map.setPixelAt (x, y, juce::Colours::red);
            }
            else if (distance > faintThreshold)
            {
                ++faint;
                map.setPixelAt (x, y, juce::Colours::grey);
            }
        }
}

juce::Point<int> ImageComparison::placementIn (const juce::Image& screenshot, const juce::Image& render)
{
    const auto spareX = screenshot.getWidth() - render.getWidth();
    const auto spareY = screenshot.getHeight() - render.getHeight();
    if (spareX < 0 || spareY < 0)
        return {};

    // Every fourth pixel in each direction tells a misplacement by a pixel
    // apart from the right place: edges and texts are spread everywhere.
    constexpr int step = 4;
    const juce::Image::BitmapData s (screenshot, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData r (render, juce::Image::BitmapData::readOnly);
    juce::Point<int> best;
    auto fewest = std::numeric_limits<int>::max();
    for (int dy = 0; dy <= spareY; ++dy)
        for (int dx = 0; dx <= spareX; ++dx)
        {
            auto differing = 0;
            // Stops once this offset can no longer win; the partial count is then at least the
            // best one and is discarded below.
            for (int y = 0; y < r.height && differing < fewest; y += step)
                for (int x = 0; x < r.width; x += step)
                    if (channelDistance (s.getPixelColour (x + dx, y + dy), r.getPixelColour (x, y)) > strongThreshold)
                        ++differing;
            // Strictly fewer, so among equal offsets the topmost wins, then the leftmost.
            if (differing < fewest)
            {
                fewest = differing;
                best = { dx, dy };
            }
        }
    return best;
}

bool ImageComparison::withinTolerance (float scale) const
{
    if (! sizesMatch)
        return false;
    const auto pixels = map.getWidth() * map.getHeight();
    // The strong limit grows with area, 40 at scale 1 and 160 at scale 2. The faint limit rounds
    // down, so an image under 400 pixels allows none.
    return strong <= juce::roundToInt ((float) strongPerUnitArea * scale * scale) && faint <= pixels / pixelsPerFaint;
}

#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/library/LibraryDrawer.h"
#include "ui/library/LibraryDrawerBlur.h"
#include "ui/library/LibraryDrawerOpening.h"
#include "tests/ui/library/LibraryDrawerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using library_drawer_test::largestDifference;

namespace
{
/** The 2-D Gaussian of juce::ImageConvolutionKernel applied from a separate
    source image, as ImageConvolutionKernel::applyToImage does it when source
    and destination differ: pixels outside the image are skipped, each
    channel is rounded and capped at 255. Written with indices only, so that
    the sanitizers accept it. */
juce::Image convolved (const juce::Image& source, int size, float radius)
{
    juce::ImageConvolutionKernel kernel (size);
    kernel.createGaussianBlur (radius);

    juce::Image result (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    const auto half = size / 2;
    for (int y = 0; y < in.height; ++y)
    {
        for (int x = 0; x < in.width; ++x)
        {
            float sum[4] = {};
            for (int yy = 0; yy < size; ++yy)
            {
                for (int xx = 0; xx < size; ++xx)
                {
                    const auto sx = x + xx - half;
                    const auto sy = y + yy - half;
                    if (sx < 0 || sy < 0 || sx >= in.width || sy >= in.height)
                        continue;
                    const auto* src = in.getPixelPointer (sx, sy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += kernel.getKernelValue (xx, yy) * (float) src[c];
                }
            }
            auto* dest = out.getPixelPointer (x, y);
            for (int c = 0; c < 4; ++c)
                dest[c] = (juce::uint8) juce::jmin (0xff, juce::roundToInt (sum[c]));
        }
    }
    return result;
}

/** Opaque red on the left, half-transparent blue on the right, a green band
    across the middle and single bright pixels in two corners: edges inside
    the image and at its borders. */
juce::Image testPattern (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, x < width / 2 ? juce::Colour (0xffd02010) : juce::Colour (0x802040f0));
    for (int x = 0; x < width; ++x)
        image.setPixelAt (x, height / 2, juce::Colour (0xff20e040));
    image.setPixelAt (0, 0, juce::Colours::white);
    image.setPixelAt (width - 1, height - 1, juce::Colours::white);
    return image;
}
} // namespace

TEST (LibraryDrawerBlur, MatchesTheTwoDimensionalKernelWithinOneLevel)
{
    struct Case
    {
        int width;
        int height;
        int size;
        float radius;
    };
    const Case cases[] {
        { 23, 17, 9, 2.6f }, // the drawer's kernel
        { 6, 5, 9, 2.6f },   // smaller than the kernel: both sides of every tap run clipped
        { 1, 1, 9, 2.6f },
        { 16, 9, 5, 1.0f },
        { 12, 12, 3, 0.7f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + ", kernel " + juce::String (c.size));
        const auto source = testPattern (c.width, c.height);
        const auto expected = convolved (source, c.size, c.radius);

        auto blurred = source.createCopy();
        LibraryDrawer::Blur (c.size, c.radius).applyTo (blurred);
        EXPECT_LE (largestDifference (blurred, expected), 1);
    }
}

TEST (LibraryDrawerBackdrop, IsTheQuarterSizeSnapshotBlurredTwiceByTheGaussian)
{
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    const auto snapshot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

    // The drawer's kernel: 9 x 9, radius 2.6. Two passes that each round may
    // part by one level more than a single one.
    auto expected = snapshot.convertedToFormat (juce::Image::ARGB)
                        .rescaled (snapshot.getWidth() / 4, snapshot.getHeight() / 4, juce::Graphics::highResamplingQuality);
    for (int pass = 0; pass < 2; ++pass)
        expected = convolved (expected, 9, 2.6f);

    const auto backdrop = LibraryDrawer::Opening::blurredBackdrop (snapshot);
    ASSERT_EQ (backdrop.getBounds(), expected.getBounds());
    ASSERT_EQ (backdrop.getFormat(), juce::Image::ARGB);
    EXPECT_LE (largestDifference (backdrop, expected), 2);
}

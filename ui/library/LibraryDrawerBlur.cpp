#include "ui/library/LibraryDrawerBlur.h"

#include <algorithm>

namespace
{
constexpr int channels = 4; // ARGB, each blurred alike

/** The first and one-past-last taps that land inside a line of the given
    length, for the pixel at position; the others are skipped. */
juce::Range<int> tapsInside (int position, int length, int size)
{
    const auto half = size / 2;
    return { juce::jmax (0, half - position), juce::jmin (size, length - position + half) };
}
} // namespace

LibraryDrawer::Blur::Blur (int size, float radius)
{
    // The 2-D kernel's column sums: its own 1-D factor, normalised with it.
    juce::ImageConvolutionKernel kernel (size);
    kernel.createGaussianBlur (radius);
    weights.assign ((size_t) size, 0.0f);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            weights[(size_t) x] += kernel.getKernelValue (x, y);
}

void LibraryDrawer::Blur::applyTo (juce::Image& image) const
{
    jassert (image.getFormat() == juce::Image::ARGB);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto width = data.width;
    const auto height = data.height;
    const auto size = (int) weights.size();
    const auto half = size / 2;
    const auto stride = (size_t) width * channels; // floats per line of the first pass

    // Across: every line into floats.
    std::vector<float> across ((size_t) height * stride, 0.0f);
    for (int y = 0; y < height; ++y)
    {
        const auto* line = data.getLinePointer (y);
        auto* out = across.data() + (size_t) y * stride;
        for (int x = 0; x < width; ++x)
        {
            const auto taps = tapsInside (x, width, size);
            for (int t = taps.getStart(); t < taps.getEnd(); ++t)
            {
                const auto weight = weights[(size_t) t];
                const auto* src = line + (size_t) (x + t - half) * (size_t) data.pixelStride;
                for (int c = 0; c < channels; ++c)
                    out[c] += weight * (float) src[c];
            }
            out += channels;
        }
    }

    // Down: from the floats back into the image.
    std::vector<float> sum (stride);
    for (int y = 0; y < height; ++y)
    {
        std::fill (sum.begin(), sum.end(), 0.0f);
        const auto taps = tapsInside (y, height, size);
        for (int t = taps.getStart(); t < taps.getEnd(); ++t)
        {
            const auto weight = weights[(size_t) t];
            const auto* src = across.data() + (size_t) (y + t - half) * stride;
            for (size_t i = 0; i < stride; ++i)
                sum[i] += weight * src[i];
        }

        auto* line = data.getLinePointer (y);
        for (int x = 0; x < width; ++x)
        {
            auto* dest = line + (size_t) x * (size_t) data.pixelStride;
            for (int c = 0; c < channels; ++c)
                dest[c] = (juce::uint8) juce::jmin (0xff, juce::roundToInt (sum[(size_t) x * channels + (size_t) c]));
        }
    }
}

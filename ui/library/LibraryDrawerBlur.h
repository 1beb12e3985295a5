#pragma once

#include "ui/library/LibraryDrawer.h"

#include <vector>

/** The backdrop's Gaussian blur as two 1-D passes, across then down.

    The 2-D Gaussian of juce::ImageConvolutionKernel::createGaussianBlur is
    the product of two 1-D ones, and a pixel outside the image adds nothing
    in either, so the two passes give what the size x size kernel gives from
    a separate source image (within float rounding: the sums between the
    passes stay floats) for 2 * size taps a pixel instead of size * size. */
class LibraryDrawer::Blur
{
public:
    /** The blur of a size x size Gaussian kernel of the radius. */
    Blur (int size, float radius);

    /** Blurs an ARGB image in place: each channel rounded and capped at 255,
        as juce::ImageConvolutionKernel::applyToImage writes it. */
    void applyTo (juce::Image& image) const;

private:
    std::vector<float> weights; // tap t reads the pixel t - size / 2 away; they sum to 1

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Blur)
};

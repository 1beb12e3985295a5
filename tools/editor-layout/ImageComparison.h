#pragma once

#include <juce_graphics/juce_graphics.h>

/** How far a screenshot of a real window is from a headless render of the
    same state, by the rule the reference-image test uses:
      - a strong difference is a pixel whose colour differs by more than 48
        on some channel from every pixel of the 3 x 3 neighbourhood at the
        same place in the other image (checked both ways): a missing, moved
        or recoloured element makes hundreds; font rasterisation makes
        almost none;
      - a faint difference is the same with a threshold of 4: a flat area in
        a wrong colour.
    Within tolerance means at most 40 strong differences per 1x area and at
    most one faint difference in 400 pixels. Alpha is ignored: a window has
    none. */
class ImageComparison
{
public:
    ImageComparison (const juce::Image& actual, const juce::Image& expected);

    bool sameSize() const noexcept { return sizesMatch; }
    int strongDifferences() const noexcept { return strong; }
    int faintDifferences() const noexcept { return faint; }

    /** Whether the differences stay within the reference test's tolerance;
        scale is the images' scale (1 for window pixels). */
    bool withinTolerance (float scale) const;

    /** Where a render lies inside a larger screenshot (a window with a
        frame or title bar around the editor): the top-left offset at which
        the fewest pixels differ strongly. A screenshot smaller than the
        render gives (0, 0). */
    static juce::Point<int> placementIn (const juce::Image& screenshot, const juce::Image& render);

    /** Red where the difference is strong, grey where it is faint. */
    const juce::Image& differenceMap() const noexcept { return map; }

private:
    bool sizesMatch = false;
    int strong = 0;
    int faint = 0;
    juce::Image map;
};

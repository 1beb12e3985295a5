/*
 * Derives the size range and aspect ratio from the design size, then settles each proposed size by
 * one of two routes: JUCE's own constraining during a corner drag, otherwise one scale applied to
 * both sides.
 */
#include "ui/editor/EditorSizeLimits.h"

EditorSizeLimits::EditorSizeLimits (int width, int height, float smallest, float largest)
    : designWidth (width), designHeight (height), minScale (smallest), maxScale (largest)
{
    setSizeLimits (juce::roundToInt ((float) width * smallest), juce::roundToInt ((float) height * smallest),
                   juce::roundToInt ((float) width * largest), juce::roundToInt ((float) height * largest));
    setFixedAspectRatio ((double) width / (double) height);
}

void EditorSizeLimits::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                    const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                    bool isStretchingBottom, bool isStretchingRight)
{
    if (draggingCorner)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                       isStretchingBottom, isStretchingRight);
        return;
    }

    // JUCE's own rule keeps one side and fits the other to the shape, which
    // can make the editor larger than the window a host offers it.
    const auto fit = juce::jmin ((float) bounds.getWidth() / (float) designWidth,
                                 (float) bounds.getHeight() / (float) designHeight);
    // The smaller ratio wins, so neither side overflows: a 1000 x 500 design offered 1500 x 600
    // gives 1.5 and 1.2, hence 1200 x 600 if the range allows it. Below minScale the result is
    // larger than the offer.
    const auto scale = juce::jlimit (minScale, maxScale, fit);
    bounds.setSize (juce::roundToInt ((float) designWidth * scale), juce::roundToInt ((float) designHeight * scale));
}

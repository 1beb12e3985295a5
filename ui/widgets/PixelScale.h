#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How many physical pixels one unit of a component covers: the transforms
    above it (the editor's size, the host's display scale) times the scale of
    the screen its window is on. Images made for the component at this scale
    stay sharp; headless, without a window, it is the transforms alone. */
namespace PixelScale
{
inline float of (const juce::Component& component)
{
    auto scale = juce::Component::getApproximateScaleFactorForComponent (&component);
    if (const auto* peer = component.getPeer())
        scale *= (float) peer->getPlatformScaleFactor();
    return scale;
}
} // namespace PixelScale

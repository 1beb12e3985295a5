#pragma once

#include "ui/library/LibraryDrawer.h"

/** The panel's image while the drawer opens or closes: the panel and its
    controls drawn once at the display's pixels (ARGB, premultiplied), then
    only where they change.

    Closing over the live editor, it draws itself as JUCE's own buffered
    image does: copied with the panel's alpha. Opening over the snapshot,
    the drawer blends it into its own frame together with the backdrop
    (`composited`), in one pass over the pixels instead of one per layer,
    and the layer itself draws nothing. */
class LibraryDrawer::PanelLayer : public juce::CachedComponentImage
{
public:
    explicit PanelLayer (juce::Component& panel) : owner (panel) {}

    /** The panel's image at the pixel scale, brought up to date. */
    const juce::Image& render (float pixelScale);

    /** Brings the image up to date, and with it `colour` and `alpha`: the
        image's premultiplied colour and its alpha as RGB images, the alpha
        in all three bytes, so that blending them is the same sum for every
        byte of a frame. */
    void renderPlanes (float pixelScale);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    bool composited = false; // the drawer draws the image into its frame
    juce::Image colour;      // see renderPlanes
    juce::Image alpha;

private:
    juce::Component& owner;
    juce::Image image;
    juce::RectangleList<int> validArea;
    juce::Rectangle<int> stalePlanes; // image pixels drawn since the planes were last made
    float scale = 0.0f;
};

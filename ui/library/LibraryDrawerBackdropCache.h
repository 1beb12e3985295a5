#pragma once

#include "ui/library/LibraryDrawer.h"

/** What the open drawer draws under its panel, kept at the pixels of the
    display it is drawn on so that a frame only copies it.

    Two images of the drawer's size at one pixel scale: `covered`, the
    snapshot of what the drawer covers, and `backdrop`, that snapshot under
    the blurred one and the dimming, as the open drawer shows it. Both are
    made from the sources again when the pixel scale, the drawer's size or
    the sources change, so stretching the small blurred image happens once
    an opening, not once a frame. */
class LibraryDrawer::BackdropCache
{
public:
    /** The snapshot of what the drawer covers (snapshotScale pixels to the
        unit) and its blurred quarter-size version; either may be null. */
    void setSources (const juce::Image& coveredSnapshot, const juce::Image& blurred, float snapshotScale);

    /** Drops the sources and the images. */
    void clear();

    /** Whether there is a snapshot of what the drawer covers to draw. */
    bool hasCovered() const noexcept { return coveredSource.isValid(); }

    /** Makes the images for a drawer of the size (in units) at the pixel
        scale, unless they are already those. */
    void prepare (juce::Point<int> size, float pixelScale);

    /** Draws the images 1:1 on the device pixels of g, prepared for g's
        scale: the covered snapshot (when coveredToo), then the backdrop at
        the opacity. */
    void draw (juce::Graphics& g, juce::Point<int> size, float backdropOpacity, bool coveredToo);

    /** Draws the opening drawer over the covered snapshot in one pass over
        its device pixels: the backdrop at backdropOpacity over the
        snapshot, then the panel at panelOpacity, blended a band of rows at
        a time into `band` and copied 1:1. The panel comes as two RGB images
        at g's pixel scale, its premultiplied colour and its alpha in all
        three bytes, with their top left at panelOrigin in device pixels.
        Needs the snapshot. */
    void drawOpening (juce::Graphics& g, juce::Point<int> size, float backdropOpacity,
                      const juce::Image& panelColour, const juce::Image& panelAlpha,
                      juce::Point<int> panelOrigin, float panelOpacity);

    juce::Image covered;  // the drawer's size at `scale` pixels to the unit; null without a snapshot
    juce::Image backdrop; // the same size: snapshot, blurred snapshot, dimming
    juce::Image band;     // the drawer's width, bandRows high: what drawOpening blended last
    static constexpr int bandRows = 32; // 32 rows of a 200 % drawer fit in a core's cache
    float scale = 0.0f;   // the pixel scale the images are made for; 0 before the first
    int builds = 0;       // how many times the images were made

private:
    juce::Image stretched (const juce::Image& source, int width, int height) const;

    juce::Image coveredSource;
    juce::Image blurredSource;
    float sourceScale = 1.0f;
    juce::Point<int> builtSize;
};

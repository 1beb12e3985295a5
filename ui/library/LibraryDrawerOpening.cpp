#include "ui/library/LibraryDrawerOpening.h"

#include "ui/library/LibraryDrawerBackdropCache.h"
#include "ui/library/LibraryDrawerBlur.h"
#include "ui/library/LibraryDrawerPanelLayer.h"
#include "ui/widgets/PixelScale.h"

#include <cmath>

namespace
{
constexpr float riseDistance = 24.0f; // the panel rises this far into place while opening
constexpr int backdropBlurSize = 9;
constexpr float backdropBlurRadius = 2.6f;

/** A quarter of a backdrop dimension; tiny results become a single pixel. */
int quarter (int dimension)
{
    const auto q = dimension / 4;
    return q < 2 ? 1 : q;
}
} // namespace

LibraryDrawer::Opening::Opening (juce::Component& drawerComponent, juce::Component& panelComponent)
    : drawer (drawerComponent), panel (panelComponent), backdropCache (std::make_unique<BackdropCache>())
{
    drawer.addMouseListener (&pressWatcher, true);
}

LibraryDrawer::Opening::~Opening()
{
    drawer.removeMouseListener (&pressWatcher);
    blurred = {};
}

juce::Image LibraryDrawer::Opening::blurredBackdrop (const juce::Image& snapshot, float snapshotScale)
{
    const auto scale = snapshotScale > 0.0f ? snapshotScale : 1.0f;
    const auto detail = juce::jlimit (1.0f, maxBackdropDetail, scale);
    const auto reduced = [scale, detail] (int dimension) { return quarter (juce::roundToInt ((float) dimension * detail / scale)); };

    const auto argb = snapshot.convertedToFormat (juce::Image::ARGB);
    auto small = argb.rescaled (reduced (argb.getWidth()), reduced (argb.getHeight()),
                                juce::Graphics::highResamplingQuality);

    // The 1x kernel spread over as many pixels as a unit has.
    const auto half = juce::roundToInt ((float) (backdropBlurSize / 2) * detail);
    const Blur blur (2 * half + 1, backdropBlurRadius * detail);
    for (int pass = 0; pass < 2; ++pass)
        blur.applyTo (small);
    return small;
}

void LibraryDrawer::Opening::open (const juce::Image& snapshot, float snapshotScale)
{
    opened = true;
    openAmount.target = 1.0f;

    if (snapshot.isValid())
        blurred = blurredBackdrop (snapshot, snapshotScale);
    backdropCache->setSources (snapshot, blurred, snapshotScale);

    // Drawing the snapshot itself, the drawer hides the views under it from
    // the repaints (they stay as they were while it is open).
    drawer.setOpaque (backdropCache->hasCovered());
}

void LibraryDrawer::Opening::close()
{
    opened = false;
    openAmount.target = 0.0f;
    pressWatcher.held = false;
    drawer.setOpaque (false);
}

bool LibraryDrawer::Opening::tick (float dt)
{
    const auto moved = openAmount.tick (dt);
    apply();
    return moved;
}

void LibraryDrawer::Opening::apply()
{
    const auto a = openAmount.value;
    if (a != appliedOpenAmount)
    {
        appliedOpenAmount = a;
        // Fading, the panel and its controls are drawn once into an image
        // that each frame blends with the alpha, instead of painting all of
        // them into a transparency layer; at rest they paint as usual.
        setPanelLayered (a < 1.0f);
        panel.setAlpha (a * a);
    }

    // The panel rises into place, but holds still while a press inside lasts:
    // a control sliding away from under the pointer before the release
    // ignored a quick first click after the drawer opened.
    if (! pressWatcher.held)
    {
        // Whole device pixels, so that the buffered panel is copied, not resampled.
        const auto pixels = PixelScale::of (drawer);
        const auto rise = std::round (riseDistance * (1.0f - a) * pixels) / pixels;
        if (rise != appliedRise)
        {
            appliedRise = rise;
            panel.setTransform (juce::AffineTransform::translation (0.0f, rise));
        }
    }

    // Checked on every call: a drawer opened and closed again before the
    // animation moved is hidden as well.
    if (a <= 0.0f && ! opened && (drawer.isVisible() || blurred.isValid()))
    {
        drawer.setVisible (false);
        drawer.setOpaque (false);
        setPanelLayered (false);
        blurred = {};
        backdropCache->clear();
    }
}

void LibraryDrawer::Opening::setPanelLayered (bool layered)
{
    if (layered == (layer != nullptr))
        return;
    layer = layered ? new PanelLayer (panel) : nullptr;
    panel.setCachedComponentImage (layer);
}

void LibraryDrawer::Opening::paint (juce::Graphics& g)
{
    // The backdrop arrives sooner than the panel, which fades in by a * a.
    // Opaque, the drawer also draws what it covers; closing, it fades out
    // over the live editor.
    const auto a = openAmount.value;
    const auto e = 1.0f - std::pow (1.0f - a, 4.0f);
    const juce::Point<int> size { drawer.getWidth(), drawer.getHeight() };

    // Opening over the snapshot, the panel is blended in the same pass.
    const auto composite = layer != nullptr && drawer.isOpaque() && backdropCache->hasCovered();
    if (layer != nullptr)
        layer->composited = composite;
    if (! composite)
    {
        backdropCache->draw (g, size, e * a * a, drawer.isOpaque());
        return;
    }

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    layer->renderPlanes (pixelScale);
    const auto panelTop = (float) panel.getY() + panel.getTransform().getTranslationY();
    const juce::Point<int> panelOrigin { juce::roundToInt ((float) panel.getX() * pixelScale), juce::roundToInt (panelTop * pixelScale) };
    backdropCache->drawOpening (g, size, e * a * a, layer->colour, layer->alpha, panelOrigin, panel.getAlpha());
}

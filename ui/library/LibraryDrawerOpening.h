#pragma once

#include "ui/library/LibraryDrawer.h"

/** The drawer's opening and closing: the open amount and its animation,
    the blurred backdrop made from the snapshot of what the drawer covers,
    and the panel's fade, rise and buffered layer while it moves. It paints
    the backdrop (and, opening over the snapshot, the panel with it); the
    drawer decides when it opens and what else happens then. */
class LibraryDrawer::Opening
{
public:
    /** The most pixels to the unit a backdrop keeps: enough for a blur. */
    static constexpr float maxBackdropDetail = 2.0f;

    /** A snapshot shrunk to a quarter in each direction and blurred twice.
        A snapshot of more than one pixel to the unit keeps up to twice the
        detail of one at 1x, blurred by as many of its pixels, so that the
        backdrop looks the same at every scale and stays smooth when
        stretched over a large window. */
    static juce::Image blurredBackdrop (const juce::Image& snapshot, float snapshotScale = 1.0f);

    Opening (juce::Component& drawer, juce::Component& panel);
    ~Opening();

    bool isOpen() const noexcept { return opened; }

    /** Starts opening over the snapshot (may be null), which becomes the
        blurred backdrop; the drawer is opaque while it draws the snapshot. */
    void open (const juce::Image& snapshot, float snapshotScale);

    /** Starts closing, over the live editor. */
    void close();

    /** Advances the open amount and applies it; returns whether it moved. */
    bool tick (float dt);

    /** Applies the open amount to the panel's alpha and position and to
        the drawer's visibility. */
    void apply();

    /** The backdrop and, opening over the snapshot, the panel blended in the same pass. */
    void paint (juce::Graphics& g);

    /** Sees the presses on the drawer and inside it: the panel holds still
        while one lasts. */
    juce::MouseListener& presses() noexcept { return pressWatcher; }

    const cb::Anim& amount() const noexcept { return openAmount; }
    cb::Anim& amount() noexcept { return openAmount; } // benchmarks set a frame halfway
    const juce::Image& backdrop() const noexcept { return blurred; }
    BackdropCache& cache() noexcept { return *backdropCache; }
    PanelLayer* panelLayer() const noexcept { return layer; }

private:
    /** Gives the panel its layer while the drawer moves, or takes it away. */
    void setPanelLayered (bool layered);

    juce::Component& drawer;
    juce::Component& panel;
    bool opened = false;
    cb::Anim openAmount;
    juce::Image blurred;                          // blurred quarter-size snapshot of what the drawer covers
    std::unique_ptr<BackdropCache> backdropCache; // what paint draws: the snapshot and the backdrop at the display's pixels
    PanelLayer* layer = nullptr;                  // the panel's cached image while the drawer moves; owned by the panel
    float appliedOpenAmount = -1.0f;
    float appliedRise = -1.0f;

    /** Whether a mouse button went down on the drawer or inside it and is
        not released yet. */
    struct PressWatcher : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override { held = true; }
        void mouseUp (const juce::MouseEvent&) override { held = false; }
        bool held = false;
    };
    PressWatcher pressWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Opening)
};

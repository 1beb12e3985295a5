#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/anim/FadeText.h"
#include "ui/pads/PadGrid.h"
#include "ui/widgets/ChordNameFit.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One chord pad of the grid. It shows the chord of palette entry `index`
    (name above its numeral, and the reason it is offered below them), sounds that chord while the mouse button is
    held, and turns into a drag of the chord towards the strip once the
    pointer has moved 6 pixels. Message thread only. */
class PadGrid::Pad : public juce::Component,
                     public Animated
{
public:
    static constexpr int dragThreshold = 6;      // pixels of movement that turn a press into a drag
    static constexpr float dragImageScale = 2.0f;
    static constexpr float dragImageAlpha = 0.85f;
    // Units between a dragged pad's image and the pointer under it: more than
    // half a strip card's height, so that a card under the pointer, lit to
    // announce that the pad replaces its chord, stays in sight.
    static constexpr int dragImageGap = 32;

    Pad (PadGrid& grid, int padIndex);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Return or Space, while the pad has the focus, add its chord to the strip. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** A button titled with its chord and numeral; pressing it adds the chord to the strip. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void paint (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    /** What a drag of the held chord carries: the pad payload the chord
        strip reads (written chord, numeral and the name the pad shows).
        A void var when no chord is held. */
    juce::var dragPayload() const;

    /** The pad as it looks now, drawn at twice its size (at least) and
        slightly see-through, above a clear band dragImageGap high, for the
        pointer to carry during a drag at the band's bottom middle. */
    juce::ScaledImage dragImage();

    /** The point of a drag image (in its scaled units) that the pointer
        holds: the middle of its bottom edge, so the pad floats above it. */
    static juce::Point<int> dragImageHold (const juce::ScaledImage& image);

    /** The name of the keyboard key that plays this pad ("C3" …), or empty
        while the keyboard does not play pads. */
    juce::String keyLabel() const;

    /** Whether a held keyboard key plays this pad, as last read from the
        audio thread. */
    bool isLit() const noexcept { return lit; }

    /** A chord name as the pad draws it: fitted to its name box, whole. */
    ChordNameFit::Fit fittedName (const juce::String& text) const;

    PadGrid& owner;
    int index;
    FadeText name;
    FadeText roman;
    FadeText reason;        // why a Next or Colour pad is offered; empty on In key
    cb::Anim reasonShown;   // lifts the name and numeral to make room for the reason
    cb::Anim press;
    cb::Anim hover;
    cb::Anim keyShown;      // the key label's fade
    juce::String keyText;   // the label shown, kept while it fades out
    bool pressed = false;
    bool dragStarted = false;

private:
    /** Reads the keyboard state: the lit mask and the key label. */
    void followKeys();
    void paintKeyLabel (juce::Graphics& g) const;

    bool lit = false;
    bool keysFollowed = false; // the first frame shows the labels at once
    bool reasonFollowed = false; // and the room for a reason

    /** Where the name goes, with its top at 0. */
    juce::Rectangle<float> nameBox() const;

    /** The chord name of the held chord with the current complexity: the
        text the pad shows. */
    juce::String heldChordName() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pad)
};

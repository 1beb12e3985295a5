#pragma once

#include "engine/ShownPad.h"
#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The IN KEY / NEXT / COLOUR switch above the pads: which chords the pads
    offer. A click on another segment (or Left and Right while it has the
    focus) calls onChange; the grid then shows the new source and calls
    setSelected. The underline slides to the chosen segment. Message thread
    only. */
class PadSourceSwitch : public juce::Component,
                        public Animated
{
public:
    static constexpr int segments = cb::numPadSources;
    static constexpr int preferredWidth = 228;

    PadSourceSwitch();

    /** Shows a source as chosen (without calling onChange). */
    void setSelected (cb::PadSource source);
    cb::PadSource selected() const noexcept { return chosen; }

    /** The source's name as screen readers say it: "In key", "Next", "Colour". */
    static juce::String nameOf (cb::PadSource source);

    std::function<void (cb::PadSource)> onChange;

    bool tickAnimations (float dt) override;
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    cb::Anim indicator; // position of the underline, in segments
    std::array<cb::Anim, segments> chosenAmounts;
    std::array<cb::Anim, segments> hoverAmounts;

private:
    void choose (int segment);
    int segmentAt (float x) const;

    cb::PadSource chosen = cb::PadSource::inKey;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadSourceSwitch)
};

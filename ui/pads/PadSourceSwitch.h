#pragma once

#include "engine/ShownPad.h"
#include "ui/widgets/SegmentSwitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The IN KEY / NEXT / COLOUR switch above the pads: which chords the pads
    offer. A click on another segment (or Left and Right while it has the
    focus) calls onChange; the grid then shows the new source and calls
    setSelected. The underline slides to the chosen segment. Message thread
    only. */
class PadSourceSwitch : public SegmentSwitch
{
public:
    static_assert (cb::numPadSources == segments);
    static constexpr int preferredWidth = 228;

    PadSourceSwitch();

    /** Shows a source as chosen (without calling onChange). */
    void setSelected (cb::PadSource source);
    cb::PadSource selected() const noexcept { return chosen; }

    /** The source's name as screen readers say it: "In key", "Next", "Colour". */
    static juce::String nameOf (cb::PadSource source);

    std::function<void (cb::PadSource)> onChange;

private:
    int chosenSegment() const override { return static_cast<int> (chosen); }
    void segmentChosen (int segment) override;
    juce::String chosenName() const override { return nameOf (chosen); }

    cb::PadSource chosen = cb::PadSource::inKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadSourceSwitch)
};

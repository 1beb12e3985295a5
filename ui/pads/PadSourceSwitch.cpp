/*
 * Keeps the chosen pad source, whose enum values double as segment numbers; a user's choice passes
 * through segmentChosen, which updates the switch before it calls onChange.
 */
#include "ui/pads/PadSourceSwitch.h"


PadSourceSwitch::PadSourceSwitch() : SegmentSwitch ({ "IN KEY", "NEXT", "COLOUR" })
{
    setTitle ("Pads");
    setDescription ("Which chords the pads offer");
}

juce::String PadSourceSwitch::nameOf (cb::PadSource source)
{
    switch (source)
    {
        case cb::PadSource::next:   return "Next";
        case cb::PadSource::colour: return "Colour";
        case cb::PadSource::inKey:
        default:                    return "In key";
    }
}

void PadSourceSwitch::setSelected (cb::PadSource source)
{
    // A repeat of the current source announces nothing, so onChange may call back here.
    if (source == chosen)
        return;
    chosen = source;
    notifyChosenChanged();
}

void PadSourceSwitch::segmentChosen (int segment)
{
    const auto source = static_cast<cb::PadSource> (segment);
    setSelected (source);
    if (onChange)
        onChange (source);
}

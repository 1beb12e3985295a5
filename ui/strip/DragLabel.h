#pragma once

#include "ui/widgets/ChordNameFit.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The label a drag towards the host shows: one chord name, or the strip's
    names joined by " – ", in a rounded box, every chord whole. */
namespace DragLabel
{
/** Joins the names of a whole-strip drag. */
extern const juce::String separator;

/** The label's text as its image shows it, fitted to the image. */
ChordNameFit::Fit fit (const juce::String& label);

/** The label's image, drawn at pixelScale pixels to the unit and handed
    over at pixelScale / relativeScale. */
juce::ScaledImage image (const juce::String& label, float pixelScale, float relativeScale);
} // namespace DragLabel

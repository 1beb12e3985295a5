#pragma once

#include "engine/RelChord.h"

#include <juce_core/juce_core.h>

/** What a pad dragged onto the strip carries: the chord as written (so that
    the strip stores it without the complexity) and the name the pad shows
    (for the strip's phantom card). The pads write it, the strip reads it. */
namespace PadDragPayload
{
juce::var make (const cb::RelChord& chord, const juce::String& name);

/** Reads a payload: true, with the chord and its name, when the description
    is one; out-of-range numbers are clamped. */
bool read (const juce::var& description, cb::RelChord& chord, juce::String& name);
} // namespace PadDragPayload

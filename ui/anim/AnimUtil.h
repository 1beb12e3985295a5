#pragma once

#include "ui/anim/Anim.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace AnimUtil
{
/** One easing step of an animation whose value the look-and-feel paints
    from a component property. The property is written only when the value
    differs from what it holds; returns true when the component must repaint
    (while the value moves, and on the frame it settles or is first published). */
bool tickProperty (juce::Component& c, cb::Anim& a, const juce::Identifier& id, float dt);
} // namespace AnimUtil

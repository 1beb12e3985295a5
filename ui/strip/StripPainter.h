#pragma once

#include "ui/strip/CardLayout.h"
#include "ui/strip/CardRecord.h"
#include "ui/strip/StripCards.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Draws what the chord strip shows around its cards: the well with its
    outline and empty hint, a hovering pad's phantom card, the playhead and
    a notice over the cards. It keeps nothing: the strip passes the state. */
class StripPainter
{
public:
    using Well = CardLayout::Well;

    /** The surface around the well, the well and its outline (flashed by a
        refused drop), and the empty hint at its opacity. */
    static void paintWell (juce::Graphics& g, const Well& well, int width, float rejectFlash, float emptyHint);

    /** The dashed card a hovering pad would become. */
    static void paintPhantom (juce::Graphics& g, const Well& well, const CardRecord& phantom);

    /** The playhead over the cards at position (beats), each card lasting
        lengthsBars of the same index. */
    static void paintPlayhead (juce::Graphics& g, const Well& well, const StripCards& cards,
                               const std::vector<double>& lengthsBars, double position, float amount);

    /** A label in the middle of the well over dimmed cards, at its opacity. */
    static void paintNotice (juce::Graphics& g, const Well& well, const juce::String& text, float amount);
};

#include "ui/pads/PadGrid.h"

#include "engine/Naming.h"
#include "engine/Palette.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/Theme.h"
#include "ui/pads/PadGridPad.h"

PadGrid::PadGrid (VantorChordsProcessor& owner) : processor (owner)
{
    for (int i = 0; i < numPads; ++i)
        addAndMakeVisible (pads.add (new Pad (*this, i)));

    // The texts are there at once when the editor opens.
    refresh (false);
}

PadGrid::~PadGrid() = default;

void PadGrid::refresh (bool animate)
{
    const auto p = processor.paramValues();
    const auto scale = static_cast<cb::Scale> (p.scale);
    palette = cb::buildPalette (scale, p.complexity);

    for (auto* pad : pads)
    {
        juce::String name, numeral;
        if (pad->index < (int) palette.size())
        {
            const auto& chord = palette[(size_t) pad->index].chord;
            name = Theme::pretty (juce::String::fromUTF8 (cb::chordNameInKey (chord, p.root, scale).c_str()));
            numeral = Theme::pretty (juce::String::fromUTF8 (chord.roman.c_str()));
        }
        pad->name.set (name, animate);
        pad->roman.set (numeral, animate);
        pad->setTitle (numeral.isEmpty() ? name : name + ", " + numeral);
        pad->repaint();
    }
}

bool PadGrid::addToStrip (int index)
{
    if (index < 0 || index >= (int) palette.size())
        return false;

    cb::StripSlot slot;
    slot.chord = palette[(size_t) index].base;
    auto after = processor.strip;
    if (! after.add (slot))
        return false;
    processor.history.editStrip (after);
    return true;
}

void PadGrid::resized()
{
    // Seven columns and two rows with 8-pixel gaps; what the division by
    // seven leaves over is split on both sides.
    const auto spare = getWidth() - (padsPerRow - 1) * gap;
    const auto column = spare / padsPerRow;
    const auto left = (spare % padsPerRow) / 2;
    const auto row = (getHeight() - gap) / 2;

    for (auto* pad : pads)
    {
        const auto c = pad->index % padsPerRow;
        const auto r = pad->index / padsPerRow;
        pad->setBounds (left + (column + gap) * c, (row + gap) * r, column, row);
    }
}

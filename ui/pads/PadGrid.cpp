/*
 * Shows the processor's current pads and passes the user's choices back to it. A new source or
 * followed card is set in processor.padSources, published with publishPads(), and only then drawn
 * by refresh(), which copies the pads into palette and reasons. Adding to the strip and the pads'
 * mouse gestures read that palette, so they act on what was last shown. Names depend on the key,
 * scale and complexity, so a change of these needs another refresh() to become visible.
 */
#include "ui/pads/PadGrid.h"

#include "engine/Complexity.h"
#include "engine/Naming.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/pads/PadGridPad.h"
#include "ui/theme/Theme.h"

namespace
{
juce::String pretty (const std::string& text)
{
    return Theme::pretty (juce::String::fromUTF8 (text.c_str()));
}
} // namespace

PadGrid::PadGrid (VantorChordsProcessor& owner) : processor (owner)
{
    addAndMakeVisible (sourceSwitch);
    sourceSwitch.onChange = [this] (cb::PadSource source) { chooseSource (source); };

    // The index given here ties a pad to its palette entry and to its place in the layout.
    for (int i = 0; i < numPads; ++i)
        addAndMakeVisible (pads.add (new Pad (*this, i)));

    // A new editor opens with no card selected: the Next pads follow the
    // last card again, whichever card a closed editor had selected.
    if (processor.padSources.followed().has_value())
    {
        processor.padSources.setFollowedSlot (std::nullopt);
        processor.publishPads();
    }

    // The texts are there at once when the editor opens.
    refresh (false);
}

PadGrid::~PadGrid() = default;

void PadGrid::refresh (bool animate)
{
    const auto p = processor.paramValues();
    const auto scale = static_cast<cb::Scale> (p.scale);
    const auto& shown = processor.padSources.pads();

    palette.clear();
    reasons.clear();
    for (const auto& pad : shown)
    {
        palette.push_back (pad.pad);
        reasons.push_back (pretty (pad.reason));
    }

    for (auto* pad : pads)
    {
        juce::String name, numeral, reason;
        // The source may offer fewer chords than there are pads: with 9 in the palette, pads 9 to
        // 13 get empty texts.
        if (pad->index < (int) palette.size())
        {
            const auto& chord = palette[(size_t) pad->index].chord;
            name = pretty (cb::chordNameInKey (chord, p.root, scale));
            numeral = pretty (chord.roman);
            reason = reasons[(size_t) pad->index];
        }
        pad->name.set (name, animate);
        pad->roman.set (numeral, animate);
        pad->reason.set (reason, animate);
        // The accessible title joins what is there with commas, as in "Am, vi", and leaves out an
        // empty numeral or reason.
        auto title = numeral.isEmpty() ? name : name + ", " + numeral;
        pad->setTitle (reason.isEmpty() ? title : title + ", " + reason);
        pad->repaint();
    }

    sourceSwitch.setSelected (processor.padSources.source());
    caption.set (captionText(), animate);
    repaint();
}

juce::String PadGrid::captionText() const
{
    const auto p = processor.paramValues();
    const auto scale = static_cast<cb::Scale> (p.scale);

    switch (processor.padSources.source())
    {
        case cb::PadSource::next:
        {
            // An empty result means there is no chord to follow, and back() below needs at least
            // one.
            const auto chords = processor.padSources.chordsSoFar (processor.strip);
            if (chords.empty())
                return "to start with";
            // Named as its card shows it.
            return "after " + pretty (cb::chordNameInKey (cb::applyComplexity (chords.back(), scale, p.complexity), p.root, scale));
        }
        case cb::PadSource::colour:
            return "from outside " + pretty (cb::noteNameInKey (p.root, p.root, scale)) + " "
                 + juce::String (cb::scaleName (scale)).toLowerCase();
        case cb::PadSource::inKey:
        default:
            return {};
    }
}

void PadGrid::chooseSource (cb::PadSource source)
{
    // The order matters: refresh() reads the pads of the source set and published before it.
    processor.padSources.setSource (source);
    processor.publishPads();
    refresh (true);
}

void PadGrid::followSelection (int index)
{
    // Any negative index means no selection, which makes the Next pads follow the last card.
    const auto followed = index >= 0 ? std::optional<int> (index) : std::nullopt;
    if (processor.padSources.followed() == followed)
        return;
    processor.padSources.setFollowedSlot (followed);
    // The followed card is stored even while another source is shown, so a later switch to Next
    // already uses it; only Next has to be made again now.
    if (processor.padSources.source() != cb::PadSource::next)
        return;
    processor.publishPads();
    refresh (true);
}

bool PadGrid::addToStrip (int index)
{
    if (index < 0 || index >= (int) palette.size())
        return false;

    cb::StripSlot slot;
    // The base chord goes in, not the one with complexity applied, so the strip keeps the chord as
    // written.
    slot.chord = palette[(size_t) index].base;
    // The chord is added to a copy: a full strip is left untouched, and the history receives the
    // finished strip as a single edit.
    auto after = processor.strip;
    if (! after.add (slot))
        return false;
    processor.history.editStrip (after);
    return true;
}

bool PadGrid::tickAnimations (float dt)
{
    // Only the caption's fade is advanced here; each pad advances its own in Pad::tickAnimations.
    return caption.mix.tick (dt);
}

void PadGrid::paint (juce::Graphics& g)
{
    // Quiet, just right of the switch (the right end of the row belongs to HEARD): what the pads follow.
    const auto area = juce::Rectangle<float> ((float) sourceSwitch.getRight() + 12.0f, 0.0f,
                                              (float) (getWidth() - sourceSwitch.getRight() - 14), (float) switchHeight - 3.0f);
    g.setFont (Theme::uiFont (11.5f, "Regular", 0.02f));
    // Both texts are drawn during a fade with squared weights, so they do not compete: at t = 0.5
    // each has a quarter of its alpha, at 0.3 the old one has 0.49 and the new one 0.09.
    const auto t = caption.mix.value;
    if (caption.from.isNotEmpty() && t < 0.999f)
    {
        g.setColour (Theme::dim.withMultipliedAlpha ((1.0f - t) * (1.0f - t)));
        g.drawText (caption.from, area, juce::Justification::centredLeft, true);
    }
    if (caption.to.isNotEmpty() && t > 0.001f)
    {
        g.setColour (Theme::dim.withMultipliedAlpha (t * t));
        g.drawText (caption.to, area, juce::Justification::centredLeft, true);
    }
}

void PadGrid::resized()
{
    sourceSwitch.setBounds (0, 0, juce::jmin (PadSourceSwitch::preferredWidth, getWidth()), switchHeight);

    // Seven columns and two rows with 8-pixel gaps below the switch; what
    // the division by seven leaves over is split on both sides.
    const auto top = switchHeight + switchGap;
    // For a width of 725, the six gaps leave 677: columns of 96 with 5 over, so the first starts
    // at x = 2. For a height of 234, the rows are (234 - 26 - 8) / 2 = 100 high.
    const auto spare = getWidth() - (padsPerRow - 1) * gap;
    const auto column = spare / padsPerRow;
    const auto left = (spare % padsPerRow) / 2;
    const auto row = (getHeight() - top - gap) / 2;

    for (auto* pad : pads)
    {
        // In that layout pad 9 is column 2 of row 1, at x = 2 + 104 * 2 = 210 and y = 26 + 108 =
        // 134.
        const auto c = pad->index % padsPerRow;
        const auto r = pad->index / padsPerRow;
        pad->setBounds (left + (column + gap) * c, top + (row + gap) * r, column, row);
    }
}

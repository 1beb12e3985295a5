/*
 * Shows the name of the chord held on the keyboard, while the keys mode is Off. Each tick takes a
 * snapshot of the held notes and names them through nameFor only if the notes, key or scale
 * changed; paint then draws the stored text.
 */
#include "ui/editor/HeardChordReadout.h"

#include "engine/ChordDetection.h"
#include "engine/KeyDetection.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/Theme.h"

HeardChordReadout::HeardChordReadout (VantorChordsProcessor& owner) : processor (owner)
{
    setInterceptsMouseClicks (false, false);
    setTitle ("Heard chord");
}

juce::String HeardChordReadout::nameFor (const std::vector<int>& pitches, int key, int scale)
{
    std::vector<cb::SoundingNote> notes;
    for (const int p : pitches)
        notes.push_back ({ p, 1.0 });
    const auto chord = cb::detectChord (notes);
    if (! chord.has_value())
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"));
    const auto name = cb::chordNameIn (*chord, { key, static_cast<cb::Scale> (scale) });
    return Theme::pretty (juce::String::fromUTF8 (name.c_str()));
}

bool HeardChordReadout::tickAnimations (float)
{
    const auto shown = processor.keysMode() == cb::KeysMode::Off;
    if (shown != isVisible())
        setVisible (shown);
    // The last seen values stay untouched while hidden, so the first tick after showing again
    // catches what changed meanwhile.
    if (! shown)
        return false;

    const auto values = processor.paramValues();
    const auto held = processor.heldNotes.snapshot();
    // primed forces the first pass, whatever the last values start as.
    if (primed && held.changes == lastChanges && values.root == lastKey && values.scale == lastScale)
        return false;

    primed = true;
    lastChanges = held.changes;
    lastKey = values.root;
    lastScale = values.scale;
    const auto named = nameFor (held.list(), values.root, values.scale);
    // Other notes can give the same name, which is no change to report.
    if (named == text)
        return false;
    text = named;
    setDescription (text);
    return true;
}

void HeardChordReadout::paint (juce::Graphics& g)
{
    // Right-aligned: the name against the edge, its caption before it.
    auto area = getLocalBounds().toFloat();
    const auto nameFont = Theme::uiFont (12.5f, "Semibold", 0.0f);
    // Leaves at least 50 pixels for the caption: at a width of 200 the name gets at most 150, and
    // a longer one is cut with an ellipsis.
    const auto nameWidth = juce::jmin (area.getWidth() - 50.0f, nameFont.getStringWidthFloat (text) + 2.0f);
    g.setFont (nameFont);
    g.setColour (Theme::text);
    g.drawText (text, area.removeFromRight (nameWidth), juce::Justification::centredRight, true);

    g.setFont (Theme::uiFont (9.5f, "Semibold", 0.14f));
    g.setColour (Theme::dim);
    g.drawText ("HEARD", area.withTrimmedRight (8.0f), juce::Justification::centredRight, false);
}

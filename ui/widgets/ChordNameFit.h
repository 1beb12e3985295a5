#pragma once

#include <juce_graphics/juce_graphics.h>

/** Fitting chord names into narrow boxes without ever showing a part of a
    name, which would read as another chord ("B♭maj7" cut to "B♭m…" is
    B-flat minor). A name that is too wide is drawn smaller, then tighter,
    then in its short form (cb::shortChordName) the same way, and last as
    the short form squeezed horizontally. */
namespace ChordNameFit
{
constexpr float minimumHeight = 9.5f;    // px at 1x: the editor's smallest text (the length pills)
constexpr float tightestKerning = -0.04f; // letter spacing, as a fraction of the height
constexpr float narrowestScale = 0.6f;   // horizontal squeeze of the last resort

/** The text to draw and the font to draw it with. */
struct Fit
{
    juce::String text;
    juce::Font font;
    bool fits = true; // false only when even the squeezed short name is wider than the box
};

/** The name with its quality in the short form; the root and slash bass stay. */
juce::String shortName (const juce::String& name);

/** The first that fits the width of: the name in the font, smaller down to
    lowestHeight (or the font's own height when that is smaller), then with
    letter spacing down to tightestKerning; the short name the same way; and
    last the short name at that size and spacing squeezed down to
    narrowestScale, which is drawn whole even when it is still too wide. */
Fit fitName (const juce::String& name, const juce::Font& font, float width, float lowestHeight = minimumHeight);

/** A line of chord names joined by the separator ("C♯m7 – Emaj7 – B7"),
    fitted as one text: whole, then with every name short, the same steps as
    fitName; when even that is too wide it ends after as many whole chords
    as fit, followed by " …". A line of one name is fitted as fitName does. */
Fit fitLine (const juce::String& line, const juce::String& separator, const juce::Font& font, float width,
             float lowestHeight = minimumHeight);

/** Draws a fitted text in the area, never cutting it: a text wider than
    the area spreads past its edges around the justification's anchor. */
void draw (juce::Graphics& g, const Fit& fit, juce::Rectangle<float> area, juce::Justification justification);
} // namespace ChordNameFit

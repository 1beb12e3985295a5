#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's palette, fonts and shared painting helpers. Message thread only. */
namespace Theme
{
inline const juce::Colour bg { 0xff0b0c0f };
inline const juce::Colour surface { 0xff14161b };
inline const juce::Colour surface2 { 0xff1a1d23 };
inline const juce::Colour line { 0xff262a32 };
inline const juce::Colour text { 0xffe6e7ea };
inline const juce::Colour dim { 0xff8a8f98 };
inline const juce::Colour accent { 0xffe8b04b };

/** The UI family: Inter, built into the binary (see EmbeddedTypeface), the
    same on every system. */
juce::String uiFamily();

/** The embedded style that stands in for a style name: "Semi Bold" for
    semibold and heavier wishes, "Regular" for the rest. */
juce::String uiStyle (const juce::String& style);

/** A face of the UI family: style, height and extra kerning factor. The font
    carries its typeface, so it never goes through a system font lookup. */
juce::Font uiFont (float height, const juce::String& style, float kerning);

/** Replaces ASCII accidentals by the musical sharp and flat signs
    (Bb -> B♭, bVII -> ♭VII, F#m7 -> F♯m7, while sub and 7b9 keep their b). */
juce::String pretty (const juce::String& s);

/** A card: the surface colour in a rounded rectangle (8 px corners) with a
    1-px outline in the colour given. */
void drawCard (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour outline);

/** The rounded frame behind the control panels, with an optional title. */
void drawPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title);
} // namespace Theme

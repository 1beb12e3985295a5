/*
 * Picks a text and font for chord names in a box of a given width, and draws the result. fitName
 * and fitLine try candidates from the most to the least readable, each through shrunk, which
 * returns either a font that passes TextFit::fits or nothing, so the first hit ends the search.
 * lastResort closes both searches and is the one path whose Fit can carry fits as false. draw
 * measures the finished Fit again, against the area it is given.
 */
#include "ui/widgets/ChordNameFit.h"

#include "engine/Naming.h"
#include "ui/widgets/TextFit.h"

#include <optional>

namespace
{
const juce::String trailingEllipsis (juce::CharPointer_UTF8 (" \xe2\x80\xa6"));

// Taking the smaller height keeps a font that is already below the limit from being enlarged: with
// a limit of 9.5, a 14 px font becomes 9.5 and an 8 px font stays at 8.
juce::Font atLowestSize (const juce::Font& font, float lowestHeight)
{
    return font.withHeight (juce::jmin (font.getHeight(), lowestHeight));
}

// The text at the largest size between the font's and the lowest height,
// then with tighter spacing; nothing when it is still too wide. Widths grow
// in proportion to the height, kerning included, so one division finds the size.
std::optional<juce::Font> shrunk (const juce::Font& font, const juce::String& text, float width, float lowestHeight)
{
    if (TextFit::fits (font, text, width))
        return font;

    const auto natural = font.getStringWidthFloat (text);
    const auto lowest = atLowestSize (font, lowestHeight).getHeight();
    // A 14 px font whose text measures 100 comes to 11.2 px in a width of 80. In a width of 50 the
    // division gives 7, so a lowest height of 9.5 takes over and the spacing has to do the rest.
    const auto smaller = font.withHeight (juce::jmax (lowest, font.getHeight() * width / natural));
    if (TextFit::fits (smaller, text, width))
        return smaller;

    const auto tighter = TextFit::tightened (smaller, text, width, ChordNameFit::tightestKerning);
    if (TextFit::fits (tighter, text, width))
        return tighter;
    return std::nullopt;
}

ChordNameFit::Fit lastResort (const juce::String& text, const juce::Font& font, float width, float lowestHeight)
{
    auto squeezed = TextFit::tightened (atLowestSize (font, lowestHeight), text, width, ChordNameFit::tightestKerning);
    squeezed = TextFit::squeezed (squeezed, text, width, ChordNameFit::narrowestScale);
    return { text, squeezed, TextFit::fits (squeezed, text, width) };
}

// An empty separator ends the loop before the first cut, so the whole line comes back as one part.
// Neighbouring separators give empty parts, so joining the parts again restores the line exactly.
juce::StringArray split (const juce::String& line, const juce::String& separator)
{
    juce::StringArray parts;
    auto rest = line;
    for (auto at = rest.indexOf (separator); at >= 0 && separator.isNotEmpty(); at = rest.indexOf (separator))
    {
        parts.add (rest.substring (0, at));
        rest = rest.substring (at + separator.length());
    }
    parts.add (rest);
    return parts;
}
} // namespace

namespace ChordNameFit
{
juce::String shortName (const juce::String& name)
{
    return juce::String::fromUTF8 (cb::shortChordName (name.toStdString()).c_str());
}

Fit fitName (const juce::String& name, const juce::Font& font, float width, float lowestHeight)
{
    if (const auto whole = shrunk (font, name, width, lowestHeight))
        return { name, *whole, true };

    const auto brief = shortName (name);
    // When shortening changes nothing, a second search would only repeat the one that just failed.
    if (brief != name)
        if (const auto shortFont = shrunk (font, brief, width, lowestHeight))
            return { brief, *shortFont, true };

    return lastResort (brief, font, width, lowestHeight);
}

Fit fitLine (const juce::String& line, const juce::String& separator, const juce::Font& font, float width,
             float lowestHeight)
{
    auto names = split (line, separator);
    if (names.size() <= 1)
        return fitName (line, font, width, lowestHeight);

    if (const auto whole = shrunk (font, line, width, lowestHeight))
        return { line, *whole, true };

    // Replaces the parts in place, so the cut-off lines further down are built from the short
    // names as well.
    for (auto& name : names)
        name = shortName (name);
    const auto brief = names.joinIntoString (separator);
    if (const auto shortFont = shrunk (font, brief, width, lowestHeight))
        return { brief, *shortFont, true };

    // Whole chords only, as many as fit at the lowest size and tightest spacing.
    const auto lowest = atLowestSize (font, lowestHeight);
    // Starts one below the full count because the full line has just failed. Four names are tried
    // as three, two, then one, each measured with the ellipsis included.
    for (auto count = names.size() - 1; count >= 1; --count)
    {
        const auto text = names.joinIntoString (separator, 0, count) + trailingEllipsis;
        const auto tight = TextFit::tightened (lowest, text, width, tightestKerning);
        if (TextFit::fits (tight, text, width))
            return { text, tight, true };
    }
    return lastResort (names[0] + trailingEllipsis, font, width, lowestHeight);
}

void draw (juce::Graphics& g, const Fit& fit, juce::Rectangle<float> area, juce::Justification justification)
{
    g.setFont (fit.font);

    // drawText drops the glyphs that pass the area's right edge, so an area
    // too narrow grows around the point the text is anchored to.
    const auto needed = fit.font.getStringWidthFloat (fit.text) + 1.0f;
    if (needed > area.getWidth())
    {
        // A text 60 wide in an area of 40 needs 61: centred, the area gains 10.5 on each side;
        // right-aligned, its left edge moves out by 21; otherwise its right edge does.
        if (justification.testFlags (juce::Justification::horizontallyCentred))
            area = area.withSizeKeepingCentre (needed, area.getHeight());
        else if (justification.testFlags (juce::Justification::right))
            area = area.withLeft (area.getRight() - needed);
        else
            area = area.withWidth (needed);
    }
    g.drawText (fit.text, area, justification, false);
}
} // namespace ChordNameFit

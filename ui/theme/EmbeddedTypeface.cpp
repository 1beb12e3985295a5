/*
 * Wraps two weights of Inter and slips two drawn accidentals in among their glyphs. Measuring and
 * positioning both go through split(), which hands stretches of text to the wrapped face and
 * single signs to the drawn table, so widths and offsets agree. getGlyphPositions() gives the
 * signs numbers from drawnGlyphBase upwards, and the outline and edge table methods turn those
 * numbers back into table entries, passing all others on to the wrapped face.
 */
#include "ui/theme/EmbeddedTypeface.h"

#include "InterFonts.h"

namespace
{
// Glyph numbers for the signs drawn here: above any Unicode character and any
// font's glyph index, so they never collide with one of Inter's.
constexpr int drawnGlyphBase = 0x110000;

constexpr juce::juce_wchar flatSign = 0x266d;
constexpr juce::juce_wchar sharpSign = 0x266f;

bool isSemibold (const juce::String& style)
{
    // Matches anywhere in the name, so "Extra Bold Italic" counts as semibold, while "Medium" does
    // not and gets Regular.
    for (auto* word : { "semibold", "semi bold", "demibold", "demi bold", "bold", "heavy", "black" })
        if (style.containsIgnoreCase (word))
            return true;
    return false;
}
} // namespace

juce::Typeface::Ptr EmbeddedTypeface::forStyle (const juce::String& style)
{
    // Function statics: made once, thread-safe, on first use.
    if (isSemibold (style))
    {
        static const juce::Typeface::Ptr semibold (new EmbeddedTypeface ("Semi Bold", InterFonts::InterSemiBold_otf,
                                                                         (size_t) InterFonts::InterSemiBold_otfSize));
        return semibold;
    }
    static const juce::Typeface::Ptr regular (new EmbeddedTypeface ("Regular", InterFonts::InterRegular_otf,
                                                                    (size_t) InterFonts::InterRegular_otfSize));
    return regular;
}

bool EmbeddedTypeface::isEmbedded (const juce::Typeface* typeface)
{
    // A null pointer gives false, since dynamic_cast passes null through.
    return dynamic_cast<const EmbeddedTypeface*> (typeface) != nullptr;
}

EmbeddedTypeface::EmbeddedTypeface (const juce::String& styleName, const void* fontData, size_t fontDataSize)
    : juce::Typeface (familyName, styleName),
      inter (juce::Typeface::createSystemTypefaceFor (fontData, fontDataSize))
{
    // Measured from this very weight, so the semibold signs get thicker strokes than the regular
    // ones. The wrapped face must exist by now, and the table is not changed afterwards.
    const auto metrics = AccidentalGlyphs::measure (*inter);
    drawn = { { { flatSign, AccidentalGlyphs::flat (metrics) }, { sharpSign, AccidentalGlyphs::sharp (metrics) } } };
}

int EmbeddedTypeface::drawnIndexOf (juce::juce_wchar character) const
{
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].character == character)
            return (int) i;
    return -1;
}

int EmbeddedTypeface::drawnIndexOfGlyph (int glyphNumber) const
{
    // 0x110001 gives index 1; an ordinary glyph number gives a negative result and so -1.
    const auto index = glyphNumber - drawnGlyphBase;
    return juce::isPositiveAndBelow (index, (int) drawn.size()) ? index : -1;
}

// "B♭7" calls onRun ("B"), onDrawn (0), onRun ("7"). Each run reaches the wrapped face separately,
// so no kerning is applied across a sign.
template <typename RunFn, typename DrawnFn>
void EmbeddedTypeface::split (const juce::String& text, RunFn&& onRun, DrawnFn&& onDrawn) const
{
    auto runStart = text.getCharPointer();
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        // Kept before the advance, because a run must end in front of the sign, not behind it.
        const auto here = t;
        const auto index = drawnIndexOf (t.getAndAdvance());
        if (index < 0)
            continue;
        // Skips the empty run at the start of the text or between two adjacent signs.
        if (here != runStart)
            onRun (juce::String (runStart, here));
        onDrawn (index);
        runStart = t;
    }
    if (! runStart.isEmpty())
        onRun (juce::String (runStart));
}

// The line metrics are the wrapped face's own, so a sign never changes the height of a line.
float EmbeddedTypeface::getAscent() const
{
    return inter->getAscent();
}

float EmbeddedTypeface::getDescent() const
{
    return inter->getDescent();
}

float EmbeddedTypeface::getHeightToPointsFactor() const
{
    return inter->getHeightToPointsFactor();
}

bool EmbeddedTypeface::isHinted() const
{
    return inter->isHinted();
}

float EmbeddedTypeface::getStringWidth (const juce::String& text)
{
    auto width = 0.0f;
    split (
        text, [&] (const juce::String& run) { width += inter->getStringWidth (run); },
        [&] (int index) { width += drawn[(size_t) index].glyph.advance; });
    return width;
}

void EmbeddedTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    // JUCE expects one offset more than there are glyphs, the first being 0 and the last the total
    // width.
    xOffsets.add (0.0f);
    auto x = 0.0f;
    split (
        text,
        [&] (const juce::String& run)
        {
            juce::Array<int> runGlyphs;
            juce::Array<float> runOffsets;
            inter->getGlyphPositions (run, runGlyphs, runOffsets);
            glyphs.addArray (runGlyphs);
            // Starts at 1 because a run's leading 0 is the position already added. With "B" 0.6
            // wide and a flat of 0.5, the offsets become 0, 0.6, 1.1.
            for (int i = 1; i < runOffsets.size(); ++i)
                xOffsets.add (x + runOffsets[i]);
            // Only after the loop, since the run's offsets count from its own start.
            x += runOffsets.getLast();
        },
        [&] (int index)
        {
            glyphs.add (drawnGlyphBase + index);
            x += drawn[(size_t) index].glyph.advance;
            xOffsets.add (x);
        });
}

bool EmbeddedTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    if (const auto index = drawnIndexOfGlyph (glyphNumber); index >= 0)
    {
        path = drawn[(size_t) index].glyph.outline;
        return true;
    }
    return inter->getOutlineForGlyph (glyphNumber, path);
}

// The caller owns the returned table. For a sign, the base class version fetches its shape through
// getOutlineForGlyph() above, so it finds the drawn outline and adds the hinting.
juce::EdgeTable* EmbeddedTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    if (const auto index = drawnIndexOfGlyph (glyphNumber); index >= 0)
    {
        // Rendered the way Inter's own glyphs beside it are: unhinted where the
        // platform's face is a CustomTypeface (FreeType), hinted otherwise.
        if (dynamic_cast<juce::CustomTypeface*> (inter.get()) == nullptr)
            return juce::Typeface::getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

        const auto& outline = drawn[(size_t) index].glyph.outline;
        // The table's area is the transformed outline rounded out to whole pixels, plus one pixel
        // on the left and right.
        return new juce::EdgeTable (outline.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0),
                                    outline, transform);
    }
    return inter->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
}

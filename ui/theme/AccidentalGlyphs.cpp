#include "ui/theme/AccidentalGlyphs.h"

namespace
{
juce::Rectangle<float> outlineBounds (juce::Typeface& typeface, juce::juce_wchar character, float& advance)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    advance = offsets.size() > 1 ? offsets[1] : 0.0f;

    juce::Path outline;
    if (glyphs.isEmpty() || ! typeface.getOutlineForGlyph (glyphs.getFirst(), outline))
        return {};
    return outline.getBounds();
}

// A parallelogram whose left and right edges are upright: a bar of the given
// upright thickness from (x0, y0) to (x1, y1), both points on its centre line.
void addBar (juce::Path& path, float x0, float y0, float x1, float y1, float thickness)
{
    const auto half = thickness / 2.0f;
    path.startNewSubPath (x0, y0 - half);
    path.lineTo (x1, y1 - half);
    path.lineTo (x1, y1 + half);
    path.lineTo (x0, y0 + half);
    path.closeSubPath();
}
} // namespace

namespace AccidentalGlyphs
{
LetterMetrics measure (juce::Typeface& typeface)
{
    float lAdvance = 0.0f, hAdvance = 0.0f;
    const auto l = outlineBounds (typeface, 'l', lAdvance);
    const auto h = outlineBounds (typeface, 'H', hAdvance);

    LetterMetrics m;
    m.stem = l.getWidth();
    m.capHeight = -h.getY();
    m.ascender = -l.getY();
    m.sideBearing = l.getX();
    return m;
}

Glyph flat (const LetterMetrics& m)
{
    const auto s = m.stem;
    const auto c = m.capHeight;
    const auto left = m.sideBearing;
    const auto middle = left + s / 2.0f;
    const auto right = left + s;        // right edge of the stem
    const auto reach = 0.42f * c;       // the bowl's reach beyond the stem
    const auto outer = right + reach;
    const auto inner = outer - 1.1f * s; // a curved wall looks thinner than a straight one
    const auto top = -0.58f * c;        // where the bowl leaves the stem
    const auto hairline = 0.78f * s;    // the bowl's top, thinner like Inter's own joins
    const auto foot = -0.9f * s;        // lowest point of the counter on the stem

    Glyph glyph;
    auto& p = glyph.outline;
    p.addRectangle (left, -m.ascender, s, m.ascender);

    // The bowl, clockwise like the stem, starting inside it so that they join.
    p.startNewSubPath (middle, top);
    p.cubicTo (right + 0.25f * reach, top - 0.10f * c, outer, top - 0.08f * c, outer, top + 0.15f * c);
    p.cubicTo (outer, top + 0.36f * c, right + 0.45f * reach, -0.06f * c, middle, 0.0f);
    p.closeSubPath();

    // Its counter, anticlockwise, so that it stays open.
    const auto counterTop = top - 0.03f * c + hairline;
    p.startNewSubPath (right, counterTop);
    p.lineTo (right, foot);
    p.cubicTo (right + 0.55f * (inner - right), foot - 0.02f * c, inner, top + 0.34f * c, inner, top + 0.16f * c);
    p.cubicTo (inner, top + 0.02f * c + hairline, right + 0.5f * (inner - right), counterTop - 0.01f * c, right, counterTop);
    p.closeSubPath();

    glyph.advance = outer + left;
    return glyph;
}

Glyph sharp (const LetterMetrics& m)
{
    const auto s = m.stem;
    const auto c = m.capHeight;
    const auto left = m.sideBearing;
    const auto width = 0.70f * c;
    const auto right = left + width;
    const auto rise = 0.12f * c;        // how much the bars climb from left to right
    const auto bar = 0.96f * s;         // upright thickness; slanted, they look as heavy as the stems
    const auto inset = 0.15f * width;   // how far the bars run past the stems

    Glyph glyph;
    auto& p = glyph.outline;
    const auto leftStem = left + inset;
    const auto rightStem = right - inset - s;
    const auto stemRise = rise * (rightStem - leftStem) / width;
    p.addRectangle (leftStem, -1.0f * c + stemRise / 2.0f, s, 1.08f * c);
    p.addRectangle (rightStem, -1.0f * c - stemRise / 2.0f, s, 1.08f * c);

    for (const auto centre : { -0.32f * c, -0.68f * c })
        addBar (p, left, centre + rise / 2.0f, right, centre - rise / 2.0f, bar);

    glyph.advance = right + left;
    return glyph;
}
} // namespace AccidentalGlyphs

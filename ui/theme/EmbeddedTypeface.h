#pragma once

#include "ui/theme/AccidentalGlyphs.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Inter, built into the binary, in the weights the editor uses, so that text
    draws and measures the same on every system. Inter has no musical flat or
    sharp, so ♭ and ♯ are drawn here to match each weight; every other glyph,
    with its metrics and whatever kerning the platform applies, is Inter's own.

    The faces are made once, on first use, from any thread; characters Inter
    lacks fall back to the system's fallback font, as JUCE does for any face. */
class EmbeddedTypeface : public juce::Typeface
{
public:
    static constexpr const char* familyName = "Inter";

    /** The face closest to a style name: Semi Bold for semibold and anything
        heavier ("Bold", "Black"), Regular for the rest, italics included. */
    static juce::Typeface::Ptr forStyle (const juce::String& style);

    /** Whether a typeface is one of these faces. */
    static bool isEmbedded (const juce::Typeface* typeface);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override;

private:
    EmbeddedTypeface (const juce::String& styleName, const void* fontData, size_t fontDataSize);

    struct DrawnGlyph
    {
        juce::juce_wchar character;
        AccidentalGlyphs::Glyph glyph;
    };

    /** Index into drawn of a character drawn here, or -1. */
    int drawnIndexOf (juce::juce_wchar character) const;
    /** Index into drawn of a glyph number given out for it, or -1. */
    int drawnIndexOfGlyph (int glyphNumber) const;

    /** Calls onRun for each stretch of text that Inter draws and onDrawn for
        each character drawn here, in order. */
    template <typename RunFn, typename DrawnFn>
    void split (const juce::String& text, RunFn&& onRun, DrawnFn&& onDrawn) const;

    juce::Typeface::Ptr inter;
    std::array<DrawnGlyph, 2> drawn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedTypeface)
};

#pragma once

#include <juce_graphics/juce_graphics.h>

/** The musical flat and sharp signs, drawn to sit beside the letters of one
    weight of a typeface that lacks them: the same stroke weight as its "l",
    cap height tall, with its side bearings. Units are those of a typeface,
    a font height of 1 with the baseline at y = 0 and y growing downwards. */
namespace AccidentalGlyphs
{
/** What the signs are measured from. */
struct LetterMetrics
{
    float stem = 0.0f;        // width of the stroke of "l"
    float capHeight = 0.0f;   // top of "H" above the baseline
    float ascender = 0.0f;    // top of "l" above the baseline
    float sideBearing = 0.0f; // space left of the stroke of "l"
};

struct Glyph
{
    juce::Path outline;
    float advance = 0.0f;
};

/** The letter metrics of a typeface, read from its own "l" and "H". */
LetterMetrics measure (juce::Typeface& typeface);

/** ♭: a stem as tall as "l" with a pointed bowl at its foot. */
Glyph flat (const LetterMetrics& m);

/** ♯: two upright stems crossed by two rising bars. */
Glyph sharp (const LetterMetrics& m);
} // namespace AccidentalGlyphs

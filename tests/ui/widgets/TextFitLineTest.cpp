/*
 * Checks TextFit on one sample text. Nearly all widths derive from the text's natural width,
 * measured at run time, so the cases do not hang on one typeface's metrics. The first test follows
 * fitted through its stages and past the last one; the second covers elidedInTheMiddle, which
 * shortens the text for an unchanged font.
 */
#include "ui/theme/Theme.h"
#include "ui/widgets/TextFit.h"

#include <gtest/gtest.h>

// A line of text (the library's count line) fitted to widths from roomy to
// far too narrow: smaller, then tighter, then squeezed, and last with its
// middle taken out, never its start or its end.
namespace
{
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// A hex escape runs on through every hex digit after it, so a title starting with A to F right
// after \x9c would be swallowed by the escape.
const auto line = utf8 ("My progressions \xc2\xb7 \xe2\x80\x9cStarlight\xe2\x80\x9d \xc2\xb7 0");
constexpr float lowestHeight = 9.5f, lowestKerning = -0.04f, lowestScale = 0.6f;

juce::Font countFont()
{
    // Starts above both floors (12 over 9.5, 0.02 over -0.04), so size and spacing each have room
    // to give.
    return Theme::uiFont (12.0f, "Regular", 0.02f);
}
} // namespace

TEST (TextFitLine, ShrinksThenTightensThenSqueezesAsFarAsNeeded)
{
    const auto font = countFont();
    const auto natural = font.getStringWidthFloat (line);
    struct Case
    {
        const char* what;
        float width;
        bool smaller, tighter, squeezed;
    };
    // If width goes with height, 0.9 needs a size of 10.8, still above 9.5. The lowest size
    // reaches about 0.79 of the natural width, so 4 pixels less needs tighter spacing too.
    const Case cases[] {
        { "room to spare", natural + 2.0f, false, false, false },
        { "a little short: a smaller size", natural * 0.9f, true, false, false },
        { "shorter than the lowest size allows: less spacing", natural * 9.5f / 12.0f - 4.0f, true, true, false },
        { "far too short: squeezed", natural * 0.6f, true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto fitted = TextFit::fitted (font, line, c.width, lowestHeight, lowestKerning, lowestScale);
        EXPECT_TRUE (TextFit::fits (fitted, line, c.width));
        EXPECT_EQ (fitted.getHeight() < font.getHeight(), c.smaller);
        EXPECT_GE (fitted.getHeight(), lowestHeight - 1.0e-4f);
        EXPECT_EQ (fitted.getExtraKerningFactor() < font.getExtraKerningFactor(), c.tighter);
        EXPECT_GE (fitted.getExtraKerningFactor(), lowestKerning - 1.0e-4f);
        EXPECT_EQ (fitted.getHorizontalScale() < 1.0f, c.squeezed);
    }

    // Narrower than the squeeze allows: the squeezed font, still too wide.
    const auto limit = TextFit::fitted (font, line, natural * 0.3f, lowestHeight, lowestKerning, lowestScale);
    // Size and squeeze together reach about 0.79 * 0.6 = 0.475 of the natural width, and tighter
    // spacing cannot bring that down to 0.3.
    EXPECT_FLOAT_EQ (limit.getHorizontalScale(), lowestScale);
    EXPECT_FALSE (TextFit::fits (limit, line, natural * 0.3f));
}

TEST (TextFitLine, ElidingTakesOutTheMiddleAndKeepsBothEnds)
{
    const auto font = countFont();
    const auto natural = font.getStringWidthFloat (line);
    EXPECT_EQ (TextFit::elidedInTheMiddle (font, line, natural + 1.0f), line);

    for (const auto share : { 0.8f, 0.5f, 0.3f })
    {
        SCOPED_TRACE (share);
        const auto width = natural * share;
        const auto elided = TextFit::elidedInTheMiddle (font, line, width);
        EXPECT_TRUE (TextFit::fits (font, elided, width)) << elided;
        EXPECT_TRUE (elided.contains (utf8 ("\xe2\x80\xa6"))) << elided;
        EXPECT_TRUE (elided.startsWith ("My")) << elided;
        EXPECT_TRUE (elided.endsWith ("0")) << "the count stays: " << elided;
    }
    // One pixel has no room even for the ellipsis, which still comes back instead of an empty
    // string.
    EXPECT_EQ (TextFit::elidedInTheMiddle (font, line, 1.0f), utf8 ("\xe2\x80\xa6"));
}

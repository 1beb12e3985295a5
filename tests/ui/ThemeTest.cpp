#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

namespace
{
juce::String utf8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

struct PrettyCase
{
    const char* in;
    const char* out;
};

juce::Image blackImage (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics (image).fillAll (juce::Colours::black);
    return image;
}
} // namespace

TEST (ThemePretty, PrettifiesAccidentalsOnlyWhereTheyAreAccidentals)
{
    const PrettyCase cases[] {
        { "", "" },
        { "Eb", "E♭" },
        { "Bb", "B♭" },
        { "bIII", "♭III" },
        { "bVII", "♭VII" },
        { "bvi", "♭vi" },
        { "C#", "C♯" },
        { "F#m7", "F♯m7" },
        { "#", "♯" },
        { "b", "b" },
        { "sus4", "sus4" },
        { "sub", "sub" },
        { "7b9", "7b9" },
        { "Abmaj7/Eb", "A♭maj7/E♭" },
        { "iv/bVI", "iv/♭VI" },
        { "Hb", "Hb" },           // H is not a note name here
        { "bb", "bb" },           // a lone b after b is a letter
        { "C7#9b13", "C7♯9b13" }, // b after a digit stays
        { "♭III", "♭III" },       // already pretty text passes through
    };
    for (const auto& c : cases)
        EXPECT_EQ (Theme::pretty (utf8 (c.in)), utf8 (c.out)) << c.in;
}

TEST (ThemeFonts, FamilyIsAnInstalledFaceAndStylesResolveToInstalledFaces)
{
    const auto family = Theme::uiFamily();
    ASSERT_TRUE (family.isNotEmpty());
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (family)) << family;
    EXPECT_EQ (Theme::uiFamily(), family); // cached

    const auto styles = juce::Font::findAllTypefaceStyles (family);
    for (const auto* style : { "Semibold", "Regular" })
    {
        const auto resolved = Theme::uiStyle (style);
        EXPECT_TRUE (styles.contains (resolved)) << style << " -> " << resolved;
        EXPECT_FALSE (resolved.containsIgnoreCase ("italic") || resolved.containsIgnoreCase ("oblique")) << resolved;
    }
    // A semibold wish never lands on a lighter face than a regular one.
    EXPECT_NE (Theme::uiStyle ("Semibold"), Theme::uiStyle ("Regular"));
    EXPECT_FALSE (Theme::uiStyle ("Semibold").containsIgnoreCase ("light"));

    const auto font = Theme::uiFont (10.5f, "Semibold", 0.14f);
    EXPECT_EQ (font.getTypefaceName(), family);
    EXPECT_EQ (font.getTypefaceStyle(), Theme::uiStyle ("Semibold"));
    EXPECT_FLOAT_EQ (font.getHeight(), 10.5f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.14f);
    EXPECT_EQ (font.getTypefacePtr()->getName(), family);
}

TEST (ThemeFonts, TheUiFaceHasTheGlyphsTheEditorShows)
{
    // JUCE draws nothing for a character the face lacks, so the musical signs
    // must come from the UI face itself.
    for (const auto* style : { "Semibold", "Regular" })
    {
        const auto font = Theme::uiFont (13.0f, style, 0.0f);
        for (const auto* text : { "♭", "♯", "VANTOR CHORDS", "Select the track in Logic to hear previews" })
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, utf8 (text), 0.0f, 0.0f);
            EXPECT_GT (glyphs.getBoundingBox (0, -1, true).getWidth(), 4.0f) << style << " " << text;
        }
    }
}

TEST (ThemePanel, DrawsTheFrameAndTheTitleInsideIt)
{
    auto withTitle = blackImage (120, 60);
    auto withoutTitle = blackImage (120, 60);
    {
        juce::Graphics g (withTitle);
        Theme::drawPanel (g, { 0.0f, 0.0f, 120.0f, 60.0f }, "VOICING");
    }
    {
        juce::Graphics g (withoutTitle);
        Theme::drawPanel (g, { 0.0f, 0.0f, 120.0f, 60.0f }, "");
    }
    EXPECT_EQ (withoutTitle.getPixelAt (60, 30), Theme::surface);
    EXPECT_EQ (withoutTitle.getPixelAt (60, 0), Theme::line);
    EXPECT_EQ (withoutTitle.getPixelAt (0, 0), juce::Colours::black); // rounded corner

    // The title row differs only where the title's glyphs are.
    auto titlePixels = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (withTitle.getPixelAt (x, y) != withoutTitle.getPixelAt (x, y))
            {
                ++titlePixels;
                EXPECT_TRUE (x >= 16 && x < 104 && y < 37) << x << "," << y;
            }
    EXPECT_GT (titlePixels, 20);

    // A panel too narrow for a title shows none and paints nothing outside itself.
    auto narrow = blackImage (30, 60);
    {
        juce::Graphics g (narrow);
        Theme::drawPanel (g, { 10.0f, 0.0f, 10.0f, 60.0f }, "VOICING");
    }
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 30; ++x)
        {
            if (x < 10 || x >= 20)
            {
                EXPECT_EQ (narrow.getPixelAt (x, y), juce::Colours::black) << x << "," << y;
            }
        }
    EXPECT_EQ (narrow.getPixelAt (15, 30), Theme::surface);
}

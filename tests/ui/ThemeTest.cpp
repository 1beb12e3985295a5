#include "ui/theme/EmbeddedTypeface.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

#include <vector>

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

// Outline of the first glyph of a string in a typeface, font height 1.
juce::Path outlineOf (juce::Typeface& typeface, const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (text, glyphs, offsets);
    juce::Path outline;
    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs[0], outline);
    return outline;
}

// Widths of the filled runs along one row of a glyph drawn 400 px high, in
// units of the font height; the row at a fraction of the cap height.
std::vector<float> runsAcross (juce::Typeface& typeface, const juce::String& character, float fractionOfCapHeight)
{
    constexpr float height = 400.0f;
    const auto capHeight = -outlineOf (typeface, "H").getBounds().getY();
    const auto y = juce::roundToInt (height * (1.0f - fractionOfCapHeight * capHeight));

    juce::Image image (juce::Image::SingleChannel, juce::roundToInt (height), juce::roundToInt (1.2f * height), true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (outlineOf (typeface, character), juce::AffineTransform::scale (height).translated (0.0f, height));
    }
    std::vector<float> runs;
    auto coverage = 0.0f;
    for (int x = 0; x <= image.getWidth(); ++x)
    {
        const auto a = x < image.getWidth() ? image.getPixelAt (x, y).getFloatAlpha() : 0.0f;
        if (a > 0.0f)
            coverage += a;
        else if (coverage > 0.0f)
        {
            runs.push_back (coverage / height);
            coverage = 0.0f;
        }
    }
    return runs;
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

TEST (ThemeFonts, EveryStyleResolvesToTheEmbeddedInter)
{
    struct StyleCase
    {
        const char* asked;
        const char* embedded;
    };
    const StyleCase cases[] {
        { "Regular", "Regular" },     { "Semibold", "Semi Bold" }, { "Semi Bold", "Semi Bold" },
        { "Bold", "Semi Bold" },      { "Black", "Semi Bold" },    { "Medium", "Regular" },
        { "Italic", "Regular" },      { "Light", "Regular" },      { "<Regular>", "Regular" },
    };
    EXPECT_EQ (Theme::uiFamily(), "Inter");
    for (const auto& c : cases)
    {
        const auto font = Theme::uiFont (10.5f, c.asked, 0.14f);
        const auto typeface = font.getTypefacePtr();
        EXPECT_TRUE (EmbeddedTypeface::isEmbedded (typeface.get())) << c.asked;
        EXPECT_EQ (typeface->getName(), "Inter") << c.asked;
        EXPECT_EQ (typeface->getStyle(), c.embedded) << c.asked;
        EXPECT_EQ (typeface, EmbeddedTypeface::forStyle (c.asked)) << c.asked; // made once
        EXPECT_EQ (Theme::uiStyle (c.asked), c.embedded) << c.asked;
        EXPECT_EQ (font.getTypefaceName(), "Inter");
        EXPECT_FLOAT_EQ (font.getHeight(), 10.5f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.14f);
    }
    // The typeface stays with the font through the changes the views make to it.
    const auto resized = Theme::uiFont (13.5f, "Semibold", 0.0f).withHeight (9.0f).withHorizontalScale (0.8f);
    EXPECT_EQ (resized.getTypefacePtr(), EmbeddedTypeface::forStyle ("Semibold"));
}

TEST (ThemeFonts, EveryStyleTheEditorAsksForIsEmbeddedAsItself)
{
    // Reads every Theme::uiFont call in ui/: a style that is not embedded would
    // quietly draw in the nearest embedded weight instead.
    const auto squash = [] (const juce::String& s) { return s.removeCharacters (" ").toLowerCase(); };
    const juce::File ui (juce::String (VANTOR_SOURCE_DIR) + "/ui");
    auto calls = 0;
    for (const auto& file : ui.findChildFiles (juce::File::findFiles, true, "*.cpp;*.h"))
    {
        auto text = file.loadFileAsString();
        for (auto at = text.indexOf ("uiFont ("); at >= 0; at = text.indexOf (at + 1, "uiFont ("))
        {
            const auto args = text.substring (at, text.indexOfChar (at, ')'));
            if (! args.containsChar ('"'))
                continue; // the declaration and definition
            const auto style = args.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
            EXPECT_EQ (squash (Theme::uiStyle (style)), squash (style)) << file.getFileName() << ": " << args;
            ++calls;
        }
    }
    EXPECT_GT (calls, 10);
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

TEST (ThemeFonts, TheSignsHaveOutlinesInEveryWeight)
{
    // ° and ø are Inter's own; ♭ and ♯ are drawn for it.
    for (const auto* style : { "Regular", "Semibold" })
    {
        auto typeface = EmbeddedTypeface::forStyle (style);
        for (const auto* sign : { "♭", "♯", "°", "ø" })
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            typeface->getGlyphPositions (utf8 (sign), glyphs, offsets);
            ASSERT_EQ (glyphs.size(), 1) << style << " " << sign;
            juce::Path outline;
            EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline)) << style << " " << sign;
            EXPECT_GT (outline.getBounds().getHeight(), 0.1f) << style << " " << sign;
            EXPECT_GT (offsets[1], outline.getBounds().getRight()) << style << " " << sign; // room on the right
        }
    }
}

TEST (ThemeFonts, FlatAndSharpStemsAreAsHeavyAsTheLetterL)
{
    for (const auto* style : { "Regular", "Semibold" })
    {
        auto& typeface = *EmbeddedTypeface::forStyle (style);
        const auto l = runsAcross (typeface, "l", 0.5f);
        ASSERT_EQ (l.size(), 1u) << style;
        const auto stem = l[0];

        const auto flat = runsAcross (typeface, utf8 ("♭"), 0.85f); // above the bowl
        ASSERT_EQ (flat.size(), 1u) << style;
        EXPECT_NEAR (flat[0], stem, 0.06f * stem) << style;

        const auto sharp = runsAcross (typeface, utf8 ("♯"), 0.5f); // between the bars
        ASSERT_EQ (sharp.size(), 2u) << style;
        for (const auto run : sharp)
            EXPECT_NEAR (run, stem, 0.06f * stem) << style;
    }
    // The semibold signs are heavier than the regular ones, as the letters are.
    EXPECT_GT (runsAcross (*EmbeddedTypeface::forStyle ("Semibold"), utf8 ("♭"), 0.85f)[0],
               1.15f * runsAcross (*EmbeddedTypeface::forStyle ("Regular"), utf8 ("♭"), 0.85f)[0]);
}

TEST (ThemeFonts, AChordNameMeasuresTheSameOnEveryMachine)
{
    // Golden widths at a height of 100: they depend on nothing installed.
    struct WidthCase
    {
        const char* style;
        const char* text;
        float width;
    };
    const WidthCase cases[] {
        { "Regular", "B♭maj7", 283.81f },
        { "Semibold", "B♭maj7", 292.79f },
        { "Semibold", "F♯m7", 224.05f },
        { "Regular", "Cø7 A♯°", 327.98f },
    };
    for (const auto& c : cases)
    {
        const auto font = Theme::uiFont (100.0f, c.style, 0.0f);
        const auto width = font.getStringWidthFloat (utf8 (c.text));
        EXPECT_NEAR (width, c.width, 0.01f) << c.style << " " << c.text;
        EXPECT_FLOAT_EQ (Theme::uiFont (100.0f, c.style, 0.0f).getStringWidthFloat (utf8 (c.text)), width); // every run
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

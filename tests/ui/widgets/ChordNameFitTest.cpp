#include "ui/theme/Theme.h"
#include "ui/widgets/ChordNameFit.h"
#include "ui/widgets/TextFit.h"

#include <gtest/gtest.h>

#include <vector>

// Chord names fitted into boxes of every width: each result is the whole
// name or its whole short form, never a part of one.
namespace
{
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

const juce::String separator = utf8 (" \xe2\x80\x93 ");
const juce::String ellipsis = utf8 (" \xe2\x80\xa6");

juce::Font cardFont()
{
    return Theme::uiFont (13.5f, "Semibold", 0.0f);
}

float widthOf (const juce::String& text, float height, float kerning = 0.0f)
{
    return cardFont().withHeight (height).withExtraKerningFactor (kerning).getStringWidthFloat (text);
}

enum class Step
{
    asIs,        // the name in the card's font
    smaller,     // the name between the lowest height and the font's
    tighter,     // the name at the lowest height with less spacing
    shortName,   // the short name, not squeezed
    squeezed,    // the short name at the lowest height and tightest spacing, narrowed
    impossible   // as squeezed, at the narrowest, and still too wide
};

const char* label (Step step)
{
    switch (step)
    {
        case Step::asIs:       return "as is";
        case Step::smaller:    return "smaller";
        case Step::tighter:    return "tighter";
        case Step::shortName:  return "short name";
        case Step::squeezed:   return "squeezed";
        case Step::impossible: return "impossible";
    }
    return "";
}

// A box width that calls for the step with this name.
float widthFor (Step step, const juce::String& name, const juce::String& brief)
{
    const auto lowest = ChordNameFit::minimumHeight;
    const auto base = cardFont().getHeight();
    const auto shortAtTightest = widthOf (brief, lowest, ChordNameFit::tightestKerning);
    switch (step)
    {
        case Step::asIs:       return widthOf (name, base) + 1.0f;
        case Step::smaller:    return widthOf (name, base) * 0.85f;
        case Step::tighter:    return widthOf (name, lowest) - 1.0f;
        case Step::shortName:  return shortAtTightest + 0.5f;
        case Step::squeezed:   return shortAtTightest * 0.8f;
        case Step::impossible: return shortAtTightest * 0.5f;
    }
    return 0.0f;
}
} // namespace

TEST (ChordNameFit, NamesAreWholeOrShortAtEveryWidth)
{
    struct Name
    {
        const char* full;
        const char* brief;
    };
    const Name names[] {
        { "B\xe2\x99\xadmaj7", "B\xe2\x99\xad\xce\x94" "7" },
        { "Am(maj7)", "Am\xce\x94" "7" },
        { "C\xe2\x99\xafm(maj7)/G\xe2\x99\xaf", "C\xe2\x99\xafm\xce\x94" "7/G\xe2\x99\xaf" },
        { "Fadd9/A", "F(9)/A" },
        { "E\xe2\x99\xad" "7sus4", "E\xe2\x99\xad" "7sus" },
        { "Gmaj13/B", "G\xce\x94" "13/B" },
    };
    const auto base = cardFont();
    const auto lowest = ChordNameFit::minimumHeight;

    for (const auto& n : names)
    {
        const auto name = utf8 (n.full);
        const auto brief = utf8 (n.brief);
        EXPECT_EQ (ChordNameFit::shortName (name), brief);
        ASSERT_LT (widthOf (brief, lowest, ChordNameFit::tightestKerning),
                   widthOf (name, lowest, ChordNameFit::tightestKerning) - 1.0f)
            << "the short form is the narrower one";

        for (const auto step : { Step::asIs, Step::smaller, Step::tighter, Step::shortName, Step::squeezed, Step::impossible })
        {
            const auto width = widthFor (step, name, brief);
            SCOPED_TRACE (name + " in " + juce::String (width, 1) + " px: " + label (step));
            const auto fit = ChordNameFit::fitName (name, base, width);
            const auto& font = fit.font;

            // Whatever the width, a whole form at a legible size, and the
            // flag tells the truth about the width.
            EXPECT_TRUE (fit.text == name || fit.text == brief) << fit.text;
            EXPECT_GE (font.getHeight(), lowest - 1.0e-4f);
            EXPECT_GE (font.getExtraKerningFactor(), ChordNameFit::tightestKerning - 1.0e-4f);
            EXPECT_GE (font.getHorizontalScale(), ChordNameFit::narrowestScale - 1.0e-4f);
            EXPECT_EQ (fit.fits, TextFit::fits (font, fit.text, width));

            switch (step)
            {
                case Step::asIs:
                    EXPECT_EQ (fit.text, name);
                    EXPECT_EQ (font, base);
                    break;
                case Step::smaller:
                    EXPECT_EQ (fit.text, name);
                    EXPECT_GT (font.getHeight(), lowest);
                    EXPECT_LT (font.getHeight(), base.getHeight());
                    EXPECT_EQ (font.getExtraKerningFactor(), 0.0f);
                    EXPECT_TRUE (fit.fits);
                    break;
                case Step::tighter:
                    EXPECT_EQ (fit.text, name);
                    EXPECT_FLOAT_EQ (font.getHeight(), lowest);
                    EXPECT_LT (font.getExtraKerningFactor(), 0.0f);
                    EXPECT_EQ (font.getHorizontalScale(), 1.0f);
                    EXPECT_TRUE (fit.fits);
                    break;
                case Step::shortName:
                    EXPECT_EQ (fit.text, brief);
                    EXPECT_EQ (font.getHorizontalScale(), 1.0f);
                    EXPECT_TRUE (fit.fits);
                    break;
                case Step::squeezed:
                    EXPECT_EQ (fit.text, brief);
                    EXPECT_FLOAT_EQ (font.getHeight(), lowest);
                    EXPECT_LT (font.getHorizontalScale(), 1.0f);
                    EXPECT_TRUE (fit.fits);
                    break;
                case Step::impossible:
                    EXPECT_EQ (fit.text, brief);
                    EXPECT_FLOAT_EQ (font.getHorizontalScale(), ChordNameFit::narrowestScale);
                    EXPECT_FALSE (fit.fits);
                    break;
            }
        }
    }
}

TEST (ChordNameFit, ANameWithoutAShortFormStaysWhole)
{
    const auto name = utf8 ("C\xe2\x99\xafm7");
    for (const auto width : { 100.0f, 20.0f, 5.0f, 0.0f })
    {
        const auto fit = ChordNameFit::fitName (name, cardFont(), width);
        EXPECT_EQ (fit.text, name) << width;
    }

    // A font already below the lowest height is never made larger.
    const auto small = cardFont().withHeight (8.0f);
    EXPECT_FLOAT_EQ (ChordNameFit::fitName (name, small, 5.0f).font.getHeight(), 8.0f);
}

TEST (ChordNameFit, LinesShortenEveryNameThenEndAfterAWholeChord)
{
    juce::StringArray fullNames, shortNames;
    for (const auto* name : { "C\xe2\x99\xafm7", "Emaj7", "B7", "Amaj7" })
        fullNames.add (utf8 (name));
    for (const auto* name : { "C\xe2\x99\xafm7", "E\xce\x94" "7", "B7", "A\xce\x94" "7" })
        shortNames.add (utf8 (name));
    const auto line = fullNames.joinIntoString (separator);
    const auto shortLine = shortNames.joinIntoString (separator);
    const auto lowest = ChordNameFit::minimumHeight;
    const auto atTightest = [lowest] (const juce::String& text)
    {
        return widthOf (text, lowest, ChordNameFit::tightestKerning);
    };
    const auto shortAtTightest = atTightest (shortLine);
    const auto threeChords = atTightest (shortNames.joinIntoString (separator, 0, 3) + ellipsis);
    ASSERT_LT (threeChords + 0.5f, shortAtTightest);

    struct Case
    {
        const char* what;
        float width;
        int chords;      // whole chords shown
        bool shortened;  // in their short forms
        bool fits;
    };
    const Case cases[] {
        { "as is", widthOf (line, 13.5f) + 1.0f, 4, false, true },
        { "smaller", widthOf (line, 13.5f) * 0.9f, 4, false, true },
        { "short names", shortAtTightest + 0.5f, 4, true, true },
        { "three chords", threeChords + 0.5f, 3, true, true },
        { "one chord", atTightest (shortNames[0] + ellipsis) + 0.5f, 1, true, true },
        { "impossible", 3.0f, 1, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto fit = ChordNameFit::fitLine (line, separator, cardFont(), c.width);
        EXPECT_EQ (fit.fits, c.fits);
        EXPECT_EQ (fit.fits, TextFit::fits (fit.font, fit.text, c.width));
        EXPECT_GE (fit.font.getHeight(), lowest - 1.0e-4f);

        // Only whole chords in order, with " …" when some are left out.
        auto text = fit.text;
        const auto cut = c.chords < fullNames.size();
        EXPECT_EQ (text.endsWith (ellipsis), cut) << fit.text;
        if (cut)
            text = text.dropLastCharacters (ellipsis.length());
        const auto& names = c.shortened ? shortNames : fullNames;
        EXPECT_EQ (text, names.joinIntoString (separator, 0, c.chords)) << fit.text;
    }

    // A single name is fitted as a name, never cut off with an ellipsis.
    const auto one = ChordNameFit::fitLine (utf8 ("B\xe2\x99\xadmaj7"), separator, cardFont(), 3.0f);
    EXPECT_EQ (one.text, utf8 ("B\xe2\x99\xad\xce\x94" "7"));
}

TEST (TextFit, TightensAndSqueezesOnlyAsFarAsAllowed)
{
    const auto font = Theme::uiFont (10.5f, "Semibold", 0.14f);
    const juce::String caption ("COMPLEXITY");
    const auto natural = font.getStringWidthFloat (caption);

    // Room to spare: nothing changes.
    EXPECT_EQ (TextFit::tightened (font, caption, natural + 1.0f, 0.0f), font);
    EXPECT_EQ (TextFit::squeezed (font, caption, natural + 1.0f, 0.0f), font);
    EXPECT_EQ (TextFit::tightened (font, caption, 0.0f, 0.0f), font);

    // A little short: less spacing is enough, and it fits exactly.
    const auto tight = TextFit::tightened (font, caption, natural - 4.0f, 0.0f);
    EXPECT_LT (tight.getExtraKerningFactor(), 0.14f);
    EXPECT_GT (tight.getExtraKerningFactor(), 0.0f);
    EXPECT_NEAR (tight.getStringWidthFloat (caption), natural - 4.0f, 0.01f);

    // Far too short: the spacing stops at its limit, the squeeze at its own.
    const auto limited = TextFit::tightened (font, caption, natural / 2.0f, 0.0f);
    EXPECT_EQ (limited.getExtraKerningFactor(), 0.0f);
    EXPECT_EQ (TextFit::squeezed (limited, caption, natural / 4.0f, 0.6f).getHorizontalScale(), 0.6f);
    const auto squeezed = TextFit::squeezed (limited, caption, natural / 2.0f, 0.0f);
    EXPECT_NEAR (squeezed.getStringWidthFloat (caption), natural / 2.0f, 0.01f);

    // Spacing that is already tighter than the limit is never widened.
    const auto negative = font.withExtraKerningFactor (-0.1f);
    EXPECT_EQ (TextFit::tightened (negative, caption, 1.0f, 0.0f).getExtraKerningFactor(), -0.1f);
}

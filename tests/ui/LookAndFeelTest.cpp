/*
 * Renders small widgets into off-screen images with the look-and-feel applied and compares chosen
 * pixels with colours worked out from the theme, and also checks the fonts and label layout that
 * come back. The drawing tests write the hover, on, down, position, glow and enabled values
 * straight into a component's properties, so a picture depends on fixed numbers and not on a
 * running animation. The images start opaque black, which lets a helper predict any translucent
 * colour by plain scaling. The last tests install the look-and-feel as JUCE's global default, so
 * they must leave that default cleared for whatever runs after them.
 */
#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/EmbeddedTypeface.h"
#include "ui/theme/LnfProps.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/AnimatedComboBox.h"
#include "ui/widgets/AnimatedTextButton.h"
#include "ui/widgets/GlowSlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Renders a component with the look-and-feel onto opaque black.
juce::Image renderOnBlack (juce::Component& c)
{
    // The image takes the component's current size, so callers set the bounds before rendering.
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    c.paintEntireComponent (g, false);
    return image;
}

// What a colour at an opacity looks like over black.
juce::Colour overBlack (juce::Colour c, float alpha)
{
    // Black adds nothing to a blend, so scaling each channel by the opacity gives the blended
    // result: a channel of 200 at 0.4 becomes 80. The returned colour is opaque, like the pixels
    // read from a render.
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * alpha, c.getFloatGreen() * alpha, c.getFloatBlue() * alpha, 1.0f);
}

// The largest difference on a single channel, with alpha ignored. (10, 20, 30) against (12, 15,
// 30) gives 5, so a tolerance limits the worst channel and not the sum.
int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

// A macro, so that a failure is reported at the line of the check in the test. The arguments
// appear again in the failure message and are then evaluated a second time, so they should have no
// side effects.
#define EXPECT_COLOUR_NEAR(actual, expected, tolerance) \
    EXPECT_LE (distance ((actual), (expected)), (tolerance)) << (actual).toDisplayString (false) << " vs " << (expected).toDisplayString (false)

// The brightest and darkest pixels of an area, by perceived brightness.
juce::Colour extremePixel (const juce::Image& image, juce::Rectangle<int> area, bool brightest)
{
    // The search starts from the area's top-left pixel and replaces it on a strict improvement
    // only, so a tie keeps the first pixel in row order.
    auto best = image.getPixelAt (area.getX(), area.getY());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (brightest ? p.getPerceivedBrightness() > best.getPerceivedBrightness()
                          : p.getPerceivedBrightness() < best.getPerceivedBrightness())
                best = p;
        }
    return best;
}

// One button state and the colours expected from it. textIsDark says which end of the brightness
// range the glyphs lie at: dark text on the accent fill is found as the darkest pixel, light text
// as the brightest.
struct ButtonCase
{
    double hover, on, enabled;
    juce::Colour fill, outline, text;
    bool textIsDark;
};
} // namespace

class LookAndFeelTest : public ::testing::Test
{
protected:
    // googletest builds a new fixture for each test, so colours or settings changed in one test do
    // not reach the next. It also outlives the components, which are locals of the test bodies.
    ChordLookAndFeel lnf;
};

TEST_F (LookAndFeelTest, EnabledFactorAndFade)
{
    // The input is clamped to 0..1 and then mapped linearly onto 0.4..1: 0.5 gives 0.4 + 0.6 * 0.5
    // = 0.7, while -3 ends at 0.4 and 2 at 1.
    EXPECT_FLOAT_EQ (ChordLookAndFeel::enabledFactor (1.0), 1.0f);
    EXPECT_FLOAT_EQ (ChordLookAndFeel::enabledFactor (0.0), 0.4f);
    EXPECT_FLOAT_EQ (ChordLookAndFeel::enabledFactor (-3.0), 0.4f);
    EXPECT_FLOAT_EQ (ChordLookAndFeel::enabledFactor (2.0), 1.0f);
    EXPECT_FLOAT_EQ (ChordLookAndFeel::enabledFactor (0.5), 0.7f);
    // fade scales the alpha: 0.4 * 255 = 102.
    EXPECT_EQ (ChordLookAndFeel::fade (Theme::accent, 0.4f).getAlpha(), 102);
    EXPECT_EQ (ChordLookAndFeel::fade (Theme::accent, 1.0f).getAlpha(), 255);

    juce::Component c;
    // With nothing stored, hover reads as 0, while enabled follows the component's own enabled
    // state. A stored value wins over that state, which is how a half-way 0.5 can be read from a
    // disabled component.
    EXPECT_EQ (ChordLookAndFeel::property (c, LnfProps::hover), 0.0);
    EXPECT_EQ (ChordLookAndFeel::property (c, LnfProps::enabled), 1.0);
    c.setEnabled (false);
    EXPECT_EQ (ChordLookAndFeel::property (c, LnfProps::enabled), 0.0);
    c.getProperties().set (LnfProps::enabled, 0.5);
    EXPECT_EQ (ChordLookAndFeel::property (c, LnfProps::enabled), 0.5);
}

TEST_F (LookAndFeelTest, TextButtonPaintsFromItsProperties)
{
    const auto hoverOutline = Theme::line.interpolatedWith (Theme::dim, 0.45f);
    // The disabled row leaves its text colour empty because that case is checked by brightness
    // bounds instead.
    const ButtonCase cases[] {
        { 0, 0, 1, Theme::surface2, Theme::line, Theme::dim, false },
        { 1, 0, 1, Theme::surface2, hoverOutline, Theme::text, false },
        { 0, 1, 1, Theme::accent, Theme::accent, Theme::bg, true },
        { 0, 0, 0, overBlack (Theme::surface2, 0.4f), overBlack (Theme::line, 0.4f), juce::Colour(), false },
    };

    for (const auto& c : cases)
    {
        AnimatedTextButton button ("LIBRARY");
        button.setLookAndFeel (&lnf);
        button.setBounds (0, 0, 96, 30);
        button.getProperties().set (LnfProps::hover, c.hover);
        button.getProperties().set (LnfProps::on, c.on);
        button.getProperties().set (LnfProps::enabled, c.enabled);
        const auto image = renderOnBlack (button);
        SCOPED_TRACE (testing::Message() << "hover " << c.hover << " on " << c.on << " enabled " << c.enabled);

        // The sample points avoid the text: (6, 15) is fill left of the label, (0, 15) the middle
        // of the left edge and (48, 0) the middle of the top edge.
        EXPECT_COLOUR_NEAR (image.getPixelAt (6, 15), c.fill, 2);
        EXPECT_COLOUR_NEAR (image.getPixelAt (0, 15), c.outline, 3);
        EXPECT_COLOUR_NEAR (image.getPixelAt (48, 0), c.outline, c.enabled == 0 ? 5 : 3); // over the fill's soft edge

        // Kept well inside the outline, so the extreme pixel found here comes from the glyphs or
        // the fill and not from the border.
        const auto textArea = juce::Rectangle<int> (16, 8, 64, 14);
        if (c.enabled == 0)
        {
            // Disabled: still visible, at 40 % of the normal text over the 40 % fill.
            const auto brightest = extremePixel (image, textArea, true);
            EXPECT_GT (brightest.getPerceivedBrightness(), overBlack (Theme::surface2, 0.4f).getPerceivedBrightness() + 0.1f);
            EXPECT_LT (brightest.getPerceivedBrightness(), Theme::dim.getPerceivedBrightness() * 0.6f);
        }
        else
        {
            // Thin antialiased strokes may not cover a pixel completely, so the tolerance is wider
            // than for the flat areas.
            EXPECT_COLOUR_NEAR (extremePixel (image, textArea, ! c.textIsDark), c.text, 12);
        }
        button.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelTest, PressedButtonIsDarkerByTheDownProperty)
{
    AnimatedTextButton button ("PLAY");
    button.setLookAndFeel (&lnf);
    button.setBounds (0, 0, 96, 30);
    // On makes the fill the accent colour, so the expected value is the accent darkened by 0.12.
    // Enabled is not set and falls back to the component's state, which is enabled.
    button.getProperties().set (LnfProps::on, 1.0);
    button.getProperties().set (LnfProps::down, 1.0);
    const auto image = renderOnBlack (button);
    EXPECT_COLOUR_NEAR (image.getPixelAt (6, 15), Theme::accent.darker (0.12f), 1);
    button.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, ComboBoxDrawsFillOutlinePrefixAndPlacesItsText)
{
    struct Case
    {
        const char* prefix;
        double hover;
    };
    for (const auto c : { Case { "", 0.0 }, Case { "SCALE", 0.0 }, Case { "SCALE", 1.0 } })
    {
        SCOPED_TRACE (testing::Message() << "prefix '" << c.prefix << "' hover " << c.hover);
        juce::ComboBox plain;
        AnimatedComboBox prefixed (c.prefix);
        // The case without a prefix runs on a plain juce::ComboBox, so the look-and-feel must also
        // cope with a box that is not an AnimatedComboBox.
        auto& box = juce::String (c.prefix).isEmpty() ? plain : static_cast<juce::ComboBox&> (prefixed);
        box.setLookAndFeel (&lnf);
        box.addItem ("Minor", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        // Resizing a combo box makes it place its label through the look-and-feel, so the label
        // can be checked before anything is painted.
        box.setBounds (0, 0, 176, 30);
        box.getProperties().set (LnfProps::hover, c.hover);

        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        if (juce::String (c.prefix).isEmpty())
        {
            // 12 px are kept on the left and 24 px on the right for the arrow, which leaves 140 of
            // the 176.
            EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (12, 0, 176 - 12 - 24, 30));
        }
        else
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (Theme::uiFont (10.5f, "Semibold", 0.14f), c.prefix, 0.0f, 0.0f);
            // The text starts 20 px beyond the measured prefix width. A prefix 40 px wide would
            // put the label at 60 with a width of 176 - 60 - 24 = 92.
            const auto left = juce::roundToInt (glyphs.getBoundingBox (0, -1, true).getWidth()) + 20;
            // A prefix measured as empty would give just 20, and the bounds check below could then
            // pass without proving anything.
            EXPECT_GT (left, 40);
            EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (left, 0, 176 - left - 24, 30));
        }
        EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (0));
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft);
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 13.0f);

        const auto image = renderOnBlack (box);
        EXPECT_COLOUR_NEAR (image.getPixelAt (120, 3), Theme::surface2, 2);
        // Hover 0 leaves the plain line colour and hover 1 moves it 45 % towards dim, the same
        // outline as on a hovered button.
        EXPECT_COLOUR_NEAR (image.getPixelAt (90, 0), Theme::line.interpolatedWith (Theme::dim, 0.45f * (float) c.hover), 3);

        // The prefix is in dim, left of the text.
        if (juce::String (c.prefix).isNotEmpty())
        {
            EXPECT_COLOUR_NEAR (extremePixel (image, { 12, 8, 30, 14 }, true), Theme::dim, 12);
        }

        // The chevron brightens from dim towards the text colour on hover.
        const auto arrow = extremePixel (image, { 176 - 20, 10, 12, 10 }, true);
        const auto arrowColour = Theme::dim.interpolatedWith (Theme::text, (float) c.hover);
        // The first bound proves that a chevron was drawn over the fill. The other two keep its
        // peak between 70 % and 100 % of the expected colour, as antialiasing can dim a thin
        // stroke but not brighten it.
        EXPECT_GT (arrow.getPerceivedBrightness(), Theme::surface2.getPerceivedBrightness() + 0.2f);
        EXPECT_LE (arrow.getPerceivedBrightness(), arrowColour.getPerceivedBrightness() + 0.01f);
        EXPECT_GT (arrow.getPerceivedBrightness(), arrowColour.getPerceivedBrightness() * 0.7f);
        box.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelTest, RotarySliderDrawsTrackArcGlowAndFadesWhenDisabled)
{
    // 80 x 80: centre (40, 40), radius 32, so the top of the arc (half way
    // through the 270-degree sweep) is at (40, 8) and the stroke covers rows 7 and 8.
    struct Case
    {
        double pos, glow, enabled;
        juce::Colour top;   // pixel on the arc at twelve o'clock (the value arc lies over the track)
        bool halo;          // glow visible just outside the arc
    };
    // Twelve o'clock is position 0.5, so 0.4 leaves bare track there and 1.0 covers it. Without
    // glow the arc is accent at 0.82 over the track; full glow makes it solid accent. Disabling
    // multiplies the opacity by 0.4, so the arc is drawn at 0.82 * 0.4 = 0.328. The first row has
    // full glow at position 0 and must still show no halo.
    const Case cases[] {
        { 0.0, 1.0, 1.0, Theme::line, false },
        { 0.4, 0.0, 1.0, Theme::line, false },
        { 1.0, 0.0, 1.0, Theme::line.overlaidWith (Theme::accent.withAlpha (0.82f)), false },
        { 1.0, 1.0, 1.0, Theme::accent, true },
        { 0.4, 0.0, 0.0, overBlack (Theme::line, 0.4f), false },
        { 1.0, 0.0, 0.0, overBlack (Theme::line, 0.4f).overlaidWith (Theme::accent.withAlpha (0.82f * 0.4f)), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pos " << c.pos << " glow " << c.glow << " enabled " << c.enabled);
        GlowSlider slider;
        slider.setLookAndFeel (&lnf);
        slider.setBounds (0, 0, 80, 80);
        slider.getProperties().set (LnfProps::pos, c.pos);
        slider.getProperties().set (LnfProps::glow, c.glow);
        slider.getProperties().set (LnfProps::enabled, c.enabled);
        const auto image = renderOnBlack (slider);

        EXPECT_COLOUR_NEAR (image.getPixelAt (40, 7), c.top, 4);
        // Row 3 lies above the stroke, so only a glow can light it. Without one it must be exactly
        // black, which also shows that the slider paints no background there.
        const auto outside = image.getPixelAt (40, 3);
        if (c.halo)
        {
            EXPECT_GT (outside.getRed(), 8);
        }
        else
        {
            EXPECT_EQ (outside, juce::Colours::black);
        }

        // No accent anywhere without a value.
        if (c.pos == 0.0)
        {
            // A pixel counts as accent when its red exceeds its blue by more than 40, which the
            // track colour must not do.
            auto accentPixels = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 80; ++x)
                    if (image.getPixelAt (x, y).getRed() > image.getPixelAt (x, y).getBlue() + 40)
                        ++accentPixels;
            EXPECT_EQ (accentPixels, 0);
        }
        slider.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelTest, GlowIsThreeFaintStrokesOrNothing)
{
    juce::Path line;
    // A y of 20.5 is the centre of pixel row 20, so the strokes spread evenly above and below it.
    // Column 50 is far from both ends of the line, so the caps do not affect the samples.
    line.startNewSubPath (10.0f, 20.5f);
    line.lineTo (90.0f, 20.5f);

    const auto paint = [&line] (float intensity)
    {
        juce::Image image (juce::Image::ARGB, 100, 40, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        ChordLookAndFeel::drawGlow (g, line, Theme::accent, intensity, 2.0f);
        return image;
    };

    // An intensity this small must paint nothing at all, hence the exact comparison.
    const auto none = paint (0.001f);
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ (none.getPixelAt (50, y), juce::Colours::black);

    // Widths 16, 10 and 6 around the line's centre row (20.5): row 27 is
    // only under the outermost stroke, row 24 under two, row 21 under all three.
    const auto glow = paint (1.0f);
    // Blends the strokes one over another, as the drawing does, so opacities do not simply add up:
    // 0.035 and then 0.07 cover 1 - 0.965 * 0.93, about 0.103.
    const auto layered = [] (std::initializer_list<float> alphas)
    {
        auto colour = juce::Colours::black;
        for (auto a : alphas)
            colour = colour.overlaidWith (Theme::accent.withAlpha (a));
        return colour;
    };
    EXPECT_COLOUR_NEAR (glow.getPixelAt (50, 27), layered ({ 0.035f }), 2);
    EXPECT_COLOUR_NEAR (glow.getPixelAt (50, 24), layered ({ 0.035f, 0.07f }), 2);
    EXPECT_COLOUR_NEAR (glow.getPixelAt (50, 21), layered ({ 0.035f, 0.07f, 0.13f }), 2);
    // The widest stroke ends at 20.5 + 8 = 28.5, so row 30 stays untouched.
    EXPECT_EQ (glow.getPixelAt (50, 30), juce::Colours::black);
}

TEST_F (LookAndFeelTest, PopupMenuAndFonts)
{
    juce::Image image (juce::Image::ARGB, 40, 30, true);
    {
        // The inner scope destroys the Graphics before the pixels are read.
        juce::Graphics g (image);
        lnf.drawPopupMenuBackground (g, 40, 30);
    }
    EXPECT_EQ (image.getPixelAt (20, 15), Theme::surface);
    EXPECT_EQ (image.getPixelAt (0, 15), Theme::line);
    // The bottom-right corner pixel has the line colour too, so the frame is square and reaches
    // the last row and column.
    EXPECT_EQ (image.getPixelAt (39, 29), Theme::line);

    EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getHeight(), 13.0f);
    juce::TextButton button;
    // The button height of 200 must not enlarge the font, which stays at 10.5.
    const auto buttonFont = lnf.getTextButtonFont (button, 200);
    EXPECT_FLOAT_EQ (buttonFont.getHeight(), 10.5f);
    EXPECT_FLOAT_EQ (buttonFont.getExtraKerningFactor(), 0.14f);
    EXPECT_EQ (buttonFont.getTypefaceStyle(), Theme::uiStyle ("Semibold"));
    EXPECT_EQ (lnf.findColour (juce::PopupMenu::highlightedBackgroundColourId), Theme::line);
    EXPECT_EQ (lnf.findColour (juce::TextButton::textColourOnId), Theme::bg);
    EXPECT_EQ (lnf.findColour (juce::Slider::rotarySliderFillColourId), Theme::accent);
}

TEST_F (LookAndFeelTest, EveryFontResolvesToTheEmbeddedInter)
{
    struct FontCase
    {
        const char* what;
        juce::Font font;
        const char* style;
    };
    // Just two weights are expected back: bold requests become Semi Bold, while italics and other
    // families become Regular.
    const FontCase cases[] {
        { "default sans", juce::Font (13.0f), "Regular" },
        { "default bold (tooltips)", juce::Font (13.0f, juce::Font::bold), "Semi Bold" },
        { "popup section header", lnf.getPopupMenuFont().boldened(), "Semi Bold" },
        { "a system family", juce::Font ("DejaVu Sans", 13.0f, juce::Font::plain), "Regular" },
        { "monospaced", juce::Font (juce::Font::getDefaultMonospacedFontName(), 13.0f, juce::Font::plain), "Regular" },
        { "Inter by name", juce::Font ("Inter", "Semi Bold", 13.0f), "Semi Bold" },
        { "italic", juce::Font (13.0f, juce::Font::italic), "Regular" },
    };
    for (const auto& c : cases)
    {
        const auto typeface = lnf.getTypefaceForFont (c.font);
        // An assertion that stops the test, because the typeface is dereferenced below.
        ASSERT_NE (typeface, nullptr) << c.what;
        EXPECT_TRUE (EmbeddedTypeface::isEmbedded (typeface.get())) << c.what;
        EXPECT_EQ (typeface->getStyle(), c.style) << c.what;
    }

    // The font a face asks for when it lacks a character stays the system's,
    // or Inter's missing characters would come back to Inter for ever.
    const juce::Font fallback (juce::Font::getFallbackFontName(), juce::Font::getFallbackFontStyle(), 10.0f);
    EXPECT_FALSE (EmbeddedTypeface::isEmbedded (lnf.getTypefaceForFont (fallback).get()));
}

TEST_F (LookAndFeelTest, AsTheDefaultItResolvesFontsMadeWithoutATypeface)
{
    // Changes global state, which the last line of this test has to undo.
    lnf.makeDefault();
    // JUCE makes these for its own widgets and resolves them through the default look-and-feel.
    const auto plain = juce::Font (13.0f).getTypefacePtr();
    const auto bold = juce::Font (13.0f, juce::Font::bold).getTypefacePtr();
    EXPECT_TRUE (EmbeddedTypeface::isEmbedded (plain.get()));
    EXPECT_TRUE (EmbeddedTypeface::isEmbedded (bold.get()));
    EXPECT_EQ (bold->getStyle(), "Semi Bold");

    // A character Inter lacks (♩) is measured through the fallback, without looping back.
    const auto font = Theme::uiFont (13.0f, "Regular", 0.0f);
    // Equality is allowed because the fallback font depends on the machine and may give the sign
    // no width. What matters is that the call returns.
    EXPECT_GE (font.getStringWidthFloat (juce::String::fromUTF8 ("A\u2669")), font.getStringWidthFloat ("A"));

    // Must run before the fixture destroys lnf, or the default would refer to a dead object. The
    // checks above are EXPECTs, so a failed one does not return early and skip this.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (EditorLookAndFeel, IsTheDefaultWhileAnyEditorIsOpen)
{
    // Tests the type of the current default, so it works without access to the shared object
    // itself.
    const auto defaultIsOurs = [] { return dynamic_cast<ChordLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };
    VantorChordsProcessor processor;
    {
        // The blocks fix the order of destruction: the second editor closes first, then this one,
        // and the processor outlives both.
        auto first = std::make_unique<VantorChordsEditor> (processor);
        EXPECT_TRUE (defaultIsOurs());
        // Compares addresses: the editor uses the very object installed as the default, not an
        // equal copy.
        EXPECT_EQ (&first->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
        {
            VantorChordsEditor second (processor);
            EXPECT_EQ (&second.getLookAndFeel(), &first->getLookAndFeel()); // one, shared
        }
        EXPECT_TRUE (defaultIsOurs()); // closing one editor leaves the other's fonts alone
        EXPECT_TRUE (EmbeddedTypeface::isEmbedded (juce::Font (15.0f).getTypefacePtr().get()));
    }
    EXPECT_FALSE (defaultIsOurs()); // nothing left pointing at a deleted look-and-feel
}

/*
 * Paints the editor's buttons, combo boxes, popup menus and rotary sliders, and decides which
 * typeface a font resolves to. A draw method reads the widget's numbers through property(), bounds
 * those it mixes with, and blends Theme colours by them; buttons and knobs also fade by
 * enabledFactor(). Nothing is kept between paints, so a widget has to store its new values and
 * repaint itself for a change to show. The combo box is shared work: drawComboBox() paints the
 * frame, prefix and chevron, while positionComboBoxText() places the label between the last two,
 * and both must use captionFont() for the gap to fit.
 */
#include "ui/theme/ChordLookAndFeel.h"

#include "ui/theme/EmbeddedTypeface.h"
#include "ui/theme/LnfProps.h"
#include "ui/theme/Theme.h"

#include <cmath>

namespace
{
// Makes a published value usable as a mix ratio or an opacity: -0.2 becomes 0 and 1.3 becomes 1.
float clamp01 (double v)
{
    return (float) juce::jlimit (0.0, 1.0, v);
}

juce::Font captionFont()
{
    return Theme::uiFont (10.5f, "Semibold", 0.14f);
}

// Inset by half a pixel so that a 1 px outline fills whole pixels: a width of 100 gives edges at
// 0.5 and 99.5, and the stroke covers 0 to 100. A size of 0 gives an empty rectangle, not a
// negative one.
juce::Rectangle<float> strokeBounds (int w, int h)
{
    return { 0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1) };
}

// A missing property reads as an empty string, which the callers take as no prefix.
juce::String prefixOf (const juce::Component& c)
{
    return c.getProperties()[LnfProps::prefix].toString();
}

// The font a face asks for when it lacks a character (Typeface::getFallbackTypeface).
// Answering it with the embedded face would send Inter's missing characters
// back to Inter, round and round.
bool isFallbackRequest (const juce::Font& font)
{
    const auto& fallback = juce::Font::getFallbackFontName();
    const auto& family = fallback.isEmpty() ? juce::Font::getDefaultSansSerifFontName() : fallback;
    // Both name and style must match, so the same family in another style still gets the embedded
    // face.
    return font.getTypefaceName() == family && font.getTypefaceStyle() == juce::Font::getFallbackFontStyle();
}
} // namespace

// These colours serve the parts JUCE still draws itself, such as popup menu items and labels. The
// draw methods below take theirs from Theme directly, so a change here alone does not reach them.
ChordLookAndFeel::ChordLookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, Theme::bg);
    setColour (juce::ComboBox::textColourId, Theme::text);
    setColour (juce::ComboBox::backgroundColourId, Theme::surface2);
    setColour (juce::ComboBox::outlineColourId, Theme::line);
    setColour (juce::ComboBox::arrowColourId, Theme::dim);
    setColour (juce::Label::textColourId, Theme::text);
    setColour (juce::TextButton::textColourOffId, Theme::text);
    setColour (juce::TextButton::textColourOnId, Theme::bg);
    setColour (juce::TextButton::buttonColourId, Theme::surface2);
    setColour (juce::TextButton::buttonOnColourId, Theme::accent);
    setColour (juce::PopupMenu::backgroundColourId, Theme::surface);
    setColour (juce::PopupMenu::textColourId, Theme::text);
    setColour (juce::PopupMenu::headerTextColourId, Theme::dim);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Theme::line);
    setColour (juce::PopupMenu::highlightedTextColourId, Theme::text);
    setColour (juce::Slider::rotarySliderFillColourId, Theme::accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, Theme::line);
    setColour (juce::Slider::thumbColourId, Theme::text);
}

void ChordLookAndFeel::makeDefault()
{
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    // JUCE caches typefaces by name and style; fonts looked up before the switch would otherwise
    // keep their old face.
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr ChordLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (isFallbackRequest (font))
        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    // Only the style chooses the face; the family is ignored, and the height is applied later by
    // juce::Font.
    return EmbeddedTypeface::forStyle (font.getTypefaceStyle());
}

float ChordLookAndFeel::enabledFactor (double enabled)
{
    // Without this branch a value below 0 would fade further than a disabled widget: -0.5 would
    // give 0.1.
    if (enabled < 0.0)
        return 0.4f;
    return (float) (0.4 + 0.6 * juce::jmin (1.0, enabled));
}

juce::Colour ChordLookAndFeel::fade (juce::Colour colour, float factor)
{
    // The cap matters because of the cast below: 256 would wrap to 0 and make the colour vanish.
    // The factor must not be negative. Full alpha at 0.4 gives 102.
    const auto alpha = juce::jmin (255, (int) std::lround ((float) colour.getAlpha() * factor));
    return colour.withAlpha ((juce::uint8) alpha);
}

double ChordLookAndFeel::property (const juce::Component& c, const juce::Identifier& id)
{
    // Looks for the entry itself, so that a stored 0 is told apart from a missing one: a published
    // "enabled" of 0 wins even over an enabled component.
    if (const auto* v = c.getProperties().getVarPointer (id))
        return (double) *v;
    if (id == LnfProps::enabled)
        return c.isEnabled() ? 1.0 : 0.0;
    return 0.0;
}

// JUCE's highlighted and down flags are ignored; hover and press show only through the published
// properties.
void ChordLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto hover = property (button, LnfProps::hover);
    const auto on = clamp01 (property (button, LnfProps::on));
    const auto down = property (button, LnfProps::down);
    const auto e = enabledFactor (property (button, LnfProps::enabled));
    const auto r = strokeBounds (button.getWidth(), button.getHeight());

    // A full press darkens the fill by 0.12; values outside 0 to 1 are held to that range.
    const auto pressed = down < 0.0 ? 0.0f : 0.12f * (float) juce::jmin (1.0, down);
    g.setColour (fade (Theme::surface2.interpolatedWith (Theme::accent, on).darker (pressed), e));
    g.fillRoundedRectangle (r, 6.0f);

    // Hover moves the outline at most 45 % towards dim. The accent is mixed in last, so a button
    // that is fully on has an accent outline whatever its hover.
    const auto hoverMix = hover < 0.0 ? 0.0f : 0.45f * (float) juce::jmin (1.0, hover);
    g.setColour (fade (Theme::line.interpolatedWith (Theme::dim, hoverMix).interpolatedWith (Theme::accent, on), e));
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
}

juce::Font ChordLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return captionFont();
}

void ChordLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto hover = clamp01 (property (button, LnfProps::hover));
    const auto on = clamp01 (property (button, LnfProps::on));
    const auto e = enabledFactor (property (button, LnfProps::enabled));

    // The text turns dark in the middle of the switch to the accent fill.
    const auto t = juce::jlimit (0.0f, 1.0f, (on - 0.3f) / 0.4f);
    // Smoothstep: on = 0.4 gives t = 0.25 and s of about 0.16, 0.5 gives 0.5, and from 0.7 the
    // text has the background colour entirely.
    const auto s = t * t * (3.0f - 2.0f * t);

    g.setColour (fade (Theme::dim.interpolatedWith (Theme::text, juce::jmax (hover, on)).interpolatedWith (Theme::bg, s), e));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawText (button.getButtonText(), juce::Rectangle<int> (0, 0, button.getWidth(), button.getHeight()),
                juce::Justification::centred, false);
}

void ChordLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (Theme::surface);
    g.setColour (Theme::line);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font ChordLookAndFeel::getPopupMenuFont()
{
    return Theme::uiFont (13.0f, "Regular", 0.0f);
}

// Draws everything but the chosen item's text, which the box's own label shows.
void ChordLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto hover = clamp01 (property (box, LnfProps::hover));
    const auto r = strokeBounds (width, height);

    g.setColour (Theme::surface2);
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (Theme::line.interpolatedWith (Theme::dim, 0.45f * hover));
    g.drawRoundedRectangle (r, 6.0f, 1.0f);

    const auto prefix = prefixOf (box);
    if (prefix.isNotEmpty())
    {
        g.setColour (Theme::dim);
        g.setFont (captionFont());
        g.drawText (prefix, juce::Rectangle<float> (12.5f, 0.5f, juce::jmax (0.0f, r.getWidth() - 24.0f), r.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    // In a box 120 wide the chevron's points span x = 102 to 109, clear of the label, which ends
    // at 96.
    const auto cx = r.getRight() - 14.0f;
    const auto cy = 0.5f + r.getHeight() / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.5f, cy - 1.5f);
    chevron.lineTo (cx, cy + 2.0f);
    chevron.lineTo (cx + 3.5f, cy - 1.5f);
    g.setColour (Theme::dim.interpolatedWith (Theme::text, hover));
    g.strokePath (chevron, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font ChordLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return Theme::uiFont (13.0f, "Regular", 0.0f);
}

// JUCE calls this when the box is laid out, not at each paint, so the prefix must be set before
// then for the text to make room for it.
void ChordLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    auto left = 12;
    const auto prefix = prefixOf (box);
    if (prefix.isNotEmpty())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (captionFont(), prefix, 0.0f, 0.0f);
        // The prefix is drawn from 12.5, so one 40 wide ends at 52.5 and the label starts at 60, a
        // gap of 7.5.
        left = juce::roundToInt (glyphs.getBoundingBox (0, -1, true).getWidth()) + 20;
    }

    label.setBounds (left, 0, juce::jmax (0, box.getWidth() - left - 24), box.getHeight());
    label.setFont (getComboBoxFont (box));
    // The label's default border would push the text to the right of the computed left edge.
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setJustificationType (juce::Justification::centredLeft);
}

void ChordLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto glow = clamp01 (property (slider, LnfProps::glow));
    const auto e = enabledFactor (property (slider, LnfProps::enabled));
    // A published position replaces the slider's own, so the knob can move differently from the
    // value. The contains() test is needed because property() reads a missing number as 0, which
    // would pin the knob to its start.
    const auto proportion = slider.getProperties().contains (LnfProps::pos)
                                ? clamp01 (property (slider, LnfProps::pos))
                                : sliderPos;

    const auto cx = (float) x + (float) width / 2.0f;
    const auto cy = (float) y + (float) height / 2.0f;
    // The 8 px margin holds the halo: its widest stroke is 2 + 14 = 16 wide and reaches 8 beyond
    // the arc. A 60 px knob gets a radius of 22.
    const auto radius = (float) juce::jmin (width, height) / 2.0f - 8.0f;
    const juce::PathStrokeType stroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (fade (Theme::line, e));
    g.strokePath (track, stroke);

    const auto valueAngle = rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) * proportion;
    if (proportion > 0.0f)
    {
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, radius, radius, 0.0f, rotaryStartAngle, valueAngle, true);
        // The halo goes down first, so that the crisp arc lies on top of it.
        drawGlow (g, valueArc, Theme::accent, glow * e, 2.0f);
        g.setColour (Theme::accent.withAlpha ((0.82f + 0.18f * glow) * e));
        g.strokePath (valueArc, stroke);
    }

    const auto r2 = 0.72f * radius;
    g.setGradientFill (juce::ColourGradient (Theme::surface2.brighter (0.06f), cx, cy - r2,
                                             Theme::surface2.darker (0.15f), cx, cy + r2, false));
    g.fillEllipse (cx - r2, cy - r2, 2.0f * r2, 2.0f * r2);
    const auto outline = juce::jmax (0.0f, 2.0f * r2 - 1.0f);
    g.setColour (fade (Theme::line, e));
    g.drawEllipse (cx - r2 + 0.5f, cy - r2 + 0.5f, outline, outline, 1.0f);

    // Angles run clockwise from the top, hence sine for x and minus cosine for y: a quarter turn
    // points right.
    const auto sinA = std::sin (valueAngle);
    const auto cosA = std::cos (valueAngle);
    juce::Path pointer;
    pointer.startNewSubPath (cx + 0.38f * r2 * sinA, cy - 0.38f * r2 * cosA);
    pointer.lineTo (cx + 0.82f * r2 * sinA, cy - 0.82f * r2 * cosA);
    g.setColour (Theme::text.withAlpha (0.92f * e));
    g.strokePath (pointer, stroke);
}

void ChordLookAndFeel::drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float intensity, float thickness)
{
    // Spares three strokes per paint when the halo would be invisible.
    if (intensity <= 0.001f)
        return;

    struct Layer
    {
        float extraWidth, alpha;
    };
    // The strokes overlap, so the halo builds up towards the path: for a thickness of 2 they are
    // 16, 10 and 6 wide, and at full intensity the opacity grows from 3.5 % at the rim to about 22
    // % in the middle.
    for (const auto layer : { Layer { 14.0f, 0.035f }, Layer { 8.0f, 0.07f }, Layer { 4.0f, 0.13f } })
    {
        // withAlpha() replaces the alpha, so the colour's own transparency has no effect here.
        g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, layer.alpha * intensity)));
        g.strokePath (path, juce::PathStrokeType (thickness + layer.extraWidth, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

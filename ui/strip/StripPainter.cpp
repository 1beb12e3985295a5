// The strip's drawing around its cards: the well, the drop phantom, the
// playhead and the notices.

#include "ui/strip/StripPainter.h"

#include "ui/strip/StripDrawing.h"
#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"

namespace
{
using namespace StripDrawing;

const juce::String emptyHintText ("Drag pads here or open the library to add chords");
} // namespace

void StripPainter::paintWell (juce::Graphics& g, const Well& geo, int width, float rejectFlash, float emptyHint)
{
    {
        // The well covers most of the strip: the surface is filled around it.
        const juce::Graphics::ScopedSaveState state (g);
        // The 10 px side inset exceeds the 8 px corner radius, so the surface is still filled
        // behind the rounded corners. The last reduction by 1 makes up for the outward rounding to
        // whole pixels, which keeps the unfilled part inside the well.
        g.excludeClipRegion (geo.area.reduced (10.0f, 2.0f).getSmallestIntegerContainer().reduced (1));
        g.fillAll (Theme::surface);
    }
    g.setColour (Theme::line);
    g.fillRect (0, 0, width, 1);

    g.setColour (Theme::bg);
    g.fillRoundedRectangle (geo.area, 8.0f);

    juce::Path outline;
    // Set in by half a pixel so that the 1 px stroke stays inside the well's edge; the width is
    // held at 0 or more for a very narrow strip.
    outline.addRoundedRectangle (geo.area.getX() + 0.5f, geo.area.getY() + 0.5f, juce::jmax (geo.mid - 1.0f, 0.0f), 59.0f, 8.0f);
    ChordLookAndFeel::drawGlow (g, outline, Theme::accent, rejectFlash, 1.0f);
    g.setColour (Theme::line.interpolatedWith (Theme::accent, rejectFlash));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    if (emptyHint > settled)
    {
        g.setColour (Theme::dim.withMultipliedAlpha (emptyHint));
        g.setFont (Theme::uiFont (12.5f, "Regular", 0.0f));
        // The hint rises into place as it appears: at half opacity it sits 1.5 px low, at full
        // opacity it is centred.
        g.drawText (emptyHintText,
                    geo.area.withY (geo.area.getY() + 3.0f * (1.0f - emptyHint)),
                    juce::Justification::centred, true);
    }
}

void StripPainter::paintPhantom (juce::Graphics& g, const Well& geo, const CardRecord& phantom)
{
    const auto a = phantom.appear.value;
    if (a <= settled)
        return;

    // The box grows about a fixed middle: at a = 0.5 it starts 2 px lower and is 44 high, at a = 1
    // it is the full 48.
    const auto grow = 4.0f * (1.0f - a);
    const juce::Rectangle<float> box (phantom.x.value, geo.bandTop + grow, juce::jmax (phantom.w.value, 0.0f),
                                      juce::jmax (48.0f - 2.0f * grow, 0.0f));
    // A phantom whose width is still opening has no room for an outline or a name.
    if (box.getWidth() <= 2.0f)
        return;

    g.setColour (accentAt (0.06f * a));
    g.fillRoundedRectangle (box, 6.0f);

    juce::Path outline, dashed;
    outline.addRoundedRectangle (box.reduced (0.5f), 6.0f);
    const float dashes[] = { 4.0f, 3.0f };
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (accentAt (0.85f * a));
    // createDashedStroke yields the dashes as closed shapes, so they are filled rather than
    // stroked.
    g.fillPath (dashed);

    const auto textBox = juce::Rectangle<float> (box.getX() + 4.0f, box.getY(), juce::jmax (box.getWidth() - 8.0f, 0.0f),
                                                 box.getHeight())
                             .toNearestInt()
                             .toFloat();
    drawCrossFade (phantom.name,
                   [&] (const juce::String& text, float weight, float)
                   {
                       g.setColour (accentAt (0.75f * a * weight));
                       // The name is fitted to the width of the same whole-pixel box it is drawn
                       // in, and its opacity combines the phantom's fade with the weight of this
                       // text.
                       ChordNameFit::draw (g, fitCardName (text, textBox.getWidth()), textBox, juce::Justification::centred);
                   });
}

// Walks the cards, adding up their lengths until it finds the one that holds position, then places
// the line within that card. It reads the cards' animated x and width, so the line stays with a
// card that is still sliding.
void StripPainter::paintPlayhead (juce::Graphics& g, const Well& geo, const StripCards& cards,
                                  const std::vector<double>& lengthsBars, double position, float playingAmount)
{
    if (cards.empty() || playingAmount <= settled)
        return;

    auto x = geo.x0;
    auto start = 0.0;
    // The two lists may differ in size for a moment; only indices present in both are read. With
    // no lengths the line stays at x0.
    const auto n = juce::jmin ((int) lengthsBars.size(), (int) cards.size());
    for (int i = 0; i < n; ++i)
    {
        // Bars become beats, four to a bar, to match position.
        const auto length = lengthsBars[(size_t) i] * 4.0;
        const auto last = i == n - 1;
        // The last card also takes any position past the end, where the clamped fraction holds the
        // line at its far side.
        if (position < start + length || last)
        {
            const auto& card = cards[(size_t) i];
            const auto fraction = juce::jlimit (0.0, 1.0, (position - start) / length);
            // With lengths of 1 and 2 bars, position 6 falls in the second card, which spans beats
            // 4 to 12, so the fraction is 0.25. If that card is at x = 100 and 94 wide, the line
            // is at 125. The added 6 carries the line past the card's right edge by the card's
            // end.
            x = card.x.value + (card.w.value + 6.0f) * (float) fraction;
            break;
        }
        start += length;
    }

    juce::Path line;
    line.startNewSubPath (x, geo.area.getY() + 3.0f);
    line.lineTo (x, geo.area.getY() + 57.0f);
    ChordLookAndFeel::drawGlow (g, line, Theme::accent, 0.8f * playingAmount, 1.0f);
    g.setColour (accentAt (playingAmount));
    g.strokePath (line, juce::PathStrokeType (1.5f));
}

void StripPainter::paintNotice (juce::Graphics& g, const Well& geo, const juce::String& text, float amount)
{
    const auto v = amount;
    if (v <= settled)
        return;

    // The cards dim behind a label in the middle of the well; the label's
    // ground is opaque well before its text, which never mixes with the names.
    const auto cover = juce::jmin (1.0f, 2.0f * v);
    // At v = 0.5 the cover is already complete while the text is at half opacity.
    g.setColour (Theme::bg.withAlpha (0.6f * cover));
    g.fillRoundedRectangle (geo.area, 8.0f);

    const auto font = Theme::uiFont (12.5f, "Semibold", 0.0f);
    const auto textWidth = font.getStringWidthFloat (text);
    // The label leaves 16 px on each side of the text but stays 8 px narrower than the well, and
    // settles upwards by 2 px as it appears.
    const auto label = geo.area.withSizeKeepingCentre (juce::jmin (textWidth + 32.0f, geo.area.getWidth() - 8.0f), 28.0f)
                           .translated (0.0f, 2.0f * (1.0f - v));
    g.setColour (Theme::surface.withAlpha (0.96f * cover));
    g.fillRoundedRectangle (label, 14.0f);
    g.setColour (accentAt (0.85f * v));
    drawOutline (g, label.reduced (0.5f), 13.5f);

    g.setFont (font);
    g.setColour (Theme::text.withMultipliedAlpha (v));
    // Text too long for the label is squeezed to 80 % of its width at most before it is cut short.
    g.drawFittedText (text, label.toNearestInt(), juce::Justification::centred, 1, 0.8f);
}

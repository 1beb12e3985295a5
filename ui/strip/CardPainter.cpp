/*
 * Draws one strip card from its animated record and the rectangles laid out for its parts. paint()
 * works from back to front: shadow, body, playing glow, border, name, length pill, then melody or
 * inversion label, and hands the key label, remove badge and replace mark to the helpers. Every
 * layer's opacity is scaled by the card's appear value, so the whole card fades as one. Nothing is
 * kept between calls; all motion comes from the values in the record.
 */
#include "ui/strip/CardPainter.h"

#include "ui/strip/StripDrawing.h"
#include "ui/theme/Theme.h"

namespace
{
using namespace StripDrawing;
using CardRects = CardLayout::CardRects;

void paintReplaceMark (juce::Graphics& g, const CardRecord& card, const CardRects& rects, const juce::String& replaceName)
{
    // Scaling by appear keeps the mark from showing more strongly than a card that is still fading
    // in.
    const auto r = card.replacing.value * card.appear.value;
    if (r <= settled)
        return;

    // The card takes the accent and a glow, with the pad's chord ghosted
    // over its own faded name: dropping here swaps the chord, nothing moves.
    const auto body = rects.body;
    g.setColour (accentAt (0.10f * r));
    g.fillRoundedRectangle (body, 6.0f);
    for (int k = 1; k <= 4; ++k)
    {
        // The rings fade inwards: at full strength the first has alpha 0.12 and the fourth 0.12 *
        // 0.34, about 0.04. Their corner radius shrinks along with them, from 5.5 to 4.
        g.setColour (accentAt (0.12f * r * (1.0f - 0.22f * (float) (k - 1))));
        drawOutline (g, body.reduced ((float) k), 6.0f - 0.5f * (float) k);
    }
    g.setColour (accentAt (r));
    drawOutline (g, body.reduced (0.5f), 6.0f);

    // Uses the same downward step as the name in paint(), so the ghosted chord lands exactly over
    // the faded one.
    const auto nameBox = rects.name.translated (0.0f, 2.0f * card.keyShown.value);
    g.setColour (accentAt (0.95f * r));
    ChordNameFit::draw (g, fitCardName (replaceName, nameBox.getWidth()), nameBox, juce::Justification::centred);
}

void paintKeyLabel (juce::Graphics& g, const CardRecord& card, const CardRects& rects)
{
    // Tiny and quiet in the top-left corner, above the chord name's glyphs.
    const auto v = card.keyShown.value * card.appear.value;
    // The label's box ends 24 px from the card's left edge, so cards under 30 px go without it.
    if (v <= settled || card.keyText.isEmpty() || rects.body.getWidth() < 30.0f)
        return;
    g.setFont (Theme::uiFont (8.0f, "Semibold", 0.06f));
    g.setColour (Theme::dim.withMultipliedAlpha (0.75f * v));
    g.drawText (card.keyText, juce::Rectangle<float> (rects.body.getX() + 4.0f, rects.body.getY() + 1.5f, 20.0f, 9.0f),
                juce::Justification::centredLeft, false);
}

void paintRemoveBadge (juce::Graphics& g, const CardRecord& card, const CardRects& rects, const CardPainter::Context& context)
{
    // The stronger of selection and hover counts, so the badge of a selected card stays when the
    // pointer leaves.
    const auto alpha = juce::jlimit (0.0f, 1.0f, juce::jmax (card.selected.value, card.hover.value) * card.appear.value);
    if (alpha <= settled)
        return;

    // The badge brightens under the pointer: the click removes the card.
    const auto box = rects.remove;
    // Tests the same rectangle that CardLayout::partAt uses for clicks, so the badge lights up
    // exactly where a click would hit it.
    const auto pointed = context.pointerInside && box.contains (context.pointer) ? 1.0f : 0.0f;
    g.setColour (Theme::surface2.brighter (0.12f + 0.25f * pointed).withMultipliedAlpha (alpha));
    g.fillEllipse (box);
    g.setColour (Theme::line.interpolatedWith (Theme::dim, 0.5f + 0.5f * pointed).withMultipliedAlpha (alpha));
    g.drawEllipse (box.reduced (0.5f), 1.0f);

    const auto c = box.getCentre();
    constexpr float arm = 2.6f;
    juce::Path cross;
    cross.startNewSubPath (c.x - arm, c.y - arm);
    cross.lineTo (c.x + arm, c.y + arm);
    cross.startNewSubPath (c.x + arm, c.y - arm);
    cross.lineTo (c.x - arm, c.y + arm);
    g.setColour (Theme::dim.interpolatedWith (Theme::text, pointed).withMultipliedAlpha (alpha));
    g.strokePath (cross, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void CardPainter::paint (juce::Graphics& g, const CardRecord& card, const CardRects& rects, const Context& context)
{
    const auto a = card.appear.value;
    const auto w = juce::jmax (card.w.value, 0.0f);
    // This also skips the helpers below, so a card too faint or narrow to draw shows no badge or
    // mark either.
    if (a <= settled || w < 2.0f)
        return;

    const auto body = rects.body;
    const auto x = body.getX();
    const auto y = body.getY();
    const auto h = body.getHeight();

    if (card.lift.value > settled)
    {
        // Drawn before the body, which covers its middle; what remains is a rim 1 px wide at the
        // sides and 4 px below.
        g.setColour (juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, 0.35f * card.lift.value * a)));
        g.fillRoundedRectangle (x - 1.0f, y + 2.0f, w + 2.0f, h + 2.0f, 6.0f);
    }

    const auto top = Theme::surface2.brighter (0.06f + 0.08f * card.hover.value).withMultipliedAlpha (a);
    g.setGradientFill (juce::ColourGradient::vertical (top, y, Theme::surface2.withMultipliedAlpha (a), y + h));
    g.fillRoundedRectangle (body, 6.0f);

    if (card.playing.value > settled)
    {
        g.setColour (accentAt (0.07f * card.playing.value * a));
        g.fillRoundedRectangle (body, 6.0f);
        const auto glow = 0.08f * card.playing.value * a;
        for (int k = 1; k <= 5; ++k)
        {
            // Five rings, each a fifth of the first one's strength weaker than the last: the
            // factor runs 1, 0.8, 0.6, 0.4, 0.2.
            g.setColour (accentAt (glow * (1.0f - 0.2f * (float) (k - 1))));
            drawOutline (g, body.reduced ((float) k), 6.0f - 0.5f * (float) k);
        }
    }

    // The three states don't add up; the strongest sets the share of accent. A playing card
    // reaches 0.55, and selecting it takes the border to the full accent.
    const auto border = Theme::line.interpolatedWith (Theme::dim, 0.4f * card.hover.value)
                            .interpolatedWith (Theme::accent, juce::jmax (0.5f * card.lift.value, 0.55f * card.playing.value,
                                                                          card.selected.value));
    g.setColour (border.withMultipliedAlpha (a));
    drawOutline (g, { x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) }, 6.0f);

    if (card.selected.value > settled)
    {
        g.setColour (accentAt (a * card.selected.value));
        g.fillRoundedRectangle (x + w / 2.0f - 9.0f, y + 3.0f, 18.0f, 2.0f, 1.0f);
    }

    // Chord name: smaller, tighter or short, but always whole; it steps
    // down a little to leave the key label its corner.
    const auto nameBox = rects.name.translated (0.0f, 2.0f * card.keyShown.value);
    const auto nameColour = Theme::text.interpolatedWith (Theme::accent, 0.8f * card.playing.value);
    // At full replacement 0.15 of the name's opacity is left, enough to see it behind the pad's
    // chord.
    const auto nameShown = 1.0f - 0.85f * card.replacing.value; // a replacing pad's name takes its place
    drawCrossFade (card.name,
                   [&] (const juce::String& text, float weight, float shift)
                   {
                       g.setColour (nameColour.withMultipliedAlpha (a * weight * nameShown));
                       // Fitting happens per text inside the callback, since the two names of a
                       // cross-fade can need different sizes.
                       ChordNameFit::draw (g, fitCardName (text, nameBox.getWidth()), nameBox.translated (0.0f, shift),
                                           juce::Justification::centred);
                   });

    const auto pw = rects.pill.getWidth();
    const auto px = rects.pill.getX();
    const auto py = rects.pill.getY();
    g.setColour (Theme::line.withMultipliedAlpha (a));
    drawOutline (g, { px + 0.5f, py + 0.5f, juce::jmax (pw - 1.0f, 0.0f), 13.0f }, 3.0f);
    g.setFont (smallCapsFont());
    // The shift is ignored here, so the length text fades in place inside its pill.
    drawCrossFade (card.lengthText,
                   [&] (const juce::String& text, float weight, float)
                   {
                       g.setColour (Theme::dim.withMultipliedAlpha (a * weight));
                       g.drawText (text, juce::Rectangle<float> (px, py, pw, 14.0f), juce::Justification::centred, false);
                   });

    // Top line as a small piano roll beside the pill; an inversion label takes its place.
    const auto laneLeft = px + pw + 6.0f;
    const auto laneRight = x + w - 8.0f;
    // Testing the label's target text hides the melody as soon as an inversion is set, while the
    // label is still fading in. With a 20 px pill at x + 5, a 114 px card has a lane from x + 31
    // to x + 106, 75 px.
    if (context.topline && ! card.melody.empty() && card.inversionText.to.isEmpty() && laneRight - laneLeft > 12.0f)
    {
        auto lowest = card.melody.front().semis;
        auto highest = lowest;
        for (const auto& note : card.melody)
        {
            lowest = juce::jmin (lowest, note.semis);
            highest = juce::jmax (highest, note.semis);
        }

        const auto beats = card.lengthBars * 4.0;
        const auto lane = laneRight - laneLeft;
        g.setColour (accentAt (0.55f * a));
        for (const auto& note : card.melody)
        {
            // Notes past the card's end are skipped and longer ones cut there: on a 1-bar card a
            // note at beat 3 lasting 2 beats fills just the last quarter of the lane.
            if (note.start >= beats)
                continue;
            const auto x1 = laneLeft + (float) (note.start / beats) * lane;
            const auto x2 = laneLeft + (float) (juce::jmin (note.start + note.length, beats) / beats) * lane;
            // Level 0 is the top of the lane, so the highest note gets 0 and the lowest 1.
            // Semitones 0, 4 and 7 give 1, about 0.43 and 0; a melody on a single pitch would
            // divide by zero and sits in the middle instead.
            const auto level = highest > lowest ? 1.0f - (float) (note.semis - lowest) / (float) (highest - lowest) : 0.5f;
            // The bar stops 1 px short so that adjoining notes stay apart, but keeps at least 1.5
            // px for very short ones.
            g.fillRoundedRectangle (x1, py + 2.0f + 10.0f * level - 0.75f, juce::jmax (x2 - x1 - 1.0f, 1.5f), 1.5f, 0.75f);
        }
    }

    // The label fades in over 10 px of card width once there is room beside the pill: with a 20 px
    // pill it starts at 64 px and is full at 74, with a 44 px pill at 88 and 98.
    const auto labelRoom = juce::jlimit (0.0f, 1.0f, (w - pw - 44.0f) / 10.0f);
    if (labelRoom > settled)
    {
        drawCrossFade (card.inversionText,
                       [&] (const juce::String& text, float weight, float shift)
                       {
                           g.setColour (accentAt (0.85f * a * weight * labelRoom));
                           g.drawText (text, juce::Rectangle<float> (x + w - 46.0f, py + shift, 40.0f, 14.0f),
                                       juce::Justification::centredRight, false);
                       });
    }

    paintKeyLabel (g, card, rects);
    paintRemoveBadge (g, card, rects, context);
    // Comes last so that its tint and ghosted name lie over everything else on the card.
    paintReplaceMark (g, card, rects, context.replaceName);
}

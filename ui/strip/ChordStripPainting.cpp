// The chord strip's motion and drawing: the per-frame step that moves the
// cards towards their layout and fades every state, and the painting of the
// well, the cards, the drop phantom and the playhead.

#include "ui/strip/ChordStrip.h"

#include "engine/KeyMap.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"
#include "ui/strip/CardPainter.h"
#include "ui/strip/ChordEditorPanel.h"
#include "ui/strip/StripDrawing.h"

namespace
{
using namespace StripDrawing;

constexpr float wideCard = 96.0f; // wider cards spell out " BAR" / " BARS"
const juce::String emptyHintText ("Drag pads here or open the library to add chords");

juce::String lengthLabel (double lengthBars, bool wide)
{
    if (lengthBars < 0.75)
        return juce::String::fromUTF8 ("\xc2\xbd");
    auto text = juce::String (juce::roundToInt (lengthBars));
    if (wide)
        text << (lengthBars > 1.5 ? " BARS" : " BAR");
    return text;
}
} // namespace

const juce::String ChordStrip::fullNoticeText (juce::String (maxSlots)
                                               + juce::String::fromUTF8 (" chords \xe2\x80\x94 the strip is full"));

//==============================================================================
// Animation

bool ChordStrip::tickAnimations (float dt)
{
    refreshIfCountChanged();

    auto changed = tickPlayState();

    audition.tick (dt);
    chordEditing.dropClosedPanel();

    if (rejectTimer > 0.0f)
    {
        rejectTimer -= dt;
        if (rejectTimer <= 0.0f)
            rejectFlash.target = 0.0f;
    }

    if (! ticked)
        emptyHint.value = emptyHint.target;
    ticked = true;

    changed |= playingAmount.tick (dt);
    changed |= rejectFlash.tick (dt);
    changed |= emptyHint.tick (dt);
    if (fullNoticeTimer > 0.0f)
    {
        fullNoticeTimer -= dt;
        if (fullNoticeTimer <= 0.0f && dropIndex < 0 && replaceIndex < 0)
            fullNotice.target = 0.0f;
    }
    changed |= fullNotice.tick (dt);

    if (dragProblemTimer > 0.0f)
    {
        dragProblemTimer -= dt;
        if (dragProblemTimer <= 0.0f)
            dragNotice.target = 0.0f;
    }
    changed |= dragNotice.tick (dt);

    placeCards();
    updateHover();
    litSlots = processor.keyPlayer.litSlots.load (std::memory_order_relaxed);
    updateCardTargets (playingSlot());
    changed |= tickCards (dt);
    return changed;
}

bool ChordStrip::tickPlayState()
{
    const auto playingNow = isStripPlaying();
    const auto position = processor.engine.playPosition();
    const auto changed = playingNow != stripPlaying || (playingNow && position != lastPlayPosition);

    stripPlaying = playingNow;
    playButton.playing = playingNow;
    playingAmount.target = playingNow ? 1.0f : 0.0f;
    lastPlayPosition = position;
    return changed;
}

void ChordStrip::placeCards()
{
    const auto order = displayOrder();
    const auto spans = layout (order);
    for (size_t k = 0; k < order.size(); ++k)
    {
        const auto& span = spans[k];
        if (order[k] == phantomSlot)
        {
            phantom.x.target = span.x;
            phantom.w.target = span.w;
            continue;
        }

        auto& card = cards[(size_t) order[k]];
        card.w.target = span.w;
        if (reordering && order[k] == pressIndex)
            card.x.value = card.x.target = dragX; // follows the pointer without lag
        else
            card.x.target = span.x;

        if (! card.placed)
        {
            card.x.value = card.x.target;
            card.w.value = card.w.target;
            card.placed = true;
        }
    }
}

int ChordStrip::playingSlot() const
{
    if (! stripPlaying)
        return -1;
    auto start = 0.0;
    for (int i = 0; i < slotCount(); ++i)
    {
        const auto length = processor.strip.slots[(size_t) i].lengthBars * 4.0;
        if (start <= lastPlayPosition && lastPlayPosition < start + length)
            return i;
        start += length;
    }
    return -1;
}

void ChordStrip::updateCardTargets (int playing)
{
    for (int i = 0; i < (int) cards.size(); ++i)
    {
        auto& card = cards[(size_t) i];
        const auto wide = card.w.target > wideCard;
        card.selected.target = i == selectedIndex ? 1.0f : 0.0f;
        card.hover.target = i == hoverIndex ? 1.0f : 0.0f;
        // A held key lights its card as playback does; its sound is the audio thread's.
        card.playing.target = i == playing || isCardLit (i) ? 1.0f : 0.0f;
        card.wide.target = wide ? 1.0f : 0.0f;
        card.replacing.target = i == replaceIndex ? 1.0f : 0.0f;

        const auto key = keyLabel (i);
        if (key.isNotEmpty())
            card.keyText = key;
        card.keyShown.target = key.isNotEmpty() ? 1.0f : 0.0f;

        const auto firstFrame = card.lengthText.to.isEmpty();
        card.lengthText.set (lengthLabel (card.lengthBars, wide), true);
        if (firstFrame)
        {
            card.wide.value = card.wide.target;
            card.keyShown.value = card.keyShown.target;
        }
    }
}

juce::String ChordStrip::keyLabel (int index) const
{
    if (processor.keysMode() != cb::KeysMode::Strip || index < 0 || index >= slotCount())
        return {};
    return juce::String (cb::keyName (index));
}

bool ChordStrip::isCardLit (int index) const noexcept
{
    return index >= 0 && index < 32 && ((litSlots >> index) & 1u) != 0;
}

bool ChordStrip::tickRecord (SlotVis& card, float dt)
{
    auto changed = false;
    for (auto* a : { &card.x, &card.w, &card.selected, &card.hover, &card.playing, &card.appear, &card.lift, &card.wide,
                     &card.keyShown, &card.replacing, &card.name.mix, &card.inversionText.mix, &card.lengthText.mix })
        changed |= a->tick (dt);
    return changed;
}

bool ChordStrip::tickCards (float dt)
{
    auto changed = false;
    for (auto& card : cards)
        changed |= tickRecord (card, dt);

    for (auto* a : { &phantom.x, &phantom.w, &phantom.appear, &phantom.name.mix })
        changed |= a->tick (dt);

    for (auto& card : leavingCards)
        changed |= card.appear.tick (dt);
    const auto gone = std::remove_if (leavingCards.begin(), leavingCards.end(),
                                      [] (const SlotVis& card) { return card.appear.value <= settled; });
    if (gone != leavingCards.end())
    {
        leavingCards.erase (gone, leavingCards.end());
        changed = true;
    }
    return changed;
}

//==============================================================================
// Painting

ChordNameFit::Fit ChordStrip::fitCardName (const juce::String& name, float boxWidth)
{
    return StripDrawing::fitCardName (name, boxWidth);
}

void ChordStrip::paint (juce::Graphics& g)
{
    const auto geo = geometry();
    paintWell (g, geo);

    const auto topline = processor.paramValues().topline;
    for (const auto& card : leavingCards)
        paintSlot (g, card, geo.bandTop, topline);

    paintPhantom (g, geo);

    const auto dragged = reordering && validIndex (pressIndex) ? pressIndex : -1;
    for (int i = 0; i < (int) cards.size(); ++i)
        if (i != dragged)
            paintSlot (g, cards[(size_t) i], geo.bandTop, topline);

    paintPlayhead (g, geo);

    if (dragged >= 0)
        paintSlot (g, cards[(size_t) dragged], geo.bandTop, topline);

    // A refused drag was asked for last, so its notice wins.
    if (dragNotice.value > fullNotice.value)
        paintNotice (g, geo, dragProblem, dragNotice.value);
    else
        paintNotice (g, geo, fullNoticeText, fullNotice.value);
}

void ChordStrip::paintWell (juce::Graphics& g, const Geometry& geo) const
{
    {
        // The well covers most of the strip: the surface is filled around it.
        const juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion (geo.area.reduced (10.0f, 2.0f).getSmallestIntegerContainer().reduced (1));
        g.fillAll (Theme::surface);
    }
    g.setColour (Theme::line);
    g.fillRect (0, 0, getWidth(), 1);

    g.setColour (Theme::bg);
    g.fillRoundedRectangle (geo.area, 8.0f);

    juce::Path outline;
    outline.addRoundedRectangle (geo.area.getX() + 0.5f, geo.area.getY() + 0.5f, juce::jmax (geo.mid - 1.0f, 0.0f), 59.0f, 8.0f);
    ChordLookAndFeel::drawGlow (g, outline, Theme::accent, rejectFlash.value, 1.0f);
    g.setColour (Theme::line.interpolatedWith (Theme::accent, rejectFlash.value));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    if (emptyHint.value > settled)
    {
        g.setColour (Theme::dim.withMultipliedAlpha (emptyHint.value));
        g.setFont (Theme::uiFont (12.5f, "Regular", 0.0f));
        g.drawText (emptyHintText,
                    geo.area.withY (geo.area.getY() + 3.0f * (1.0f - emptyHint.value)),
                    juce::Justification::centred, true);
    }
}

void ChordStrip::paintPhantom (juce::Graphics& g, const Geometry& geo) const
{
    const auto a = phantom.appear.value;
    if (a <= settled)
        return;

    const auto grow = 4.0f * (1.0f - a);
    const juce::Rectangle<float> box (phantom.x.value, geo.bandTop + grow, juce::jmax (phantom.w.value, 0.0f),
                                      juce::jmax (48.0f - 2.0f * grow, 0.0f));
    if (box.getWidth() <= 2.0f)
        return;

    g.setColour (accentAt (0.06f * a));
    g.fillRoundedRectangle (box, 6.0f);

    juce::Path outline, dashed;
    outline.addRoundedRectangle (box.reduced (0.5f), 6.0f);
    const float dashes[] = { 4.0f, 3.0f };
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (accentAt (0.85f * a));
    g.fillPath (dashed);

    const auto textBox = juce::Rectangle<float> (box.getX() + 4.0f, box.getY(), juce::jmax (box.getWidth() - 8.0f, 0.0f),
                                                 box.getHeight())
                             .toNearestInt()
                             .toFloat();
    drawCrossFade (phantom.name,
                   [&] (const juce::String& text, float weight, float)
                   {
                       g.setColour (accentAt (0.75f * a * weight));
                       ChordNameFit::draw (g, fitCardName (text, textBox.getWidth()), textBox, juce::Justification::centred);
                   });
}

void ChordStrip::paintPlayhead (juce::Graphics& g, const Geometry& geo) const
{
    if (cards.empty() || playingAmount.value <= settled)
        return;

    auto x = geo.x0;
    auto start = 0.0;
    const auto n = juce::jmin (slotCount(), (int) cards.size());
    for (int i = 0; i < n; ++i)
    {
        const auto length = processor.strip.slots[(size_t) i].lengthBars * 4.0;
        const auto last = i == n - 1;
        if (lastPlayPosition < start + length || last)
        {
            const auto& card = cards[(size_t) i];
            const auto fraction = juce::jlimit (0.0, 1.0, (lastPlayPosition - start) / length);
            x = card.x.value + (card.w.value + 6.0f) * (float) fraction;
            break;
        }
        start += length;
    }

    juce::Path line;
    line.startNewSubPath (x, geo.area.getY() + 3.0f);
    line.lineTo (x, geo.area.getY() + 57.0f);
    ChordLookAndFeel::drawGlow (g, line, Theme::accent, 0.8f * playingAmount.value, 1.0f);
    g.setColour (accentAt (playingAmount.value));
    g.strokePath (line, juce::PathStrokeType (1.5f));
}

void ChordStrip::paintSlot (juce::Graphics& g, const SlotVis& card, float bandTop, bool topline) const
{
    CardPainter::paint (g, card, cardRects (card, bandTop), { topline, replaceName, pointerInside, pointer });
}

void ChordStrip::paintNotice (juce::Graphics& g, const Geometry& geo, const juce::String& text, float amount) const
{
    const auto v = amount;
    if (v <= settled)
        return;

    // The cards dim behind a label in the middle of the well; the label's
    // ground is opaque well before its text, which never mixes with the names.
    const auto cover = juce::jmin (1.0f, 2.0f * v);
    g.setColour (Theme::bg.withAlpha (0.6f * cover));
    g.fillRoundedRectangle (geo.area, 8.0f);

    const auto font = Theme::uiFont (12.5f, "Semibold", 0.0f);
    const auto textWidth = font.getStringWidthFloat (text);
    const auto label = geo.area.withSizeKeepingCentre (juce::jmin (textWidth + 32.0f, geo.area.getWidth() - 8.0f), 28.0f)
                           .translated (0.0f, 2.0f * (1.0f - v));
    g.setColour (Theme::surface.withAlpha (0.96f * cover));
    g.fillRoundedRectangle (label, 14.0f);
    g.setColour (accentAt (0.85f * v));
    drawOutline (g, label.reduced (0.5f), 13.5f);

    g.setFont (font);
    g.setColour (Theme::text.withMultipliedAlpha (v));
    g.drawFittedText (text, label.toNearestInt(), juce::Justification::centred, 1, 0.8f);
}

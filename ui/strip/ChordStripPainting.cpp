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

const juce::String emptyHintText ("Drag pads here or open the library to add chords");
} // namespace

const juce::String ChordStrip::fullNoticeText (juce::String (maxSlots)
                                               + juce::String::fromUTF8 (" chords \xe2\x80\x94 the strip is full"));

//==============================================================================
// Animation

bool ChordStrip::tickAnimations (float dt)
{
    refreshIfCountChanged();

    auto changed = playback.update();
    playButton.playing = playback.isPlaying();

    audition.tick (dt);
    chordEditing.dropClosedPanel();

    if (! cardRecords.started())
        emptyHint.value = emptyHint.target;

    changed |= playback.tick (dt);
    changed |= emptyHint.tick (dt);
    changed |= dropTarget.tickNotices (dt);

    changed |= externalDrag.tick (dt);

    placeCards();
    cardGestures.updateHover();
    litSlots = processor.keyPlayer.litSlots.load (std::memory_order_relaxed);
    updateCardTargets (playback.playingSlot());
    changed |= cardRecords.tick (dt);
    changed |= dropTarget.tickPhantom (dt);
    return changed;
}

void ChordStrip::placeCards()
{
    const auto order = displayOrder();
    cardRecords.place (order, layout (order), cardGestures.carried(), cardGestures.carriedX(), dropTarget.phantom());
}

void ChordStrip::updateCardTargets (int playing)
{
    StripCards::Targets targets;
    targets.selected = selectedIndex;
    targets.hovered = cardGestures.hovered();
    targets.playing = playing;
    targets.replacing = dropTarget.replaceIndex();
    targets.isLit = [this] (int i) { return isCardLit (i); };
    targets.keyLabel = [this] (int i) { return keyLabel (i); };
    cardRecords.updateTargets (targets);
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
    for (const auto& card : cardRecords.leaving())
        paintSlot (g, card, geo.bandTop, topline);

    paintPhantom (g, geo);

    const auto dragged = cardGestures.carried();
    for (int i = 0; i < (int) cardRecords.size(); ++i)
        if (i != dragged)
            paintSlot (g, cardRecords[(size_t) i], geo.bandTop, topline);

    paintPlayhead (g, geo);

    if (dragged >= 0)
        paintSlot (g, cardRecords[(size_t) dragged], geo.bandTop, topline);

    // A refused drag was asked for last, so its notice wins.
    const auto fullNotice = dropTarget.fullNotice().value;
    const auto dragNotice = externalDrag.notice().value;
    if (dragNotice > fullNotice)
        paintNotice (g, geo, externalDrag.problem(), dragNotice);
    else
        paintNotice (g, geo, fullNoticeText, fullNotice);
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
    ChordLookAndFeel::drawGlow (g, outline, Theme::accent, dropTarget.rejectFlash().value, 1.0f);
    g.setColour (Theme::line.interpolatedWith (Theme::accent, dropTarget.rejectFlash().value));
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
    const auto& phantom = dropTarget.phantom();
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
    const auto playingAmount = playback.amount().value;
    if (cardRecords.empty() || playingAmount <= settled)
        return;

    auto x = geo.x0;
    auto start = 0.0;
    const auto n = juce::jmin (slotCount(), (int) cardRecords.size());
    for (int i = 0; i < n; ++i)
    {
        const auto length = processor.strip.slots[(size_t) i].lengthBars * 4.0;
        const auto last = i == n - 1;
        if (playback.position() < start + length || last)
        {
            const auto& card = cardRecords[(size_t) i];
            const auto fraction = juce::jlimit (0.0, 1.0, (playback.position() - start) / length);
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

void ChordStrip::paintSlot (juce::Graphics& g, const SlotVis& card, float bandTop, bool topline) const
{
    CardPainter::paint (g, card, cardRects (card, bandTop), { topline, dropTarget.padName(), cardGestures.pointerInside(), cardGestures.pointer() });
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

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
#include "ui/strip/StripPainter.h"

namespace
{
using namespace StripDrawing;

} // namespace

const juce::String ChordStrip::fullNoticeText (juce::String (maxSlots)
                                               + juce::String::fromUTF8 (" chords \xe2\x80\x94 the strip is full"));

//==============================================================================
// Animation

bool ChordStrip::tickAnimations (float dt)
{
    // Comes first because the steps below index cards and slots by the same numbers.
    refreshIfCountChanged();

    auto changed = playback.update();
    playButton.playing = playback.isPlaying();

    audition.tick (dt);
    chordEditing.dropClosedPanel();

    // On the first frame the hint takes its target at once, so an empty strip opens with it in
    // full instead of fading it in.
    if (! cardRecords.started())
        emptyHint.value = emptyHint.target;

    // Joined with |= and not ||, so that each tick runs even when an earlier one has already
    // reported a change.
    changed |= playback.tick (dt);
    changed |= emptyHint.tick (dt);
    changed |= dropTarget.tickNotices (dt);

    changed |= externalDrag.tick (dt);

    // The order matters: updateCardTargets judges a card wide by the width target that placeCards
    // sets, and both run before cardRecords.tick so that a new layout starts to move in this
    // frame.
    placeCards();
    cardGestures.updateHover();
    // Read once a frame, so that isCardLit judges every card from the same mask. Relaxed order is
    // enough, as the bits are only drawn and no other data is read on the strength of them.
    litSlots = processor.keyPlayer.litSlots.load (std::memory_order_relaxed);
    updateCardTargets (playback.playingSlot());
    changed |= cardRecords.tick (dt);
    changed |= dropTarget.tickPhantom (dt);
    return changed;
}

void ChordStrip::placeCards()
{
    // The k-th span from layout belongs to the k-th entry of order, so both must come from the
    // same order. The phantom is passed by reference and gets its own targets there.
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
    // An empty label hides the key: StripCards::updateTargets then fades it out with its last
    // text.
    if (processor.keysMode() != cb::KeysMode::Strip || index < 0 || index >= slotCount())
        return {};
    return juce::String (cb::keyName (index));
}

bool ChordStrip::isCardLit (int index) const noexcept
{
    // The range is tested before the shift, which is undefined for a negative count or one past
    // the mask's width. A mask of 5 (binary 101) lights cards 0 and 2.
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
    // Painted back to front: a later call covers an earlier one.
    const auto geo = geometry();
    StripPainter::paintWell (g, geo, getWidth(), dropTarget.rejectFlash().value, emptyHint.value);

    const auto topline = processor.paramValues().topline;
    const auto paintSlot = [&] (const SlotVis& card)
    {
        CardPainter::paint (g, card, cardRects (card, geo.bandTop),
                            { topline, dropTarget.padName(), cardGestures.pointerInside(), cardGestures.pointer() });
    };
    // Cards fading out lie beneath the rest, so that the ones closing the gap slide over them.
    for (const auto& card : cardRecords.leaving())
        paintSlot (card);

    StripPainter::paintPhantom (g, geo, dropTarget.phantom());

    const auto dragged = cardGestures.carried();
    // The carried card is held back until after the playhead, so that it passes over both its
    // neighbours and the line.
    for (int i = 0; i < (int) cardRecords.size(); ++i)
        if (i != dragged)
            paintSlot (cardRecords[(size_t) i]);

    StripPainter::paintPlayhead (g, geo, cardRecords, slotLengths(), playback.position(), playback.amount().value);

    if (dragged >= 0)
        paintSlot (cardRecords[(size_t) dragged]);

    // A refused drag was asked for last, so its notice wins.
    const auto fullNotice = dropTarget.fullNotice().value;
    const auto dragNotice = externalDrag.notice().value;
    // Only the stronger notice is drawn: at 0.8 against 0.3 the drag's problem shows, and on a tie
    // the full-strip text does.
    if (dragNotice > fullNotice)
        StripPainter::paintNotice (g, geo, externalDrag.problem(), dragNotice);
    else
        StripPainter::paintNotice (g, geo, fullNoticeText, fullNotice);
}


/*
 * Keeps one animated record for each slot, in slot order, and a separate list of removed cards
 * that are still fading out. An edit reorders the records first, then follow copies the slots'
 * contents into them; place and updateTargets set where each value should go, and tick moves the
 * values there and reports whether anything changed. The edits come before follow because follow
 * evens out the count only at the end of the list and cannot tell which card was added or removed.
 */
#include "ui/strip/StripCards.h"

#include "ui/strip/StripDrawing.h"

#include <algorithm>

namespace
{
constexpr float wideCard = 96.0f; // wider cards spell out " BAR" / " BARS"

juce::String lengthLabel (double lengthBars, bool wide)
{
    // The limits lie between the menu's lengths: 0.5 gives the half sign, 1.0 gives "1" or "1
    // BAR", and 2.0 gives "2" or "2 BARS".
    if (lengthBars < 0.75)
        return juce::String::fromUTF8 ("\xc2\xbd");
    auto text = juce::String (juce::roundToInt (lengthBars));
    if (wide)
        text << (lengthBars > 1.5 ? " BARS" : " BAR");
    return text;
}
} // namespace

CardLayout::CardShape StripCards::shapeOf (const CardRecord& card)
{
    return { card.x.value, card.w.value, card.appear.value, card.lift.value, card.wide.value };
}

std::vector<CardLayout::CardShape> StripCards::shapes() const
{
    std::vector<CardLayout::CardShape> result;
    result.reserve (records.size());
    for (const auto& card : records)
        result.push_back (shapeOf (card));
    return result;
}

void StripCards::follow (const cb::Strip& strip, const std::function<juce::String (int)>& nameOf)
{
    const auto n = (int) strip.slots.size();
    // Surplus records leave from the end. If a middle slot went without remove being called first,
    // the last card fades and the others take over the names of their new slots.
    while ((int) size() > n)
    {
        auto gone = std::move (records.back());
        records.pop_back();
        gone.appear.target = 0.0f;
        leavingRecords.push_back (std::move (gone));
    }
    while ((int) size() < n)
    {
        // The first fill after construction shows at once; later cards fade in.
        CardRecord card;
        card.appear.value = ticked ? 0.0f : 1.0f;
        card.appear.target = 1.0f;
        records.push_back (std::move (card));
    }

    for (int i = 0; i < n; ++i)
    {
        const auto& slot = strip.slots[(size_t) i];
        auto& card = records[(size_t) i];
        card.name.set (nameOf (i), true);
        card.lengthBars = slot.lengthBars;
        card.inversionText.set (slot.inversionOverride ? "INV " + juce::String (*slot.inversionOverride) : juce::String(),
                                true);
        card.melody = slot.melody;
    }
}

void StripCards::remove (int index)
{
    if (! contains (index))
        return;
    // Only appear is ticked from now on, so the card fades where it stood while the others close
    // up.
    auto gone = records[(size_t) index];
    gone.appear.target = 0.0f;
    leavingRecords.push_back (std::move (gone));
    records.erase (records.begin() + index);
}

void StripCards::duplicate (int index)
{
    if (! contains (index))
        return;
    // The copy starts with no width at the original's right edge, so it opens out from there: an
    // original at x 100 with width 80 puts it at 180. It keeps the original's placed flag, without
    // which place would jump it to full width.
    auto card = records[(size_t) index];
    card.appear.value = 0.0f;
    card.appear.target = 1.0f;
    card.selected.value = card.selected.target = 0.0f;
    card.hover.value = card.hover.target = 0.0f;
    card.w.value = 0.0f;
    card.x.value += records[(size_t) index].w.value;
    records.insert (records.begin() + index + 1, std::move (card));
}

void StripCards::insertFrom (int index, const CardRecord& phantom)
{
    CardRecord card;
    card.appear.target = 1.0f;
    // A phantom still in view hands over its place and width, and the card starts partly faded in,
    // so the drop seems to turn solid. Setting placed keeps the next place call from jumping it to
    // its layout.
    if (phantom.appear.value > 0.001f)
    {
        card.x.value = card.x.target = phantom.x.value;
        card.w.value = card.w.target = phantom.w.value;
        card.placed = true;
        card.appear.value = 0.6f;
    }
    records.insert (records.begin() + index, std::move (card));
}

void StripCards::move (int from, int to)
{
    // The target index counts after the removal: moving 0 to 2 in A B C D leaves B C D, then gives
    // B C A D. Both indices must be in range, as neither is checked.
    auto moving = std::move (records[(size_t) from]);
    records.erase (records.begin() + from);
    records.insert (records.begin() + to, std::move (moving));
}

void StripCards::lift (int index, bool lifted)
{
    if (contains (index))
        records[(size_t) index].lift.target = lifted ? 1.0f : 0.0f;
}

void StripCards::unplace()
{
    // The next place call then sets each card straight to its layout instead of letting it glide
    // there.
    for (auto& card : records)
        card.placed = false;
}

void StripCards::place (const std::vector<int>& order, const std::vector<CardLayout::Span>& spans, int dragged,
                        float dragX, CardRecord& phantom)
{
    // Spans run parallel to order and must be at least as many. An entry is a record's index, or
    // phantomSlot, which has no record and must be handled before the lookup.
    for (size_t k = 0; k < order.size(); ++k)
    {
        const auto& span = spans[k];
        if (order[k] == CardLayout::phantomSlot)
        {
            phantom.x.target = span.x;
            phantom.w.target = span.w;
            continue;
        }

        auto& card = records[(size_t) order[k]];
        card.w.target = span.w;
        if (order[k] == dragged)
            card.x.value = card.x.target = dragX; // follows the pointer without lag
        else
            card.x.target = span.x;

        // A card without a place yet jumps to its first one; otherwise it would slide in from
        // wherever its values began.
        if (! card.placed)
        {
            card.x.value = card.x.target;
            card.w.value = card.w.target;
            card.placed = true;
        }
    }
}

void StripCards::updateTargets (const Targets& targets)
{
    for (int i = 0; i < (int) size(); ++i)
    {
        auto& card = records[(size_t) i];
        // Judged by the target and not the moving width, so that the text changes once, as a
        // resize begins. place must therefore have run first.
        const auto wide = card.w.target > wideCard;
        card.selected.target = i == targets.selected ? 1.0f : 0.0f;
        card.hover.target = i == targets.hovered ? 1.0f : 0.0f;
        // A held key lights its card as playback does; its sound is the audio thread's.
        card.playing.target = i == targets.playing || targets.isLit (i) ? 1.0f : 0.0f;
        card.wide.target = wide ? 1.0f : 0.0f;
        card.replacing.target = i == targets.replacing ? 1.0f : 0.0f;

        const auto key = targets.keyLabel (i);
        // The old text stays when the key goes, so that the label fades out instead of turning
        // blank at once.
        if (key.isNotEmpty())
            card.keyText = key;
        card.keyShown.target = key.isNotEmpty() ? 1.0f : 0.0f;

        // Read before the text is set. lengthLabel never returns an empty text, so this holds only
        // for a card not yet labelled, whose layout and key label then show without a fade.
        const auto firstFrame = card.lengthText.to.isEmpty();
        card.lengthText.set (lengthLabel (card.lengthBars, wide), true);
        if (firstFrame)
        {
            card.wide.value = card.wide.target;
            card.keyShown.value = card.keyShown.target;
        }
    }
}

bool StripCards::tickRecord (CardRecord& card, float dt)
{
    auto changed = false;
    for (auto* a : { &card.x, &card.w, &card.selected, &card.hover, &card.playing, &card.appear, &card.lift, &card.wide,
                     &card.keyShown, &card.replacing, &card.name.mix, &card.inversionText.mix, &card.lengthText.mix })
        changed |= a->tick (dt);
    return changed;
}

bool StripCards::tick (float dt)
{
    // From now on follow starts new cards invisible and lets them fade in.
    ticked = true;
    auto changed = false;
    for (auto& card : records)
        changed |= tickRecord (card, dt);

    for (auto& card : leavingRecords)
        changed |= card.appear.tick (dt);
    // A fade that has come down to the settled limit counts as finished, without waiting for
    // exactly zero.
    const auto gone = std::remove_if (leavingRecords.begin(), leavingRecords.end(),
                                      [] (const CardRecord& card) { return card.appear.value <= StripDrawing::settled; });
    if (gone != leavingRecords.end())
    {
        leavingRecords.erase (gone, leavingRecords.end());
        // Dropping a record is a change in itself: one more repaint clears its last trace.
        changed = true;
    }
    return changed;
}

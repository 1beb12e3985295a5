#include "ui/strip/ChordStrip.h"

#include "plugin/MidiExport.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/Theme.h"
#include "ui/strip/ChordEditorPanel.h"
#include "ui/widgets/PixelScale.h"

#include <cmath>

namespace
{
constexpr float cardGap = 6.0f;
constexpr float pixelsPerBar = 120.0f;   // a 1-bar card is at most 114 px wide
constexpr float bandHeight = 48.0f;
constexpr float areaHeight = 60.0f;
constexpr int reorderThreshold = 5;      // pixels before a press becomes a reorder
constexpr float dragOvershoot = 20.0f;   // the dragged card may leave the area by this much
constexpr float removeSize = 14.0f;      // the × badge, drawn and clicked alike
// A pad over a card replaces its chord, except within this much of its
// edges (a quarter of the card, at most 28 px), where it inserts beside it.
constexpr float replaceEdgeFraction = 0.25f;
constexpr float replaceEdgeLimit = 28.0f;

int intProperty (const juce::DynamicObject& object, const char* name, int fallback, int low, int high)
{
    const auto& value = object.getProperty (name);
    const auto number = value.isVoid() ? fallback : (int) value;
    return juce::jlimit (low, high, number);
}

const juce::String labelSeparator (juce::CharPointer_UTF8 (" \xe2\x80\x93 "));

const juce::Font& dragLabelFont()
{
    static const auto font = Theme::uiFont (10.5f, "Semibold", 0.14f);
    return font;
}

// The drag label image's width: the label's, up to 384 px, and its margins.
float dragLabelWidth (const juce::String& label)
{
    return (float) (juce::jmin (juce::roundToInt (dragLabelFont().getStringWidthFloat (label)), 384) + 36);
}
} // namespace

ChordStrip::ChordStrip (VantorChordsProcessor& owner) : processor (owner)
{
    // The well fills every pixel: nothing under the strip needs painting.
    setOpaque (true);
    addAndMakeVisible (playButton);
    addAndMakeVisible (followButton);
    addAndMakeVisible (dragButton);
    playButton.onClick = [this] { playClicked(); };
    followButton.setClickingTogglesState (true);
    followButton.setTooltip ("Follow host: while the host plays, the strip plays locked to its timeline");
    followAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, "follow", followButton);
    dragButton.onDragStart = [this] { startExternalDrag ("strip", stripLabel()); };
    refresh();
}

//==============================================================================
// Geometry

ChordStrip::Geometry ChordStrip::geometry() const
{
    const auto inner = juce::jmax (0, getWidth() - 40);
    const auto left = juce::jmin (inner, 62);
    const auto right = juce::jmin (inner - left, 134);
    const auto mid = inner - left - right;
    const auto top = (float) (juce::jmax (getHeight(), 0) - 60) / 2.0f;

    Geometry g;
    g.mid = (float) mid;
    g.area = { (float) (20 + left), top, (float) mid, areaHeight };
    g.x0 = (float) (20 + left) + cardGap;
    g.bandTop = top + cardGap;
    return g;
}

void ChordStrip::resized()
{
    const auto inner = juce::jmax (0, getWidth() - 40);
    const auto c = juce::jmin (inner, 52);
    const auto d = juce::jmin (inner - c, 124);
    // The play button sits a little above the middle, the Follow toggle
    // under it.
    const auto playY = (getHeight() - 52) / 2 - 9;
    playButton.setBounds (20 - (52 - c) / 2, playY, 52, 52);
    followButton.setBounds (playButton.getBounds().getCentreX() - 26, playY + 48, 52, 18);
    dragButton.setBounds (inner - d - (124 - d) / 2 + 20, (getHeight() - 52) / 2, 124, 52);

    // The next tick snaps every card to the new layout.
    for (auto& card : cards)
        card.placed = false;
}

int ChordStrip::slotCount() const
{
    return (int) processor.strip.slots.size();
}

double ChordStrip::slotLengthBars (int index) const
{
    if (index == phantomSlot)
        return 1.0;
    if (index >= 0 && index < slotCount())
        return processor.strip.slots[(size_t) index].lengthBars;
    return 1.0;
}

std::vector<ChordStrip::Span> ChordStrip::layout (const std::vector<int>& order) const
{
    std::vector<Span> spans;
    if (order.empty())
        return spans;

    auto total = 0.0;
    for (const auto index : order)
        total += slotLengthBars (index);

    const auto geo = geometry();
    const auto unit = total <= 0.0 ? pixelsPerBar
                                   : juce::jmin (pixelsPerBar, (juce::jmax (0.0f, geo.mid - 12.0f) + cardGap) / (float) total);
    auto x = geo.x0;
    spans.reserve (order.size());
    for (const auto index : order)
    {
        const auto width = unit * (float) slotLengthBars (index);
        spans.push_back ({ x, width - cardGap });
        x += width;
    }
    return spans;
}

std::vector<int> ChordStrip::displayOrder() const
{
    const auto n = slotCount();
    std::vector<int> order;
    order.reserve ((size_t) n + 1);

    if (reordering && pressIndex >= 0 && pressIndex < n)
    {
        for (int i = 0; i < n; ++i)
            if (i != pressIndex)
                order.push_back (i);
        const auto at = juce::jlimit (0, (int) order.size(), reorderTarget);
        order.insert (order.begin() + at, pressIndex);
        return order;
    }

    for (int i = 0; i < n; ++i)
        order.push_back (i);
    if (dropIndex >= 0)
        order.insert (order.begin() + juce::jmin (dropIndex, n), phantomSlot);
    return order;
}

ChordStrip::DropTarget ChordStrip::dropTargetAt (float x) const
{
    // Where the cards sit without a phantom, so that the answer does not
    // move while the phantom opens or closes under the pointer.
    const auto n = slotCount();
    std::vector<int> plain;
    for (int i = 0; i < n; ++i)
        plain.push_back (i);
    const auto spans = layout (plain);

    for (int i = 0; i < n; ++i)
    {
        const auto& span = spans[(size_t) i];
        const auto edge = juce::jmin (span.w * replaceEdgeFraction, replaceEdgeLimit);
        if (span.x + edge <= x && x < span.x + span.w - edge)
            return { i, -1 };
    }
    return { -1, n < maxSlots ? insertIndexAt (x) : -1 };
}

int ChordStrip::insertIndexAt (float x) const
{
    const auto n = slotCount();
    if (n == 0)
        return 0;

    std::vector<int> plain;
    for (int i = 0; i < n; ++i)
        plain.push_back (i);
    const auto spans = layout (plain);

    auto best = 0;
    auto bestDistance = std::numeric_limits<float>::max();
    for (int k = 0; k <= n; ++k)
    {
        const auto p = k < n ? spans[(size_t) k].x : spans.back().x + spans.back().w + cardGap;
        const auto distance = std::abs (p - x);
        if (distance < bestDistance)
        {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

ChordStrip::CardRects ChordStrip::cardRects (const SlotVis& card, float bandTop)
{
    const auto x = card.x.value;
    const auto w = juce::jmax (card.w.value, 0.0f);
    const auto inset = 5.0f * (1.0f - card.appear.value);
    const auto y = bandTop + inset - 2.0f * card.lift.value;

    CardRects r;
    r.body = { x, y, w, juce::jmax (bandHeight - 2.0f * inset, 0.0f) };

    // The name's side margins grow from 2 to 6 px as the card widens from 40 to 60 px.
    const auto pad = w < 40.0f ? 2.0f : 2.0f + 4.0f * juce::jmin (1.0f, (w - 40.0f) / 20.0f);
    r.name = { x + pad, y + 5.0f, juce::jmax (w - 2.0f * pad, 0.0f), 20.0f };

    // The pill is centred on narrow cards and slides to the left edge as the
    // card widens from 28 to 40 px.
    const auto pw = juce::jmin (juce::jmax (w - 4.0f, 0.0f), 20.0f + 24.0f * card.wide.value);
    const auto centred = x + w / 2.0f - pw / 2.0f;
    const auto px = centred + (x + 5.0f - centred) * juce::jlimit (0.0f, 1.0f, (w - 28.0f) / 12.0f);
    r.pill = { px, r.body.getBottom() - 19.0f, pw, 14.0f };

    // The badge sits on the top edge, above the name's box, so that it fits
    // every card: at the right end of a wide card, centred on a narrow one.
    const auto cx = x + juce::jmax (w / 2.0f, w - removeSize / 2.0f);
    r.remove = { cx - removeSize / 2.0f, y + 5.0f - removeSize, removeSize, removeSize };
    return r;
}

ChordStrip::CardRects ChordStrip::cardRects (int index) const
{
    return validIndex (index) ? cardRects (cards[(size_t) index], geometry().bandTop) : CardRects {};
}

bool ChordStrip::showsRemove (int index) const
{
    return validIndex (index) && (index == selectedIndex || index == hoverIndex);
}

int ChordStrip::slotAt (juce::Point<float> point) const
{
    const auto top = geometry().bandTop;
    const auto hits = [&] (int i)
    {
        const auto& card = cards[(size_t) i];
        return card.x.value <= point.x && point.x < card.x.value + juce::jmax (card.w.value, 0.0f)
               && top <= point.y && point.y < top + bandHeight;
    };

    // A shown × belongs to its card where it rises above the band; the
    // dragged card and later cards are drawn on top, so they are hit first.
    const auto dragged = reordering && validIndex (pressIndex) ? pressIndex : -1;
    if (showsRemove (dragged) && cardRects (dragged).remove.contains (point))
        return dragged;
    for (int i = (int) cards.size() - 1; i >= 0; --i)
        if (showsRemove (i) && cardRects (i).remove.contains (point))
            return i;

    if (dragged >= 0 && hits (dragged))
        return dragged;
    for (int i = 0; i < (int) cards.size(); ++i)
        if (hits (i))
            return i;
    return -1;
}

ChordStrip::SlotPart ChordStrip::partAt (int index, juce::Point<float> point) const
{
    if (! validIndex (index))
        return SlotPart::none;

    const auto rects = cardRects (index);
    if (showsRemove (index) && rects.remove.contains (point))
        return SlotPart::remove;

    // The pill's hit box is 2 px larger on each side than the pill.
    if (rects.pill.expanded (2.0f).contains (point))
        return SlotPart::length;

    return SlotPart::body;
}

//==============================================================================
// Selection, names and edits

void ChordStrip::setSelected (int index)
{
    if (index == selectedIndex)
        return;
    selectedIndex = index;
    repaint();
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
    if (onSelectionChanged)
        onSelectionChanged (index);
}

juce::String ChordStrip::slotName (int index, bool forFileName) const
{
    if (index < 0 || index >= slotCount())
        return {};
    return cb::slotName (processor.strip.slots[(size_t) index], processor.paramValues(), forFileName);
}

juce::String ChordStrip::stripLabel() const
{
    juce::StringArray names;
    for (const auto& card : cards)
        names.add (card.name.to);
    return names.joinIntoString (labelSeparator);
}

void ChordStrip::removeSlot (int index)
{
    if (! validIndex (index))
        return;

    auto leaving = cards[(size_t) index];
    leaving.appear.target = 0.0f;
    leavingCards.push_back (std::move (leaving));
    cards.erase (cards.begin() + index);

    if (index < slotCount())
    {
        auto after = processor.strip;
        after.slots.erase (after.slots.begin() + index);
        processor.history.editStrip (after);
    }

    if (index == selectedIndex)
        setSelected (-1);
    else if (index < selectedIndex)
        setSelected (selectedIndex - 1);

    refresh();
}

void ChordStrip::cycleLength (int index)
{
    auto after = processor.strip;
    if (index >= 0 && index < slotCount())
    {
        auto& length = after.slots[(size_t) index].lengthBars;
        length = length < 0.75 ? 1.0 : (length < 1.5 ? 2.0 : 0.5);
    }
    processor.history.editStrip (after);
    refresh();
}

void ChordStrip::refresh()
{
    const auto n = slotCount();
    if ((int) cards.size() != n || pressIndex >= n)
        cancelReorder();

    while ((int) cards.size() > n)
    {
        auto leaving = std::move (cards.back());
        cards.pop_back();
        leaving.appear.target = 0.0f;
        leavingCards.push_back (std::move (leaving));
    }
    while ((int) cards.size() < n)
    {
        // The first fill after construction shows at once; later cards fade in.
        SlotVis card;
        card.appear.value = ticked ? 0.0f : 1.0f;
        card.appear.target = 1.0f;
        cards.push_back (std::move (card));
    }

    for (int i = 0; i < n; ++i)
    {
        const auto& slot = processor.strip.slots[(size_t) i];
        auto& card = cards[(size_t) i];
        card.name.set (slotName (i, false), true);
        card.lengthBars = slot.lengthBars;
        card.inversionText.set (slot.inversionOverride ? "INV " + juce::String (*slot.inversionOverride) : juce::String(),
                                true);
        card.melody = slot.melody;
    }

    if (selectedIndex >= n && selectedIndex != -1)
        setSelected (-1);
    updateHover();
    followStripForChordEditor();

    const auto empty = n == 0;
    playButton.setEnabled (! empty);
    dragButton.setEnabled (! empty);
    emptyHint.target = empty ? 1.0f : 0.0f;

    // An emptied strip stops its own playback, never a library preview.
    if (empty && processor.engine.isPlaying() && ! (isOtherPreviewActive && isOtherPreviewActive()))
        processor.engine.stop();

    repaint();
}

void ChordStrip::refreshIfCountChanged()
{
    if ((int) cards.size() != slotCount())
        refresh();
}

bool ChordStrip::handleRemoveKey (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if ((code != juce::KeyPress::deleteKey && code != juce::KeyPress::backspaceKey)
        || key.getModifiers().isAnyModifierKeyDown())
        return false;

    refreshIfCountChanged();
    if (! validIndex (selectedIndex) || reordering)
        return false;

    removeSlot (selectedIndex);
    return true;
}

bool ChordStrip::handleKey (const juce::KeyPress& key)
{
    // A strip key ends a chord editor session first, so that its edit is a step of its own.
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey || code == juce::KeyPress::leftKey
        || code == juce::KeyPress::rightKey)
        closeChordEditor (true);

    if (handleRemoveKey (key))
        return true;

    if (code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey)
        return false;

    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCommandDown() != mods.isCtrlDown())
        return false;

    refreshIfCountChanged();
    if (reordering || slotCount() == 0)
        return false;

    const auto delta = code == juce::KeyPress::leftKey ? -1 : 1;
    if (mods.isAltDown() || mods.isCtrlDown())
        return moveSelectedCard (delta);

    moveSelection (delta);
    return true;
}

void ChordStrip::moveSelection (int delta)
{
    const auto n = slotCount();
    if (n == 0)
        return;

    const auto next = validIndex (selectedIndex) ? juce::jlimit (0, n - 1, selectedIndex + delta)
                                                 : (delta < 0 ? n - 1 : 0);
    setSelected (next);
}

bool ChordStrip::moveSelectedCard (int delta)
{
    if (! validIndex (selectedIndex) || reordering)
        return false;

    const auto to = selectedIndex + delta;
    if (! validIndex (to))
        return false;

    commitReorder (selectedIndex, to);
    return true;
}

juce::String ChordStrip::cardDescription (int index) const
{
    if (index < 0 || index >= slotCount())
        return {};

    const auto bars = slotLengthBars (index);
    const auto length = bars < 0.75 ? juce::String ("half a bar") : (bars < 1.5 ? juce::String ("1 bar") : juce::String ("2 bars"));
    return slotName (index, false) + ", " + length + ", card " + juce::String (index + 1) + " of " + juce::String (slotCount());
}

std::unique_ptr<juce::AccessibilityHandler> ChordStrip::createAccessibilityHandler()
{
    // The cards are drawn, not components: the strip reads out the selected one.
    class Value : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit Value (ChordStrip& owner) : strip (owner) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override
        {
            const auto n = strip.slotCount();
            if (n == 0)
                return "empty";
            return strip.validIndex (strip.selectedIndex) ? strip.cardDescription (strip.selectedIndex)
                                                          : juce::String (n) + (n == 1 ? " card" : " cards") + ", none selected";
        }
        void setValueAsString (const juce::String&) override {}

    private:
        ChordStrip& strip;
    };

    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::list,
                                                         juce::AccessibilityActions(),
                                                         juce::AccessibilityHandler::Interfaces { std::make_unique<Value> (*this) });
}

void ChordStrip::cancelReorder()
{
    if (reordering && validIndex (pressIndex))
        cards[(size_t) pressIndex].lift.target = 0.0f;
    reordering = false;
    pressIndex = -1;
    pressPart = SlotPart::none;
    reorderTarget = -1;
}

//==============================================================================
// Mouse gestures

void ChordStrip::followPointer (juce::Point<float> position, bool inside)
{
    pointer = position;
    pointerInside = inside;
    updateHover();
}

void ChordStrip::updateHover()
{
    // Cards move under a resting pointer, so this runs after every change
    // of the cards and every frame, not only when the mouse moves.
    hoverIndex = pointerInside && ! reordering ? slotAt (pointer) : -1;
}

void ChordStrip::mouseEnter (const juce::MouseEvent& e)
{
    followPointer (e.position, true);
}

void ChordStrip::mouseMove (const juce::MouseEvent& e)
{
    followPointer (e.position, true);
}

void ChordStrip::mouseExit (const juce::MouseEvent& e)
{
    followPointer (e.position, false);
}

void ChordStrip::mouseDown (const juce::MouseEvent& e)
{
    refreshIfCountChanged();
    followPointer (e.position, true);
    reordering = false;
    externalDragStarted = false;

    if (e.mods.isPopupMenu())
    {
        pressIndex = -1;
        pressPart = SlotPart::none;
        const auto index = slotAt (e.position);
        if (validIndex (index))
            showCardMenu (index);
        return;
    }

    pressIndex = slotAt (e.position);
    pressPart = partAt (pressIndex, e.position);
    if (pressPart == SlotPart::body)
        startCardAudition (pressIndex);
}

void ChordStrip::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    const auto index = slotAt (e.position);
    if (validIndex (index) && partAt (index, e.position) == SlotPart::body)
        openChordEditor (index);
}

void ChordStrip::mouseDrag (const juce::MouseEvent& e)
{
    refreshIfCountChanged();
    followPointer (e.position, getLocalBounds().toFloat().contains (e.position));
    if (! validIndex (pressIndex) || pressPart != SlotPart::body || externalDragStarted)
        return;

    auto& card = cards[(size_t) pressIndex];
    if (! reordering)
    {
        if (juce::roundToInt (e.getDistanceFromDragStart()) < reorderThreshold)
            return;
        // Picking the card up ends its sound, as on the pads.
        stopCardAudition();
        reordering = true;
        grabOffset = e.getMouseDownX() - card.x.value;
        card.lift.target = 1.0f;
    }

    const auto geo = geometry();
    const auto low = geo.x0 - dragOvershoot;
    const auto high = geo.x0 + juce::jmax (geo.mid - 12.0f, 0.0f) - card.w.value + dragOvershoot;
    dragX = e.position.x - grabOffset;
    if (dragX < low)
        dragX = low;
    else if (dragX > high)
        dragX = high;

    reorderTarget = reorderTargetFor (dragX);

    if (! pointerLeftContainer (e))
        return;

    // The card left the plug-in window: it goes back to its place and the
    // host gets a file for that one slot.
    reordering = false;
    card.lift.target = 0.0f;
    externalDragStarted = true;
    startExternalDrag ("slot:" + juce::String (pressIndex), card.name.to);
}

int ChordStrip::reorderTargetFor (float x) const
{
    std::vector<int> others;
    for (int i = 0; i < slotCount(); ++i)
        if (i != pressIndex)
            others.push_back (i);

    auto best = 0;
    auto bestDistance = std::numeric_limits<float>::max();
    for (int j = 0; j <= (int) others.size(); ++j)
    {
        auto order = others;
        order.insert (order.begin() + j, pressIndex);
        const auto distance = std::abs (layout (order)[(size_t) j].x - x);
        if (distance < bestDistance)
        {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

bool ChordStrip::pointerLeftContainer (const juce::MouseEvent& e) const
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (const_cast<ChordStrip*> (this));
    auto* containerComponent = dynamic_cast<juce::Component*> (container);
    if (containerComponent == nullptr)
        return false;

    const auto p = containerComponent->getLocalPoint (this, e.position).roundToInt();
    return ! (p.x >= 0 && p.y >= 0 && p.x < containerComponent->getWidth() && p.y < containerComponent->getHeight());
}

void ChordStrip::mouseUp (const juce::MouseEvent& e)
{
    refreshIfCountChanged();
    pointer = e.position;
    pointerInside = getLocalBounds().toFloat().contains (e.position);
    const auto pressed = pressIndex;
    pressIndex = -1;
    stopCardAudition();

    if (externalDragStarted)
    {
        externalDragStarted = false;
        return;
    }

    if (reordering)
    {
        reordering = false;
        if (validIndex (pressed))
        {
            cards[(size_t) pressed].lift.target = 0.0f;
            if (reorderTarget != pressed && reorderTarget >= 0 && reorderTarget < (int) cards.size())
                commitReorder (pressed, reorderTarget);
        }
        return;
    }

    // The second click of a double-click opens the chord editor; it does
    // not undo the first click's selection.
    if (e.getNumberOfClicks() > 1 && pressPart == SlotPart::body)
        return;

    clickReleased (pressed, e.position);
}

void ChordStrip::commitReorder (int from, int to)
{
    auto moving = std::move (cards[(size_t) from]);
    cards.erase (cards.begin() + from);
    cards.insert (cards.begin() + to, std::move (moving));
    auto after = processor.strip;
    after.move (from, to);
    processor.history.editStrip (after);

    auto s = selectedIndex;
    if (s == from)
        s = to;
    else if (from < s && s <= to)
        --s;
    else if (to <= s && s < from)
        ++s;
    setSelected (s);
    refresh();
}

void ChordStrip::clickReleased (int pressed, juce::Point<float> position)
{
    const auto released = slotAt (position);

    if (pressed < 0)
    {
        const auto area = geometry().area;
        if (released < 0 && area.contains (position))
            setSelected (-1);
        return;
    }

    if (! validIndex (pressed) || released != pressed || partAt (pressed, position) != pressPart)
        return;

    switch (pressPart)
    {
        case SlotPart::body:   setSelected (pressed == selectedIndex ? -1 : pressed); break;
        case SlotPart::length: cycleLength (pressed); break;
        case SlotPart::remove: removeSlot (pressed); break;
        case SlotPart::none:   break;
    }
}

//==============================================================================
// Pads dropped onto the strip

bool ChordStrip::decodePadDrag (const juce::var& description, cb::RelChord& chord, juce::String& name) const
{
    const auto* object = description.getDynamicObject();
    if (object == nullptr || ! (bool) object->getProperty ("padChord"))
        return false;

    chord.rootOffset = intProperty (*object, "root", 0, 0, 11);
    chord.quality = static_cast<cb::Quality> (intProperty (*object, "quality", 0, 0, 24));
    chord.bassOffset = intProperty (*object, "bass", -1, -1, 11);
    chord.roman = object->getProperty ("roman").toString().toStdString();
    name = object->getProperty ("name").toString();
    return true;
}

bool ChordStrip::isInterestedInDragSource (const SourceDetails& details)
{
    cb::RelChord chord;
    juce::String name;
    return decodePadDrag (details.description, chord, name);
}

void ChordStrip::rejectDrop()
{
    rejectTimer = rejectSeconds;
    rejectFlash.target = 1.0f;
}

void ChordStrip::itemDragEnter (const SourceDetails& details)
{
    refreshIfCountChanged();
    cancelReorder();
    clearDropTarget();
    updateDropTarget (details);
}

void ChordStrip::itemDragMove (const SourceDetails& details)
{
    updateDropTarget (details);
}

void ChordStrip::itemDragExit (const SourceDetails&)
{
    clearDropTarget();
}

void ChordStrip::itemDropped (const SourceDetails& details)
{
    refreshIfCountChanged();
    cancelReorder();

    cb::RelChord chord;
    juce::String name;
    if (decodePadDrag (details.description, chord, name))
    {
        const auto target = dropTargetAt ((float) details.localPosition.x);
        if (validIndex (target.replace))
            replaceChord (target.replace, chord);
        else if (target.insert >= 0)
            dropPad (chord, target.insert);
        else
            rejectDrop();
    }

    clearDropTarget();
    phantom.appear.value = 0.0f;
}

void ChordStrip::clearDropTarget()
{
    dropIndex = -1;
    replaceIndex = -1;
    phantom.appear.target = 0.0f;
    fullNotice.target = 0.0f;
}

void ChordStrip::updateDropTarget (const SourceDetails& details)
{
    cb::RelChord chord;
    juce::String name;
    decodePadDrag (details.description, chord, name);
    const auto target = dropTargetAt ((float) details.localPosition.x);

    replaceIndex = target.replace;
    replaceName = name;

    // Over a full strip's gaps: the outline flashes once and a notice stays.
    const auto refused = target.replace < 0 && target.insert < 0;
    if (refused && fullNotice.target < 1.0f)
        rejectDrop();
    fullNotice.target = refused ? 1.0f : 0.0f;

    const auto opening = dropIndex < 0 && target.insert >= 0;
    dropIndex = target.insert;
    phantom.appear.target = dropIndex >= 0 ? 1.0f : 0.0f;
    if (! opening)
        return;

    // The phantom opens from zero width at its place.
    phantom.name.set (name, false);
    phantom.lengthBars = 1.0;
    const auto order = displayOrder();
    const auto spans = layout (order);
    for (size_t k = 0; k < order.size(); ++k)
    {
        if (order[k] != phantomSlot)
            continue;
        phantom.x.value = phantom.x.target = spans[k].x;
        phantom.w.value = phantom.w.target = 0.0f;
    }
}

void ChordStrip::dropPad (const cb::RelChord& chord, int index)
{
    const auto at = juce::jlimit (0, slotCount(), index);

    cb::StripSlot slot;
    slot.chord = chord;
    slot.lengthBars = 1.0;
    auto after = processor.strip;
    if (! after.add (slot))
    {
        rejectDrop();
        return;
    }
    const auto last = (int) after.slots.size() - 1;
    if (at != last)
        after.move (last, at);

    // The new card continues from the phantom's shape when it was showing.
    SlotVis card;
    card.appear.target = 1.0f;
    if (phantom.appear.value > 0.001f)
    {
        card.x.value = card.x.target = phantom.x.value;
        card.w.value = card.w.target = phantom.w.value;
        card.placed = true;
        card.appear.value = 0.6f;
    }
    cards.insert (cards.begin() + at, std::move (card));
    processor.history.editStrip (after);

    if (selectedIndex >= at)
        setSelected (selectedIndex + 1);

    refresh();
}

//==============================================================================
// Transport and drags towards the host

bool ChordStrip::isStripPlaying() const
{
    if (processor.isFollowingHost())
        return true;
    return processor.engine.isPlaying() && ! (isOtherPreviewActive && isOtherPreviewActive());
}

void ChordStrip::playClicked()
{
    // While the strip follows the host, the host's transport starts and stops it.
    if (slotCount() == 0 || processor.isFollowingHost())
        return;
    if (onBeforePlay)
        onBeforePlay();
    // Ending a library preview stops the engine, so a click during a preview
    // starts the strip.
    if (processor.engine.isPlaying())
        processor.engine.stop();
    else
        processor.engine.play();
}

ChordNameFit::Fit ChordStrip::fitDragLabel (const juce::String& label)
{
    return ChordNameFit::fitLine (label, labelSeparator, dragLabelFont(), juce::jmax (dragLabelWidth (label) - 24.0f, 0.0f));
}

void ChordStrip::startExternalDrag (const juce::var& description, const juce::String& label)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (slotCount() == 0 || container == nullptr)
        return;

    juce::Component* source = description.toString() == "strip" ? static_cast<juce::Component*> (&dragButton) : this;
    container->startDragging (description, source, dragLabelImage (label, dynamic_cast<juce::Component*> (container)),
                              false, nullptr, nullptr);
}

juce::ScaledImage ChordStrip::dragLabelImage (const juce::String& label, const juce::Component* shownIn) const
{
    const auto w = dragLabelWidth (label);
    constexpr float h = 30.0f;
    // Drawn at the pixels it covers on screen (at least twice its size). It
    // is shown inside the drag container, which the editor's size does not
    // scale, so it is handed over at the strip's scale relative to that.
    const auto scale = juce::jmax (2.0f, PixelScale::of (*this));
    const auto relative = getApproximateScaleFactorForComponent (this)
                        / (shownIn != nullptr ? getApproximateScaleFactorForComponent (shownIn) : 1.0f);

    juce::Image image (juce::Image::ARGB, juce::roundToInt (w * scale), juce::roundToInt (h * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    const juce::Rectangle<float> box (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), 28.0f);
    g.setColour (Theme::surface2.withAlpha ((juce::uint8) 0xf0));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (Theme::accent);
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
    ChordNameFit::draw (g, fitDragLabel (label), { 13.0f, 1.0f, juce::jmax (w - 24.0f, 0.0f), 28.0f },
                        juce::Justification::centred);
    return juce::ScaledImage (image, (double) (scale / relative));
}

bool ChordStrip::prepareExternalDrag (const juce::var& description, juce::StringArray& files)
{
    const auto drag = cb::writeDragFile (description, processor.strip, processor.paramValues(), processor.seed,
                                         processor.exportTempo(), cb::DragFileFolder::forUser());
    if (drag.problem.isNotEmpty())
        showDragProblem (drag.problem);
    if (! drag.written())
        return false;

    files.add (drag.file.getFullPathName());
    return true;
}

void ChordStrip::showDragProblem (const juce::String& problem)
{
    dragProblem = problem;
    dragProblemTimer = dragProblemSeconds;
    dragNotice.target = 1.0f;
    repaint();
}

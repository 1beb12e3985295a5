/*
 * Hands callbacks to the gesture, keyboard, playback, drop and editor parts and turns what they
 * report into edits. The processor's slots and cardRecords run in parallel and share their indices
 * with selectedIndex; the strip can also change elsewhere, so several handlers first call
 * refreshIfCountChanged(). An edit that adds, moves or removes a card changes both lists, shifts
 * the selection and then calls refresh(), which updates texts, enabled states and the open chord
 * editor. Sound takes another path: heardNotes() voices a held card or a newly chosen chord from
 * the current strip and audition plays it.
 */
#include "ui/strip/ChordStrip.h"

#include "engine/EventAssembly.h"
#include "library/StripVoicing.h"
#include "plugin/MidiExport.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/pads/PadDragPayload.h"
#include "ui/theme/Theme.h"
#include "ui/strip/ChordEditorPanel.h"
#include "ui/strip/DragLabel.h"
#include "ui/strip/MidiDropPrompt.h"
#include "ui/widgets/PixelScale.h"
#include "ui/widgets/ReadOnlyTextValue.h"

#include <cmath>

// captureButton takes owner rather than the processor member because it is declared earlier in the
// class, so that reference is not bound yet when the button is built. Members declared after
// processor, such as stripEdits and playback, may use it in their initialisers. Keep this in mind
// when moving declarations.
ChordStrip::ChordStrip (VantorChordsProcessor& owner) : captureButton (owner), processor (owner), audition (owner.engine)
{
    // The well fills every pixel: nothing under the strip needs painting.
    setOpaque (true);
    addAndMakeVisible (playButton);
    addAndMakeVisible (followButton);
    addAndMakeVisible (dragButton);
    addAndMakeVisible (cardsFocus);
    cardsFocus.selectedCard = [this]() -> std::optional<juce::Rectangle<float>>
    {
        if (! validIndex (selectedIndex))
            return std::nullopt;
        // The focus component wants the card in its own coordinates, while cardRects() answers in
        // the strip's. With cardsFocus at x = 100, a card at x = 130 becomes 30.
        return cardRects (selectedIndex).body - cardsFocus.getPosition().toFloat();
    };
    cardsFocus.onReturn = [this]
    {
        // Returning false leaves Return unused when no card is selected.
        if (! validIndex (selectedIndex))
            return false;
        openChordEditor (selectedIndex);
        return true;
    };
    dragButton.onExportKey = [this] { if (onExportKey) onExportKey(); };
    addAndMakeVisible (captureButton);
    captureButton.onStripFull = [this] { showFullNotice(); };
    playButton.onClick = [this] { playback.playClicked(); };
    // The optional callbacks are looked up when the lambda runs, not when it is made, so the owner
    // can set them after construction. An unset isOtherPreviewActive counts as no other preview.
    playback.otherPreviewPlays = [this] { return isOtherPreviewActive && isOtherPreviewActive(); };
    playback.beforePlay = [this]
    {
        if (onBeforePlay)
            onBeforePlay();
    };
    // A click must flip the toggle state by itself, since the attachment below carries that state
    // to the "follow" parameter and back. The attachment is declared after the button and so is
    // destroyed before it, while it can still detach its listener.
    followButton.setClickingTogglesState (true);
    followButton.setTooltip ("Follow host: while the host plays, the strip plays locked to its timeline");
    followAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, "follow", followButton);
    dragButton.onDragStart = [this]
    {
        if (slotCount() > 0)
            externalDrag.start ("strip", stripLabel(), dragButton);
    };
    chordEditing.cardArea = [this] (int index) { return cardRects (index).body.getSmallestIntegerContainer(); };
    chordEditing.onChordApplied = [this] (int index) { chordApplied (index); };
    chordEditing.onClosing = [this] { audition.endChoice(); };
    chordEditing.onRestored = [this] { refresh(); };
    // The callbacks have to be in place before the first refresh(), which already calls into
    // cardGestures and chordEditing.
    wireGestures();
    refresh();
}

void ChordStrip::wireGestures()
{
    cardGestures.cardAt = [this] (juce::Point<float> p) { return slotAt (p); };
    cardGestures.partAt = [this] (int index, juce::Point<float> p) { return partAt (index, p); };
    cardGestures.layout = [this] { return cardLayout(); };
    cardGestures.lengths = [this] { return slotLengths(); };
    cardGestures.openMenu = [this] (int index) { showCardMenu (index); };
    cardGestures.openEditor = [this] (int index) { openChordEditor (index); };
    cardGestures.holdCard = [this] (int index) { startCardAudition (index); };
    cardGestures.releaseCard = [this] { stopCardAudition(); };
    cardGestures.moveCard = [this] (int from, int to) { commitReorder (from, to); };
    cardGestures.dragOut = [this] (int index, const juce::String& name)
    {
        // The description carries the card's index, so the third card travels as "slot:2".
        // prepareExternalDrag() receives this text back when the drag leaves for the host.
        if (slotCount() > 0)
            externalDrag.start ("slot:" + juce::String (index), name, *this);
    };
    cardGestures.clicked = [this] (int index, SlotPart part) { cardClicked (index, part); };
    stripKeyboard.selected = [this] { return selectedIndex; };
    stripKeyboard.count = [this] { return slotCount(); };
    // count asks the strip but isCard asks the records. The two can disagree until sync has run
    // refreshIfCountChanged().
    stripKeyboard.isCard = [this] (int index) { return validIndex (index); };
    stripKeyboard.reordering = [this] { return cardGestures.isReordering(); };
    stripKeyboard.sync = [this] { refreshIfCountChanged(); };
    stripKeyboard.endChordEditor = [this] { closeChordEditor (true); };
    stripKeyboard.select = [this] (int index) { setSelected (index); };
    stripKeyboard.moveCard = [this] (int from, int to) { commitReorder (from, to); };
    // Removing by key selects a neighbour, so pressing Delete again continues along the strip. The
    // card's × and the menu leave selectNeighbour false.
    stripKeyboard.removeSelected = [this] (int index) { removeSlot (index, true); };
    cardGestures.clickedBeside = [this] (juce::Point<float> p)
    {
        // A click between or beside the cards clears the selection only inside the well's card
        // area; a click elsewhere on the strip keeps it.
        if (geometry().area.contains (p))
            setSelected (-1);
    };
}

ChordStrip::~ChordStrip()
{
    // Both calls belong in the destructor's body: closing the editor can call back into this strip
    // and its audition, and the members are still alive here.
    closeChordEditor (true);
    stopCardAudition();
}

//==============================================================================
// A held card's sound

std::vector<int> ChordStrip::heardNotes (int index) const
{
    // Tested against the strip and not the records, since the index is used on the voiced result.
    // The lookup below relies on voiceStrip() giving one entry per slot, in slot order.
    if (index < 0 || index >= slotCount())
        return {};

    // The whole strip is voiced: voice leading and the slot's own inversion
    // depend on it, and the card must sound as it plays.
    const auto p = processor.paramValues();
    const auto voiced = cb::voiceStrip (processor.strip, p.root, static_cast<cb::Scale> (p.scale), p.complexity,
                                        cb::voicingFor (p));
    return voiced[(size_t) index].notes;
}

void ChordStrip::startCardAudition (int index)
{
    // Sounds over a playing strip too, as the pads do.
    if (validIndex (index) && index < slotCount())
        audition.holdCard (index, heardNotes (index));
}

void ChordStrip::stopCardAudition()
{
    audition.releaseCard();
}

//==============================================================================
// The chord editor's session

void ChordStrip::openChordEditor (int index)
{
    refreshIfCountChanged();
    // An open session ends first and keeps its chord. The count is brought up to date before that,
    // so that index is tested against current records. The card is selected only when the editor
    // really opened.
    closeChordEditor (true);
    if (validIndex (index) && chordEditing.open (index))
        setSelected (index);
}

void ChordStrip::closeChordEditor (bool keep)
{
    chordEditing.close (keep);
}

bool ChordStrip::handleChordEditorKey (const juce::KeyPress& key)
{
    return chordEditing.handleKey (key);
}

void ChordStrip::chordApplied (int index)
{
    // The chord is already in the strip when this is called. refresh() brings the card's text up
    // to date, and heardNotes() then voices the strip with the new chord in it.
    refresh();

    // Each choice is heard until the next one, or for a moment.
    audition.soundChoice (heardNotes (index));
}

//==============================================================================
// Geometry

void ChordStrip::resized()
{
    // The layout leaves 20 pixels at each side, then gives the play column up to 52 and the drag
    // column up to 124 of what remains. A width of 600 gives inner = 560, the play button at x =
    // 20 and the drag button at 560 - 124 + 20 = 456, ending at 580.
    const auto inner = juce::jmax (0, getWidth() - 40);
    const auto c = juce::jmin (inner, 52);
    const auto d = juce::jmin (inner - c, 124);
    // The play button sits a little above the middle, the Follow toggle
    // under it.
    const auto playY = (getHeight() - 52) / 2 - 9;
    // The buttons keep their size when their column shrinks and are centred on it instead. At a
    // width of 60, inner and c are 20, so the button starts at 20 - 16 = 4 and its middle, 30, is
    // the middle of the column from 20 to 40.
    playButton.setBounds (20 - (52 - c) / 2, playY, 52, 52);
    followButton.setBounds (playButton.getBounds().getCentreX() - 26, playY + 48, 52, 18);
    // The drag button mirrors the play button, the record toggle under it.
    dragButton.setBounds (inner - d - (124 - d) / 2 + 20, playY, 124, 52);
    captureButton.setBounds (dragButton.getBounds().getCentreX() - 26, playY + 50, 52, 18);
    cardsFocus.setBounds (geometry().area.getSmallestIntegerContainer());

    // The next tick snaps every card to the new layout.
    cardRecords.unplace();
}

int ChordStrip::slotCount() const
{
    return (int) processor.strip.slots.size();
}

double ChordStrip::slotLengthBars (int index) const
{
    // The phantom is as long as the slot dropPad() creates, so the gap shown has the length of the
    // card that will fill it. An index outside the strip also counts as one bar.
    if (index == phantomSlot)
        return 1.0;
    if (index >= 0 && index < slotCount())
        return processor.strip.slots[(size_t) index].lengthBars;
    return 1.0;
}

std::vector<double> ChordStrip::lengthsOf (const std::vector<int>& order) const
{
    std::vector<double> lengths;
    lengths.reserve (order.size());
    for (const auto index : order)
        lengths.push_back (slotLengthBars (index));
    return lengths;
}

std::vector<double> ChordStrip::slotLengths() const
{
    std::vector<double> lengths;
    for (int i = 0; i < slotCount(); ++i)
        lengths.push_back (slotLengthBars (i));
    return lengths;
}

std::vector<ChordStrip::Span> ChordStrip::layout (const std::vector<int>& order) const
{
    return cardLayout().spans (lengthsOf (order));
}

std::vector<int> ChordStrip::displayOrder() const
{
    const auto n = slotCount();
    const auto carried = cardGestures.carried();
    // A carried index the strip no longer has is treated as no carried card: with three slots
    // left, a carried index of 3 becomes -1.
    const auto moving = carried < n ? carried : -1;
    return CardLayout::displayOrder (n, moving, cardGestures.reorderTarget(), dropTarget.insertIndex());
}

ChordStrip::DropTarget ChordStrip::dropTargetAt (float x) const
{
    // Where the cards sit without a phantom, so that the answer does not
    // move while the phantom opens or closes under the pointer.
    return cardLayout().dropTargetAt (slotLengths(), x, slotCount() >= maxSlots);
}

int ChordStrip::insertIndexAt (float x) const
{
    return cardLayout().insertIndexAt (slotLengths(), x);
}

ChordStrip::CardRects ChordStrip::cardRects (const SlotVis& card, float bandTop)
{
    return CardLayout::cardRects (StripCards::shapeOf (card), bandTop);
}

ChordStrip::CardRects ChordStrip::cardRects (int index) const
{
    // An index without a record gives empty rectangles, so callers may ask before checking. The
    // answer follows the record's present shape and therefore moves during an animation.
    return validIndex (index) ? cardRects (cardRecords[(size_t) index], geometry().bandTop) : CardRects {};
}

bool ChordStrip::showsRemove (int index) const
{
    // partAt() passes this on for hit testing, so the × that is drawn and the × that can be
    // clicked follow the same rule.
    return validIndex (index) && (index == selectedIndex || index == cardGestures.hovered());
}

int ChordStrip::slotAt (juce::Point<float> point) const
{
    return cardLayout().cardAt (cardRecords.shapes(), point, cardGestures.carried(), selectedIndex, cardGestures.hovered());
}

ChordStrip::SlotPart ChordStrip::partAt (int index, juce::Point<float> point) const
{
    if (! validIndex (index))
        return SlotPart::none;

    return CardLayout::partAt (cardRects (index), showsRemove (index), point);
}

//==============================================================================
// Selection, names and edits

void ChordStrip::setSelected (int index)
{
    // Selecting the same index again does nothing, so listeners hear only of changes. The index is
    // not checked against the strip; callers pass a valid one or -1.
    if (index == selectedIndex)
        return;
    // Stored before anyone is told, so that the screen reader's value and the callback's receiver
    // read the new selection.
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
    for (const auto& card : cardRecords)
        names.add (card.name.to);
    return names.joinIntoString (DragLabel::separator);
}

void ChordStrip::removeSlot (int index, bool selectNeighbour)
{
    if (! validIndex (index))
        return;

    cardRecords.remove (index);

    stripEdits.remove (index);

    if (index == selectedIndex)
    {
        // The neighbour may have the removed card's index: told as a new selection all the same.
        selectedIndex = -1;
        // The index is limited to the last remaining card. Removing card 1 of four selects the
        // card that moved into place 1; removing card 3 leaves three records and selects 2.
        setSelected (selectNeighbour && ! cardRecords.empty() ? juce::jmin (index, (int) cardRecords.size() - 1) : -1);
    }
    else if (index < selectedIndex)
        setSelected (selectedIndex - 1);

    refresh();
}

bool ChordStrip::duplicateSlot (int index)
{
    if (index < 0 || index >= slotCount())
        return false;

    // Asked before anything changes, because the record is copied before the strip is edited and a
    // later refusal would leave a record without a slot.
    if (! stripEdits.canDuplicate (index))
        return false;
    const auto copy = index + 1;

    // The copy's record opens beside its original's.
    cardRecords.duplicate (index);
    stripEdits.duplicate (index);

    // Cards from the copy's place onwards move up by one. After duplicating card 1, a selected
    // card 2 becomes 3, while a selected card 1 stays on the original.
    if (selectedIndex >= copy)
        setSelected (selectedIndex + 1);
    refresh();
    return true;
}

juce::PopupMenu ChordStrip::cardMenu (int index) const
{
    if (index < 0 || index >= slotCount())
        return {};
    return CardMenu::forSlot (processor.strip.slots[(size_t) index], slotCount() < maxSlots);
}

void ChordStrip::applyCardMenuItem (int index, int itemId)
{
    refreshIfCountChanged();
    if (! validIndex (index) || index >= slotCount())
        return;

    // These three items have their own methods, which refresh the cards themselves. The remaining
    // ids change the slot itself and are handled below.
    switch (itemId)
    {
        case changeChordItem: openChordEditor (index); return;
        case duplicateItem:   duplicateSlot (index); return;
        case removeItem:      removeSlot (index); return;
        default:              break;
    }

    // The item is tried on a copy of the strip. When it applies to nothing, the copy is dropped
    // and no undo step is made; otherwise the whole copy goes in as one edit.
    auto after = processor.strip;
    if (! CardMenu::applyToSlot (after.slots[(size_t) index], itemId))
        return;
    processor.history.editStrip (after);
    refresh();
}

void ChordStrip::showCardMenu (int index)
{
    // JUCE places a menu on a display; without one (a headless run) it cannot.
    if (! validIndex (index) || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    // Inside the plug-in window, so that it works in every host and shows
    // in renders, in the strip's parent (the editor's design, so that it is
    // drawn at the editor's size); at the card, whose place it keeps while it is open.
    auto* parent = getParentComponent() != nullptr ? getParentComponent() : getTopLevelComponent();
    const auto card = cardRects (index).body.getSmallestIntegerContainer();
    auto options = juce::PopupMenu::Options()
                       .withParentComponent (parent)
                       .withTargetComponent (this)
                       .withTargetScreenArea (localAreaToGlobal (card))
                       .withMinimumWidth (150);

    setSelected (index);
    // The menu answers later, when index may point to another card. The strip is copied here and
    // compared in the callback, and a choice made for a strip that has since changed is ignored.
    // The SafePointer covers a strip deleted in the meantime.
    const auto before = processor.strip;
    cardMenu (index).showMenuAsync (options,
                                    [safe = juce::Component::SafePointer<ChordStrip> (this), index, before] (int itemId)
                                    {
                                        // The strip may have changed while the menu was open.
                                        if (safe != nullptr && safe->processor.strip == before)
                                            safe->applyCardMenuItem (index, itemId);
                                    });
}

void ChordStrip::refresh()
{
    const auto n = slotCount();
    // A gesture holds card indices, so it is cancelled before the records are rebuilt when the
    // counts differ or the pressed card no longer exists.
    if ((int) cardRecords.size() != n || cardGestures.pressed() >= n)
        cardGestures.cancel();

    cardRecords.follow (processor.strip, [this] (int i) { return slotName (i, false); });

    // The selection is checked after the records follow the strip, so a listener told of the
    // change finds both in agreement.
    if (selectedIndex >= n && selectedIndex != -1)
        setSelected (-1);
    cardGestures.updateHover();
    chordEditing.followStrip();

    const auto empty = n == 0;
    playButton.setEnabled (! empty);
    dragButton.setEnabled (! empty);
    cardsFocus.setEnabled (! empty);
    emptyHint.target = empty ? 1.0f : 0.0f;

    // An emptied strip stops its own playback, never a library preview.
    if (empty && processor.engine.isPlaying() && ! (isOtherPreviewActive && isOtherPreviewActive()))
        processor.engine.stop();

    repaint();
}

void ChordStrip::refreshIfCountChanged()
{
    // Compares counts only. A change that keeps the number of slots, such as another chord in a
    // slot, needs an explicit refresh().
    if ((int) cardRecords.size() != slotCount())
        refresh();
}

bool ChordStrip::handleKey (const juce::KeyPress& key)
{
    return stripKeyboard.handleKey (key);
}

juce::String ChordStrip::cardDescription (int index) const
{
    if (index < 0 || index >= slotCount())
        return {};

    const auto bars = slotLengthBars (index);
    // Lengths are read out by the nearest of three steps: 0.5 is "half a bar", 1.0 is "1 bar" and
    // 2.0 is "2 bars", with the borders at 0.75 and 1.5.
    const auto length = bars < 0.75 ? juce::String ("half a bar") : (bars < 1.5 ? juce::String ("1 bar") : juce::String ("2 bars"));
    return slotName (index, false) + ", " + length + ", card " + juce::String (index + 1) + " of " + juce::String (slotCount());
}

std::unique_ptr<juce::AccessibilityHandler> ChordStrip::createAccessibilityHandler()
{
    // The cards are drawn, not components: the strip reads out the selected one.
    auto value = std::make_unique<ReadOnlyTextValue> (
        [this]
        {
            const auto n = slotCount();
            if (n == 0)
                return juce::String ("empty");
            return validIndex (selectedIndex) ? cardDescription (selectedIndex)
                                              : juce::String (n) + (n == 1 ? " card" : " cards") + ", none selected";
        });
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::list, juce::AccessibilityActions(),
                                                         juce::AccessibilityHandler::Interfaces { std::move (value) });
}

//==============================================================================
// Mouse gestures

void ChordStrip::mouseEnter (const juce::MouseEvent& e)
{
    cardGestures.mouseAt (e.position, true);
}

void ChordStrip::mouseMove (const juce::MouseEvent& e)
{
    cardGestures.mouseAt (e.position, true);
}

void ChordStrip::mouseExit (const juce::MouseEvent& e)
{
    cardGestures.mouseAt (e.position, false);
}

void ChordStrip::mouseDown (const juce::MouseEvent& e)
{
    // The gesture is about to store a card index, so records and slots must agree first.
    refreshIfCountChanged();
    cardGestures.mouseDown (e);
}

void ChordStrip::mouseDoubleClick (const juce::MouseEvent& e)
{
    cardGestures.mouseDoubleClick (e);
}

void ChordStrip::mouseDrag (const juce::MouseEvent& e)
{
    refreshIfCountChanged();
    cardGestures.mouseDrag (e);
}

void ChordStrip::mouseUp (const juce::MouseEvent& e)
{
    // If the number of slots changed since the press, this refresh cancels the gesture before the
    // release can act on an old index.
    refreshIfCountChanged();
    cardGestures.mouseUp (e);
}

void ChordStrip::commitReorder (int from, int to)
{
    // The record moves along with its slot, so the card keeps its animated shape instead of taking
    // over that of the card formerly in its place.
    cardRecords.move (from, to);
    stripEdits.move (from, to);

    // The selection stays on its card. Moving 1 to 3 turns a selected 1 into 3, 2 into 1 and 3
    // into 2; moving 3 to 1 turns 1 into 2 and 2 into 3. With nothing selected, -1 passes through
    // unchanged.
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

void ChordStrip::cardClicked (int index, SlotPart part)
{
    switch (part)
    {
        // A click on the selected card clears the selection.
        case SlotPart::body:   setSelected (index == selectedIndex ? -1 : index); break;
        case SlotPart::length: stripEdits.cycleLength (index); refresh(); break;
        case SlotPart::remove: removeSlot (index); break;
        case SlotPart::none:   break;
    }
}

//==============================================================================
// Pads dropped onto the strip

bool ChordStrip::decodePadDrag (const juce::var& description, cb::RelChord& chord, juce::String& name) const
{
    return PadDragPayload::read (description, chord, name);
}

bool ChordStrip::isInterestedInDragSource (const SourceDetails& details)
{
    cb::RelChord chord;
    juce::String name;
    return decodePadDrag (details.description, chord, name);
}

void ChordStrip::itemDragEnter (const SourceDetails& details)
{
    refreshIfCountChanged();
    // A pad drag takes over from any gesture on the cards, and a target left from an earlier hover
    // is cleared before the new one is found.
    cardGestures.cancel();
    dropTarget.clear();
    updateDropTarget (details);
}

void ChordStrip::itemDragMove (const SourceDetails& details)
{
    updateDropTarget (details);
}

void ChordStrip::itemDragExit (const SourceDetails&)
{
    dropTarget.clear();
}

void ChordStrip::itemDropped (const SourceDetails& details)
{
    refreshIfCountChanged();
    cardGestures.cancel();

    cb::RelChord chord;
    juce::String name;
    if (decodePadDrag (details.description, chord, name))
    {
        // The target is worked out again from the drop position instead of taken from the last
        // hover, as the refresh above may have changed the cards. Replacing is tested first, then
        // inserting; a target with neither is rejected.
        const auto target = dropTargetAt ((float) details.localPosition.x);
        if (validIndex (target.replace))
        {
            if (stripEdits.replaceChord (target.replace, chord))
                refresh();
        }
        else if (target.insert >= 0)
            dropPad (chord, target.insert);
        else
            dropTarget.reject();
    }

    // Comes after dropPad(), which still reads the phantom's shape.
    dropTarget.dropped();
}

bool ChordStrip::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One MIDI file among others is enough to accept the drag, so filesDropped() has to search the
    // list again. It offers the first match and ignores the rest.
    for (const auto& f : files)
        if (MidiDropPrompt::isMidiFileName (f))
            return true;
    return false;
}

void ChordStrip::filesDropped (const juce::StringArray& files, int, int)
{
    for (const auto& f : files)
        if (MidiDropPrompt::isMidiFileName (f))
        {
            if (onMidiFileDropped)
                onMidiFileDropped (juce::File (f));
            return;
        }
}

void ChordStrip::showFullNotice()
{
    dropTarget.showFullNotice();
}

void ChordStrip::updateDropTarget (const SourceDetails& details)
{
    cb::RelChord chord;
    juce::String name;
    // The result needs no check: JUCE sends hover calls only for a source that
    // isInterestedInDragSource() accepted, and that uses the same decoding.
    decodePadDrag (details.description, chord, name);
    if (! dropTarget.hover (dropTargetAt ((float) details.localPosition.x), name))
        return;

    // The phantom opens from zero width at its place.
    const auto order = displayOrder();
    const auto spans = layout (order);
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] == phantomSlot)
            dropTarget.openPhantomAt (spans[k].x);
}

void ChordStrip::dropPad (const cb::RelChord& chord, int index)
{
    const auto at = juce::jlimit (0, slotCount(), index);

    cb::StripSlot slot;
    slot.chord = chord;
    slot.lengthBars = 1.0;
    auto after = processor.strip;
    // The slot is added at the end of a copy and then moved into place. A full strip refuses it
    // here, before the records or the history are touched.
    if (! after.add (slot))
    {
        dropTarget.reject();
        return;
    }
    const auto last = (int) after.slots.size() - 1;
    // In a strip of four, a pad dropped at 1 is added as slot 4 and moved to 1; dropped at the end
    // it is already in place.
    if (at != last)
        after.move (last, at);

    // The new card continues from the phantom's shape when it was showing.
    cardRecords.insertFrom (at, dropTarget.phantom());
    processor.history.editStrip (after);

    // Cards from the insert place onwards have moved up by one, and the selection moves with its
    // card. An insert at 2 turns a selected 2 into 3 and leaves 1 alone.
    if (selectedIndex >= at)
        setSelected (selectedIndex + 1);

    refresh();
}

//==============================================================================
// Drags towards the host

bool ChordStrip::prepareExternalDrag (const juce::var& description, juce::StringArray& files)
{
    return externalDrag.prepare (description, files);
}

// The chord editor's session on one card: opening the panel over the strip,
// live choices, and keeping or restoring the chord when it closes.

#include "ui/strip/ChordStrip.h"

#include "plugin/VantorChordsProcessor.h"
#include "ui/strip/ChordEditorPanel.h"

namespace
{
constexpr int panelMargin = 8; // from the window's edges and the card
} // namespace

ChordStrip::~ChordStrip()
{
    closeChordEditor (true);
    stopCardAudition();
}

juce::Component* ChordStrip::chordEditorHost()
{
    // The strip's parent is the editor's whole design, scaled with it.
    return getParentComponent();
}

void ChordStrip::openChordEditor (int index)
{
    refreshIfCountChanged();
    closeChordEditor (true);
    auto* host = chordEditorHost();
    if (! validIndex (index) || index >= slotCount() || host == nullptr)
        return;

    const auto p = processor.paramValues();
    editingIndex = index;
    stripBeforeEditing = stripWhileEditing = processor.strip;

    chordEditor = std::make_unique<ChordEditorPanel>();
    chordEditor->setKey (p.root, static_cast<cb::Scale> (p.scale));
    chordEditor->setChord (processor.strip.slots[(size_t) index].chord);
    chordEditor->onChange = [this] (const cb::RelChord& chord) { chordChosen (chord); };
    chordEditor->onCommit = [this] { closeChordEditor (true); };
    chordEditor->onCancel = [this] { closeChordEditor (false); };
    chordEditor->setWantsKeyboardFocus (true);
    host->addAndMakeVisible (*chordEditor);
    placeChordEditor();
    if (chordEditor->isShowing())
        chordEditor->grabKeyboardFocus();

    host->addMouseListener (&outsideClicks, true);
    watchedHost = host;

    // Every choice until it closes is one undo step.
    processor.history.beginGesture();
    setSelected (index);
}

void ChordStrip::placeChordEditor()
{
    auto* host = chordEditor != nullptr ? chordEditor->getParentComponent() : nullptr;
    if (host == nullptr || ! validIndex (editingIndex))
        return;

    // Above the card, centred on it, inside the window.
    const auto size = ChordEditorPanel::preferredSize();
    const auto card = host->getLocalArea (this, cardRects (editingIndex).body.getSmallestIntegerContainer());
    const auto maxX = juce::jmax (panelMargin, host->getWidth() - size.getWidth() - panelMargin);
    const auto maxY = juce::jmax (panelMargin, host->getHeight() - size.getHeight() - panelMargin);
    const auto x = juce::jlimit (panelMargin, maxX, card.getCentreX() - size.getWidth() / 2);
    const auto y = juce::jlimit (panelMargin, maxY, card.getY() - size.getHeight() - panelMargin);
    chordEditor->setBounds (x, y, size.getWidth(), size.getHeight());
}

void ChordStrip::chordChosen (const cb::RelChord& chord)
{
    if (chordEditor == nullptr || editingIndex < 0 || editingIndex >= slotCount())
        return;

    auto after = processor.strip;
    after.slots[(size_t) editingIndex].chord = chord;
    stripWhileEditing = after;
    processor.history.editStrip (after);
    refresh();

    // Each choice is heard until the next one, or for a moment.
    processor.engine.audition (heardNotes (editingIndex));
    auditionTimer = choiceSoundSeconds;
}

void ChordStrip::closeChordEditor (bool keep)
{
    if (chordEditor == nullptr)
        return;

    if (watchedHost != nullptr)
        watchedHost->removeMouseListener (&outsideClicks);
    watchedHost = nullptr;

    // Cancelling undoes the session's choices and leaves nothing to redo.
    const auto restore = ! keep && processor.strip != stripBeforeEditing;
    if (keep)
        processor.history.endGesture();
    else
        processor.history.cancelGesture();

    if (auditionTimer > 0.0f && auditionIndex < 0)
        processor.engine.releaseAudition();
    auditionTimer = 0.0f;

    // The panel may be closing from its own key handler: it goes later.
    chordEditor->setVisible (false);
    if (auto* parent = chordEditor->getParentComponent())
        parent->removeChildComponent (chordEditor.get());
    retiredChordEditor = std::move (chordEditor);
    editingIndex = -1;

    if (restore)
        refresh();
}

bool ChordStrip::handleChordEditorKey (const juce::KeyPress& key)
{
    if (chordEditor == nullptr || (key != juce::KeyPress::returnKey && key != juce::KeyPress::escapeKey))
        return false;
    closeChordEditor (key == juce::KeyPress::returnKey);
    return true;
}

void ChordStrip::followStripForChordEditor()
{
    // Undo, a library load or a removed card: the session is over, and the
    // strip as it now is stays.
    if (chordEditor != nullptr && processor.strip != stripWhileEditing)
        closeChordEditor (true);
}

void ChordStrip::OutsideClickWatcher::mouseDown (const juce::MouseEvent& e)
{
    auto* panel = strip.chordEditorPanel();
    if (panel == nullptr || e.eventComponent == panel || panel->isParentOf (e.eventComponent))
        return;
    strip.closeChordEditor (true);
}

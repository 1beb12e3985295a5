#include "ui/strip/ChordEditorHost.h"

#include "plugin/VantorChordsProcessor.h"
#include "ui/strip/ChordEditorPanel.h"

namespace
{
constexpr int panelMargin = 8; // from the window's edges and the card
} // namespace

ChordEditorHost::ChordEditorHost (VantorChordsProcessor& owner, juce::Component& stripToEdit)
    : processor (owner), strip (stripToEdit)
{
}

ChordEditorHost::~ChordEditorHost() = default;

bool ChordEditorHost::open (int index)
{
    close (true);
    // The strip's parent is the editor's whole design, scaled with it.
    auto* host = strip.getParentComponent();
    if (index < 0 || index >= (int) processor.strip.slots.size() || host == nullptr)
        return false;

    const auto p = processor.paramValues();
    editingIndex = index;
    stripBeforeEditing = stripWhileEditing = processor.strip;

    openPanel = std::make_unique<ChordEditorPanel>();
    openPanel->setKey (p.root, static_cast<cb::Scale> (p.scale));
    openPanel->setComplexity (p.complexity);
    openPanel->setChord (processor.strip.slots[(size_t) index].chord);
    openPanel->onChange = [this] (const cb::RelChord& chord) { chordChosen (chord); };
    openPanel->onCommit = [this] { close (true); };
    openPanel->onCancel = [this] { close (false); };
    openPanel->setWantsKeyboardFocus (true);
    host->addAndMakeVisible (*openPanel);
    place();
    if (openPanel->isShowing())
        openPanel->grabKeyboardFocus();

    host->addMouseListener (&outsideClicks, true);
    watchedHost = host;

    // Every choice until it closes is one undo step.
    processor.history.beginGesture();
    return true;
}

void ChordEditorHost::place()
{
    auto* host = openPanel != nullptr ? openPanel->getParentComponent() : nullptr;
    if (host == nullptr || editingIndex < 0 || cardArea == nullptr)
        return;

    // Above the card, centred on it, inside the window.
    const auto size = ChordEditorPanel::preferredSize();
    const auto card = host->getLocalArea (&strip, cardArea (editingIndex));
    const auto maxX = juce::jmax (panelMargin, host->getWidth() - size.getWidth() - panelMargin);
    const auto maxY = juce::jmax (panelMargin, host->getHeight() - size.getHeight() - panelMargin);
    const auto x = juce::jlimit (panelMargin, maxX, card.getCentreX() - size.getWidth() / 2);
    const auto y = juce::jlimit (panelMargin, maxY, card.getY() - size.getHeight() - panelMargin);
    openPanel->setBounds (x, y, size.getWidth(), size.getHeight());
}

void ChordEditorHost::chordChosen (const cb::RelChord& chord)
{
    if (openPanel == nullptr || editingIndex < 0 || editingIndex >= (int) processor.strip.slots.size())
        return;

    // Each choice fits the card's top line as it was before the session,
    // so trying chords one after another never wears the line down.
    auto after = processor.strip;
    const auto& original = (size_t) editingIndex < stripBeforeEditing.slots.size()
                               ? stripBeforeEditing.slots[(size_t) editingIndex]
                               : after.slots[(size_t) editingIndex];
    after.slots[(size_t) editingIndex] = cb::withChord (original, chord, static_cast<cb::Scale> (processor.paramValues().scale));
    stripWhileEditing = after;
    processor.history.editStrip (after);
    if (onChordApplied)
        onChordApplied (editingIndex);
}

void ChordEditorHost::close (bool keep)
{
    if (openPanel == nullptr)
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

    if (onClosing)
        onClosing();

    // The panel may be closing from its own key handler: it goes later.
    openPanel->setVisible (false);
    if (auto* parent = openPanel->getParentComponent())
        parent->removeChildComponent (openPanel.get());
    closedPanel = std::move (openPanel);
    editingIndex = -1;

    if (restore && onRestored)
        onRestored();
}

bool ChordEditorHost::handleKey (const juce::KeyPress& key)
{
    if (openPanel == nullptr || (key != juce::KeyPress::returnKey && key != juce::KeyPress::escapeKey))
        return false;
    close (key == juce::KeyPress::returnKey);
    return true;
}

void ChordEditorHost::followStrip()
{
    // Undo, a library load or a removed card: the session is over, and the
    // strip as it now is stays.
    if (openPanel != nullptr && processor.strip != stripWhileEditing)
        close (true);

    // The COMPLEXITY knob turned meanwhile: the title names what is heard now.
    if (openPanel != nullptr)
        openPanel->setComplexity (processor.paramValues().complexity);
}

void ChordEditorHost::OutsideClickWatcher::mouseDown (const juce::MouseEvent& e)
{
    auto* panel = host.panel();
    if (panel == nullptr || e.eventComponent == panel || panel->isParentOf (e.eventComponent))
        return;
    host.close (true);
}

void ChordEditorHost::dropClosedPanel()
{
    closedPanel.reset();
}

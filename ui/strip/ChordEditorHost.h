#pragma once

#include "library/Strip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ChordEditorPanel;
class VantorChordsProcessor;

/** The chord editor's session on one card of the strip: it opens the panel
    over the window, above the card; each choice changes the card at once,
    all of them one undo step; Return or a click outside keeps them, Escape
    puts the card back, and a strip changed from elsewhere (undo, a library
    load) ends the session keeping the strip as it is. Only one is open at a
    time. Message thread only. */
class ChordEditorHost
{
public:
    /** strip: the component whose cards it edits; the panel lives in its
        parent, the editor's whole design, scaled with it. */
    ChordEditorHost (VantorChordsProcessor& owner, juce::Component& strip);
    ~ChordEditorHost();

    /** Opens the panel on card index; false when there is nowhere to show it. */
    bool open (int index);

    /** Ends the session, keeping or restoring the chord. */
    void close (bool keep);

    /** Return and Escape end an open session (keep, restore); returns
        whether the key was used. */
    bool handleKey (const juce::KeyPress& key);

    /** Ends the session when the strip is no longer as its last choice left it. */
    void followStrip();

    /** Deletes a panel closed from its own key handler, once that has returned. */
    void dropClosedPanel();

    ChordEditorPanel* panel() const noexcept { return openPanel.get(); }

    /** Listens to every click in the window while the panel is open. */
    juce::MouseListener& outsideClickWatcher() noexcept { return outsideClicks; }
    int index() const noexcept { return editingIndex; }

    /** Where card index is drawn, in the strip's coordinates. */
    std::function<juce::Rectangle<int> (int)> cardArea;
    /** A choice has changed card index. */
    std::function<void (int)> onChordApplied;
    /** The session is ending (before the panel goes). */
    std::function<void()> onClosing;
    /** A cancelled session has put the strip back. */
    std::function<void()> onRestored;

private:
    /** Watches clicks anywhere in the window that holds the panel: one
        outside it keeps the chord and closes it. */
    class OutsideClickWatcher : public juce::MouseListener
    {
    public:
        explicit OutsideClickWatcher (ChordEditorHost& owner) : host (owner) {}
        void mouseDown (const juce::MouseEvent& e) override;

    private:
        ChordEditorHost& host;
    };

    void place();
    void chordChosen (const cb::RelChord& chord);

    VantorChordsProcessor& processor;
    juce::Component& strip;
    OutsideClickWatcher outsideClicks { *this };

    // The card, the strip before the panel opened and the strip as its last
    // choice left it.
    std::unique_ptr<ChordEditorPanel> openPanel;
    std::unique_ptr<ChordEditorPanel> closedPanel; // closed from its own key handler: deleted later
    int editingIndex = -1;
    cb::Strip stripBeforeEditing;
    cb::Strip stripWhileEditing;
    juce::Component::SafePointer<juce::Component> watchedHost;

    JUCE_DECLARE_NON_COPYABLE (ChordEditorHost)
};

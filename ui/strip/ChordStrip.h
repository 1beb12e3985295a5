#pragma once

#include "engine/RelChord.h"
#include "library/Strip.h"
#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/anim/FadeText.h"
#include "ui/strip/CaptureButton.h"
#include "ui/strip/CardAudition.h"
#include "ui/strip/CardLayout.h"
#include "ui/strip/CardMenu.h"
#include "ui/strip/CardRecord.h"
#include "ui/strip/ChordEditorHost.h"
#include "ui/strip/StripCards.h"
#include "ui/strip/StripCardsFocus.h"
#include "ui/strip/StripDropTarget.h"
#include "ui/strip/StripEdits.h"
#include "ui/strip/StripGestures.h"
#include "ui/strip/StripHostDrag.h"
#include "ui/strip/StripKeyboard.h"
#include "ui/strip/StripTransport.h"
#include "ui/strip/StripDragButton.h"
#include "ui/strip/StripPlayButton.h"
#include "ui/widgets/AnimatedTextButton.h"
#include "ui/widgets/ChordNameFit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ChordEditorPanel;
class VantorChordsProcessor;

/** The user's progression as a row of chord cards, with a play button on the
    left and a "DRAG MIDI" button on the right. It has no model of its own:
    every edit goes to the processor's strip through its edit history, which
    makes it one undo step and calls stripChanged(). Left and Right move the
    selection, with Alt or Ctrl they move the selected card. Cards can be
    selected, reordered by dragging, have their length cycled and be
    removed; a held card sounds its chord as the strip plays it; pads
    dropped between cards become new cards, dropped on a card's middle they
    replace its chord; a right-click opens the card's menu and a
    double-click its chord editor; a card dragged out of the window, or the
    drag button, hands the host a MIDI file. Message thread only.

    It wires its parts together and paints the well: CardLayout (where the
    cards sit, what a click hits), StripCards (the cards' animated records),
    StripGestures (select, reorder, resize, drag out), StripDropTarget (a
    hovering pad's insert or replace), StripHostDrag (a drag to the host), StripTransport (what plays), CardPainter (a card's look),
    CardAudition (a held card's sound), CardMenu, ChordEditorHost (the chord
    editor's session), StripKeys, DragLabel and the buttons. Its menu's items read as ChordStrip::removeItem and so on. */
class ChordStrip : public juce::Component,
                   public Animated,
                   public juce::DragAndDropTarget,
                   public juce::FileDragAndDropTarget,
                   public CardMenuItems
{
public:
    using SlotVis = CardRecord;

    using Span = CardLayout::Span;
    using SlotPart = CardLayout::Part;
    using CardRects = CardLayout::CardRects;
    using DropTarget = CardLayout::DropTarget;
    using PlayButton = StripPlayButton;
    using DragButton = StripDragButton;

    /** Stands for the drop phantom inside a display order. */
    static constexpr int phantomSlot = CardLayout::phantomSlot;

    explicit ChordStrip (VantorChordsProcessor& owner);
    ~ChordStrip() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool tickAnimations (float dt) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** A MIDI file from a file manager or a host's clip: onMidiFileDropped
        offers its chords. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Shows "the strip is full" for a few seconds, with the outline's flash. */
    void showFullNotice();

    /** Brings the cards in line with the processor's strip: records of
        removed slots fade out, new ones fade in, texts cross-fade. */
    void refresh();

    /** Selects a slot (-1: none), telling onSelectionChanged when it changes. */
    void setSelected (int index);

    /** The name of the keyboard key that plays strip slot index ("C3" …),
        or empty while the keyboard does not play the strip. */
    juce::String keyLabel (int index) const;

    /** Whether a held keyboard key plays strip slot index, as last read
        from the audio thread. */
    bool isCardLit (int index) const noexcept;

    /** The chord name of strip slot index as its card shows it; for a file
        name, "/" becomes "_". */
    juce::String slotName (int index, bool forFileName) const;

    /** Geometry of the cards of a display order (strip indices, possibly
        holding phantomSlot). */
    std::vector<Span> layout (const std::vector<int>& order) const;

    /** Strip indices in the order the cards are shown, with the phantom or
        the dragged card in its place. */
    std::vector<int> displayOrder() const;

    /** The strip index at which a card dropped at x would be inserted. */
    int insertIndexAt (float x) const;

    /** What a pad dropped at x does: over the middle of a card it replaces
        that card's chord, elsewhere it inserts (not into a full strip). */
    DropTarget dropTargetAt (float x) const;

    /** The card under the point (drawn positions), -1 when none. A shown ×
        counts as part of its card, also where it rises above the band. */
    int slotAt (juce::Point<float> point) const;

    /** The part of card index under the point. */
    SlotPart partAt (int index, juce::Point<float> point) const;

    /** The parts of a card record whose band starts at bandTop. */
    static CardRects cardRects (const SlotVis& card, float bandTop);

    /** The parts of card index as they are drawn now. */
    CardRects cardRects (int index) const;

    /** The strip's keys (keyboard()): Delete and Backspace remove, Left and
        Right move the selection, with Alt or Ctrl they move the selected
        card one place. Returns whether the key was used; the editor passes
        its keys on here while neither the library nor a text box has them. */
    bool handleKey (const juce::KeyPress& key);

    /** What a screen reader says for card index: its chord, its length and
        its place ("Am7, 1 bar, card 2 of 4"). */
    juce::String cardDescription (int index) const;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Removes card index as one edit. The selection stays on its card;
        when the removed card was selected, nothing is, or with
        selectNeighbour the card after it (the one before at the end). */
    void removeSlot (int index, bool selectNeighbour = false);

    /** A copy of card index right after it, as one edit; false on a full strip. */
    bool duplicateSlot (int index);

    /** The notes card index sounds in the strip now: voiced with the whole
        strip and the current parameters (its inversion, voice leading). */
    std::vector<int> heardNotes (int index) const;

    /** The right-click menu of card index, its current length and
        inversion ticked. */
    juce::PopupMenu cardMenu (int index) const;

    /** Does what a chosen item of cardMenu (index) says; 0 (dismissed)
        does nothing. */
    void applyCardMenuItem (int index, int itemId);

    /** Shows cardMenu (index) in the plug-in window, at the card. */
    void showCardMenu (int index);

    /** Opens the chord editor on card index, over the strip: its choices
        change the card at once, Return or a click outside keeps them (one
        undo step), Escape puts the card back. Only one is open at a time. */
    void openChordEditor (int index);

    /** Ends the chord editor's session, keeping or restoring the chord. */
    void closeChordEditor (bool keep);

    /** Return and Escape end an open chord editor's session (keep, restore)
        wherever the focus is; the editor passes its keys on here. Returns
        whether the key was used. */
    bool handleChordEditorKey (const juce::KeyPress& key);

    ChordEditorPanel* chordEditorPanel() const noexcept { return chordEditing.panel(); }
    int chordEditorIndex() const noexcept { return chordEditing.index(); }

    /** Reads a pad payload: true, with the pad's base chord and its shown
        name, when the description is one. */
    bool decodePadDrag (const juce::var& description, cb::RelChord& chord, juce::String& name) const;

    /** Writes the MIDI file a drag description names ("strip" or "slot:N")
        into a drag folder of its own and appends its path to files; false
        when there is nothing to drag. A refused drag folder is told in the
        strip's notice. */
    bool prepareExternalDrag (const juce::var& description, juce::StringArray& files);

    /** The label of a whole-strip drag: every card's name joined by " – ". */
    juce::String stripLabel() const;

    /** A chord name as a card draws it in a name box this wide: smaller,
        tighter or in its short form, never cut. */
    static ChordNameFit::Fit fitCardName (const juce::String& name, float boxWidth);

    std::function<void (int)> onSelectionChanged;
    std::function<bool()> isOtherPreviewActive;
    std::function<void()> onBeforePlay;
    std::function<void()> onExportKey; // Return on DRAG MIDI: write the file somewhere chosen
    std::function<void (const juce::File&)> onMidiFileDropped;

    /** The strip's parts, for tests and renders. */
    StripCards& cards() noexcept { return cardRecords; }
    const StripCards& cards() const noexcept { return cardRecords; }
    StripDropTarget& drop() noexcept { return dropTarget; }
    const StripDropTarget& drop() const noexcept { return dropTarget; }
    StripGestures& gestures() noexcept { return cardGestures; }
    const StripGestures& gestures() const noexcept { return cardGestures; }
    StripHostDrag& hostDrag() noexcept { return externalDrag; }
    const StripTransport& transport() const noexcept { return playback; }
    StripEdits& edits() noexcept { return stripEdits; }
    StripKeyboard& keyboard() noexcept { return stripKeyboard; }

    // The view state, public so that tests and renders can see it.
    PlayButton playButton;
    CaptureButton captureButton;                  // under the drag button
    AnimatedTextButton followButton { "FOLLOW" }; // under the play button
    DragButton dragButton;
    StripCardsFocus cardsFocus; // the cards' Tab stop, over the well
    int selectedIndex = -1;
    cb::Anim emptyHint;
    uint32_t litSlots = 0; // slots a held key plays, one bit each

    static constexpr int maxSlots = 16;
    static constexpr float choiceSoundSeconds = CardAudition::choiceSeconds;
    static const juce::String fullNoticeText;

private:
    using Geometry = CardLayout::Well;
    CardLayout cardLayout() const { return { getWidth(), getHeight() }; }
    Geometry geometry() const { return cardLayout().well(); }
    std::vector<double> lengthsOf (const std::vector<int>& order) const;
    std::vector<double> slotLengths() const;
    void wireGestures();

    int slotCount() const;
    double slotLengthBars (int index) const;
    bool validIndex (int index) const { return cardRecords.contains (index); }
    bool showsRemove (int index) const;
    void refreshIfCountChanged();
    void commitReorder (int from, int to);
    void cardClicked (int index, SlotPart part);
    void dropPad (const cb::RelChord& chord, int index);
    void updateDropTarget (const SourceDetails& details);
    void startCardAudition (int index);
    void stopCardAudition();
    void chordApplied (int index);

    // Animation (ChordStripPainting.cpp); StripPainter draws the well.
    void placeCards();
    void updateCardTargets (int playing);

    VantorChordsProcessor& processor;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> followAttachment;

    StripEdits stripEdits { processor };
    StripKeyboard stripKeyboard;
    StripCards cardRecords;
    StripDropTarget dropTarget;
    StripGestures cardGestures { *this, cardRecords };
    StripHostDrag externalDrag { *this, processor };
    StripTransport playback { processor };
    CardAudition audition;
    ChordEditorHost chordEditing { processor, *this };

public:
    /** The watcher the window hands every click while the chord editor is
        open: one outside the panel keeps the chord and closes it. */
    juce::MouseListener& outsideClicks { chordEditing.outsideClickWatcher() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordStrip)
};

#pragma once

#include "engine/MelodyNote.h"
#include "engine/RelChord.h"
#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/anim/FadeText.h"
#include "ui/widgets/AnimatedTextButton.h"
#include "ui/widgets/ChordNameFit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

class VantorChordsProcessor;

/** The user's progression as a row of chord cards, with a play button on the
    left and a "DRAG MIDI" button on the right. It has no model of its own:
    every edit goes to the processor's strip through its edit history, which
    makes it one undo step and calls stripChanged(). Left and Right move the
    selection, with Alt or Ctrl they move the selected card. Cards can be selected, reordered by dragging, have their
    length cycled and be removed; pads dropped onto the strip become new
    cards; a card dragged out of the window, or the drag button, hands the
    host a MIDI file. Message thread only. */
class ChordStrip : public juce::Component,
                   public Animated,
                   public juce::DragAndDropTarget
{
public:
    /** The visual record of one card; its animated values follow the card
        when it moves within the strip. */
    struct SlotVis
    {
        FadeText name;
        double lengthBars = 1.0;
        FadeText inversionText;
        FadeText lengthText;
        std::vector<cb::MelodyNote> melody;
        bool placed = false; // the first layout snaps instead of animating
        cb::Anim x, w;
        cb::Anim selected, hover, playing, appear, lift, wide;
        cb::Anim keyShown;     // the key label's fade
        juce::String keyText;  // the label shown, kept while it fades out
    };

    /** One laid-out card. */
    struct Span
    {
        float x = 0.0f;
        float w = 0.0f;
    };

    enum class SlotPart
    {
        none = 0,
        body = 1,
        length = 2,
        remove = 3
    };

    /** Where the parts of one card are drawn, which is also where they take
        clicks. */
    struct CardRects
    {
        juce::Rectangle<float> body;   // the card as drawn, fading in or lifted
        juce::Rectangle<float> name;   // the chord name's box
        juce::Rectangle<float> pill;   // the length pill as drawn
        juce::Rectangle<float> remove; // the × badge, on the card's top edge
    };

    /** Stands for the drop phantom inside a display order. */
    static constexpr int phantomSlot = -2;

    /** The round play/stop button at the strip's left end. */
    class PlayButton : public juce::Component,
                       public Animated
    {
    public:
        PlayButton() = default;

        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        bool tickAnimations (float dt) override;

        std::function<void()> onClick;
        bool playing = false; // written by the strip every frame
        cb::Anim playAmount, hover, press, enabledAmount;
        bool ticked = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayButton)
    };

    /** The "DRAG MIDI" button at the strip's right end: dragging it hands
        the whole progression to the host as a MIDI file. */
    class DragButton : public juce::Component,
                       public Animated
    {
    public:
        DragButton();

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void enablementChanged() override;
        void paint (juce::Graphics& g) override;
        bool tickAnimations (float dt) override;

        std::function<void()> onDragStart;
        bool dragStarted = false;
        cb::Anim hover, enabledAmount;
        bool ticked = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragButton)
    };

    explicit ChordStrip (VantorChordsProcessor& owner);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool tickAnimations (float dt) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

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

    /** The card under the point (drawn positions), -1 when none. A shown ×
        counts as part of its card, also where it rises above the band. */
    int slotAt (juce::Point<float> point) const;

    /** The part of card index under the point. */
    SlotPart partAt (int index, juce::Point<float> point) const;

    /** The parts of a card record whose band starts at bandTop. */
    static CardRects cardRects (const SlotVis& card, float bandTop);

    /** The parts of card index as they are drawn now. */
    CardRects cardRects (int index) const;

    /** Delete or Backspace without modifiers removes the selected card as its
        × does. Returns whether the key was used. The editor passes its keys
        on here while neither the library nor a text box has them. */
    bool handleRemoveKey (const juce::KeyPress& key);

    /** The strip's keys: Delete and Backspace (handleRemoveKey), Left and
        Right move the selection, with Alt or Ctrl they move the selected
        card one place. Returns whether the key was used; the editor passes
        its keys on here while neither the library nor a text box has them. */
    bool handleKey (const juce::KeyPress& key);

    /** Selects the card delta places from the selected one, stopping at the
        ends; with nothing selected, Right starts at the first card and Left
        at the last. */
    void moveSelection (int delta);

    /** Moves the selected card delta places, as one edit. Returns whether it moved. */
    bool moveSelectedCard (int delta);

    /** What a screen reader says for card index: its chord, its length and
        its place ("Am7, 1 bar, card 2 of 4"). */
    juce::String cardDescription (int index) const;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void removeSlot (int index);
    void cycleLength (int index);

    /** Reads a pad payload: true, with the pad's base chord and its shown
        name, when the description is one. */
    bool decodePadDrag (const juce::var& description, cb::RelChord& chord, juce::String& name) const;

    /** Starts a drag towards the host with a small label image; the editor
        answers JUCE's file question through prepareExternalDrag. */
    void startExternalDrag (const juce::var& description, const juce::String& label);

    /** Writes the MIDI file a drag description names ("strip" or "slot:N")
        and appends its path to files; false when there is nothing to drag. */
    bool prepareExternalDrag (const juce::var& description, juce::StringArray& files) const;

    /** The label of a whole-strip drag: every card's name joined by " – ". */
    juce::String stripLabel() const;

    /** A chord name as a card draws it in a name box this wide: smaller,
        tighter or in its short form, never cut. */
    static ChordNameFit::Fit fitCardName (const juce::String& name, float boxWidth);

    /** A drag label's text as its image shows it: one chord name or the
        strip's names, fitted to the image, every chord whole. */
    static ChordNameFit::Fit fitDragLabel (const juce::String& label);

    std::function<void (int)> onSelectionChanged;
    std::function<bool()> isOtherPreviewActive;
    std::function<void()> onBeforePlay;

    // The view state, public so that tests and renders can see it.
    PlayButton playButton;
    AnimatedTextButton followButton { "FOLLOW" }; // under the play button
    DragButton dragButton;
    std::vector<SlotVis> cards;
    std::vector<SlotVis> leavingCards;
    SlotVis phantom;
    int dropIndex = -1;
    int selectedIndex = -1;
    int hoverIndex = -1;
    juce::Point<float> pointer; // the last mouse position seen
    bool pointerInside = false;
    cb::Anim rejectFlash;
    cb::Anim emptyHint;
    cb::Anim fullNotice; // "the strip is full", while a pad hovers a full strip
    cb::Anim playingAmount;
    float rejectTimer = 0.0f;
    bool ticked = false;
    double lastPlayPosition = 0.0;
    bool stripPlaying = false;
    int pressIndex = -1;
    SlotPart pressPart = SlotPart::none;
    bool reordering = false;
    bool externalDragStarted = false;
    float grabOffset = 0.0f;
    float dragX = 0.0f;
    int reorderTarget = -1;
    uint32_t litSlots = 0; // slots a held key plays, one bit each

    static constexpr int maxSlots = 16;
    static constexpr float rejectSeconds = 0.14f;
    static const juce::String fullNoticeText;

private:
    struct Geometry
    {
        float mid = 0.0f;                  // width of the strip area
        juce::Rectangle<float> area;       // the rounded well the cards sit in
        float x0 = 0.0f;                   // left edge of the first card
        float bandTop = 0.0f;              // top of the 48 px card band
    };
    Geometry geometry() const;

    int slotCount() const;
    double slotLengthBars (int index) const;
    bool validIndex (int index) const { return index >= 0 && index < (int) cards.size(); }
    bool showsRemove (int index) const;
    void refreshIfCountChanged();
    void followPointer (juce::Point<float> position, bool inside);
    void updateHover();
    void cancelReorder();
    void rejectDrop();
    void playClicked();
    void commitReorder (int from, int to);
    void clickReleased (int pressed, juce::Point<float> position);
    void dropPad (const cb::RelChord& chord, int index);
    int reorderTargetFor (float x) const;
    bool pointerLeftContainer (const juce::MouseEvent& e) const;
    int playingSlot() const;
    bool isStripPlaying() const;

    // Animation and painting (ChordStripPainting.cpp).
    bool tickPlayState();
    bool tickCards (float dt);
    bool tickRecord (SlotVis& card, float dt);
    void placeCards();
    void updateCardTargets (int playing);
    void paintWell (juce::Graphics& g, const Geometry& geo) const;
    void paintPhantom (juce::Graphics& g, const Geometry& geo) const;
    void paintPlayhead (juce::Graphics& g, const Geometry& geo) const;
    void paintFullNotice (juce::Graphics& g, const Geometry& geo) const;
    void paintKeyLabel (juce::Graphics& g, const SlotVis& card, const CardRects& rects) const;
    void paintRemoveBadge (juce::Graphics& g, const SlotVis& card, const CardRects& rects) const;
    void paintSlot (juce::Graphics& g, const SlotVis& card, float bandTop, bool topline) const;

    VantorChordsProcessor& processor;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> followAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordStrip)
};

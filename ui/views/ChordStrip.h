#pragma once

#include "engine/MelodyNote.h"
#include "engine/RelChord.h"
#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/anim/FadeText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class VantorChordsProcessor;

/** The user's progression as a row of chord cards, with a play button on the
    left and a "DRAG MIDI" button on the right. It has no model of its own:
    every edit goes straight to the processor's strip, followed by
    stripChanged(). Cards can be selected, reordered by dragging, have their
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

    /** The card under the point (drawn positions), -1 when none. */
    int slotAt (juce::Point<float> point) const;

    /** The part of card index under the point. */
    SlotPart partAt (int index, juce::Point<float> point) const;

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

    std::function<void (int)> onSelectionChanged;
    std::function<bool()> isOtherPreviewActive;
    std::function<void()> onBeforePlay;

    // The view state, public so that tests and renders can see it.
    PlayButton playButton;
    DragButton dragButton;
    std::vector<SlotVis> cards;
    std::vector<SlotVis> leavingCards;
    SlotVis phantom;
    int dropIndex = -1;
    int selectedIndex = -1;
    int hoverIndex = -1;
    cb::Anim rejectFlash;
    cb::Anim emptyHint;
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

    static constexpr int maxSlots = 16;
    static constexpr float rejectSeconds = 0.14f;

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
    void refreshIfCountChanged();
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
    void paintSlot (juce::Graphics& g, const SlotVis& card, float bandTop, bool topline) const;

    VantorChordsProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordStrip)
};

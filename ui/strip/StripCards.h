#pragma once

#include "library/Strip.h"
#include "ui/strip/CardLayout.h"
#include "ui/strip/CardRecord.h"

#include <functional>
#include <vector>

/** The animated records of the chord strip's cards, one per strip slot in
    strip order, and those of removed cards while they fade out. Edits keep
    each record with its card; every frame the records move towards their
    layout and fade their states. Holds no strip of its own: follow() brings
    it in line with the processor's. */
class StripCards
{
public:
    /** What a frame's targets are made of. */
    struct Targets
    {
        int selected = -1;
        int hovered = -1;
        int playing = -1;
        int replacing = -1;                         // the card a hovering pad would replace
        std::function<bool (int)> isLit;            // a held key plays it
        std::function<juce::String (int)> keyLabel; // empty: no key plays it
    };

    size_t size() const noexcept { return records.size(); }
    bool empty() const noexcept { return records.empty(); }
    bool contains (int index) const noexcept { return index >= 0 && (size_t) index < records.size(); }
    CardRecord& operator[] (size_t index) { return records[index]; }
    const CardRecord& operator[] (size_t index) const { return records[index]; }
    const CardRecord& back() const { return records.back(); }
    std::vector<CardRecord>::const_iterator begin() const { return records.begin(); }
    std::vector<CardRecord>::const_iterator end() const { return records.end(); }
    std::vector<CardRecord>::iterator begin() { return records.begin(); }
    std::vector<CardRecord>::iterator end() { return records.end(); }

    /** Removed cards, fading out where they were. */
    const std::vector<CardRecord>& leaving() const noexcept { return leavingRecords; }

    /** The shapes the cards have now, for hit tests. */
    std::vector<CardLayout::CardShape> shapes() const;
    static CardLayout::CardShape shapeOf (const CardRecord& card);

    /** One record per slot of the strip, with its texts: the records of
        removed slots fade out, new ones fade in (before the first frame
        they show at once), texts cross-fade. */
    void follow (const cb::Strip& strip, const std::function<juce::String (int)>& nameOf);

    /** Card index fades out where it is. */
    void remove (int index);

    /** A copy of card index's record opens beside it, at index + 1. */
    void duplicate (int index);

    /** A new card at index; it continues from the phantom's shape when the
        phantom shows. */
    void insertFrom (int index, const CardRecord& phantom);

    /** The record of card from moves with it to place to. */
    void move (int from, int to);

    /** Card index lifts for a reorder or settles back. */
    void lift (int index, bool lifted);

    /** The next frame snaps every card to its layout instead of moving. */
    void unplace();

    /** Sets the cards' layout targets for a display order and its spans:
        the dragged card (-1: none) follows dragX at once, the phantom takes
        its own place. */
    void place (const std::vector<int>& order, const std::vector<CardLayout::Span>& spans, int dragged, float dragX,
                CardRecord& phantom);

    void updateTargets (const Targets& targets);

    /** One frame; true when something moved. Drops leaving records that
        have faded out. */
    bool tick (float dt);

    /** Whether a frame has run (cards added before it show at once). */
    bool started() const noexcept { return ticked; }

private:
    static bool tickRecord (CardRecord& card, float dt);

    std::vector<CardRecord> records;
    std::vector<CardRecord> leavingRecords;
    bool ticked = false;
};

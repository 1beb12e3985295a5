/*
 * Each edit changes a copy of the processor's strip and passes it to history.editStrip, so the
 * live strip is not written here. Where an edit returns false, the history has not been touched.
 */
#include "ui/strip/StripEdits.h"

#include "plugin/VantorChordsProcessor.h"

int StripEdits::slotCount() const
{
    return (int) processor.strip.slots.size();
}

bool StripEdits::remove (int index)
{
    if (index < 0 || index >= slotCount())
        return false;
    auto after = processor.strip;
    after.slots.erase (after.slots.begin() + index);
    processor.history.editStrip (after);
    return true;
}

void StripEdits::cycleLength (int index)
{
    auto after = processor.strip;
    if (index >= 0 && index < slotCount())
    {
        auto& length = after.slots[(size_t) index].lengthBars;
        // The limits lie between the steps, so other lengths join the cycle as well: 0.5 gives 1,
        // 1 gives 2, 2 gives 0.5, and 1.5 also gives 0.5.
        length = length < 0.75 ? 1.0 : (length < 1.5 ? 2.0 : 0.5);
    }
    processor.history.editStrip (after);
}

bool StripEdits::replaceChord (int index, const cb::RelChord& chord)
{
    if (index < 0 || index >= slotCount())
        return false;

    // The card's top line moves onto the new chord with it.
    auto after = processor.strip;
    auto& card = after.slots[(size_t) index];
    card = cb::withChord (card, chord, static_cast<cb::Scale> (processor.paramValues().scale));
    processor.history.editStrip (after);
    return true;
}

bool StripEdits::canDuplicate (int index) const
{
    if (index < 0 || index >= slotCount())
        return false;
    auto after = processor.strip;
    // The add is tried on a copy that is then dropped, which leaves the rule for room to the strip
    // itself.
    return after.add (after.slots[(size_t) index]);
}

bool StripEdits::duplicate (int index)
{
    if (index < 0 || index >= slotCount())
        return false;

    auto after = processor.strip;
    if (! after.add (after.slots[(size_t) index]))
        return false;
    // The copy comes in at the end: duplicating slot 1 of 4 puts it at 4, then moves it to 2.
    after.move ((int) after.slots.size() - 1, index + 1);
    processor.history.editStrip (after);
    return true;
}

void StripEdits::move (int from, int to)
{
    auto after = processor.strip;
    after.move (from, to);
    processor.history.editStrip (after);
}

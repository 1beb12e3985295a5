#include "library/Strip.h"

#include "engine/MelodyFit.h"
#include "engine/PitchClass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cb
{

double snapLengthBars (double lengthBars) noexcept
{
    // 1 only when strictly nearer than 0.5, then 2 only when strictly nearer
    // than that choice: 0.75 gives 0.5 and 1.5 gives 1.
    double snapped = std::abs (lengthBars - 1.0) < std::abs (lengthBars - 0.5) ? 1.0 : 0.5;
    if (std::abs (lengthBars - 2.0) < std::abs (lengthBars - snapped))
        snapped = 2.0;
    return snapped;
}

bool Strip::add (const StripSlot& slot)
{
    if (slots.size() >= (size_t) maxSlots)
        return false;

    // Snapped on a copy: the slot may be one of this strip's own, which the
    // push may move.
    auto added = slot;
    added.lengthBars = snapLengthBars (slot.lengthBars);
    slots.push_back (std::move (added));
    return true;
}

void Strip::move (int from, int to)
{
    const auto count = (int) slots.size();
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;

    auto moved = slots[(size_t) from];
    slots.erase (slots.begin() + from);
    slots.insert (slots.begin() + to, std::move (moved));
}

double Strip::lengthBeats() const noexcept
{
    double total = 0.0;
    for (const auto& slot : slots)
        total += slot.lengthBeats();
    return total;
}

juce::ValueTree Strip::toValueTree() const
{
    static const juce::Identifier stripType ("STRIP"), slotType ("SLOT"), noteType ("NOTE");
    static const juce::Identifier rootOffsetId ("rootOffset"), qualityId ("quality"), bassOffsetId ("bassOffset"),
        romanId ("roman"), lengthBarsId ("lengthBars"), inversionOverrideId ("inversionOverride");
    static const juce::Identifier semisId ("semis"), startId ("start"), lengthId ("length"), velocityId ("velocity");

    juce::ValueTree tree (stripType);
    for (const auto& slot : slots)
    {
        // Properties in this order: the saved XML lists them as set.
        juce::ValueTree slotTree (slotType);
        slotTree.setProperty (rootOffsetId, (int) slot.chord.rootOffset, nullptr);
        slotTree.setProperty (qualityId, (int) slot.chord.quality, nullptr);
        slotTree.setProperty (bassOffsetId, (int) slot.chord.bassOffset, nullptr);
        slotTree.setProperty (romanId, juce::String::fromUTF8 (slot.chord.roman.c_str(), (int) slot.chord.roman.size()),
                              nullptr);
        slotTree.setProperty (lengthBarsId, slot.lengthBars, nullptr);
        if (slot.inversionOverride.has_value())
            slotTree.setProperty (inversionOverrideId, (int) *slot.inversionOverride, nullptr);

        for (const auto& note : slot.melody)
        {
            juce::ValueTree noteTree (noteType);
            noteTree.setProperty (semisId, (int) note.semis, nullptr);
            noteTree.setProperty (startId, note.start, nullptr);
            noteTree.setProperty (lengthId, note.length, nullptr);
            noteTree.setProperty (velocityId, (int) note.velocity, nullptr);
            slotTree.appendChild (noteTree, nullptr);
        }

        tree.appendChild (slotTree, nullptr);
    }
    return tree;
}

Strip toStrip (const LibraryEntry& entry)
{
    Strip strip;
    for (size_t i = 0; i < entry.chords.size(); ++i)
    {
        StripSlot slot;
        slot.chord = entry.chords[i];
        slot.lengthBars = i < entry.bars.size() ? entry.bars[i] : 1.0;
        if (i < entry.topline.size())
            slot.melody = entry.topline[i];
        if (i < entry.inversions.size())
            slot.inversionOverride = entry.inversions[i];

        strip.add (slot);  // beyond 16 chords the rest is dropped
    }
    return strip;
}

namespace
{
    // Folds by whole octaves into 0..127: down while above, then up while
    // below. Done arithmetically (in 64 bits) so that no input loops long
    // or overflows.
    int32_t foldPitch (int64_t pitch) noexcept
    {
        if (pitch > 127)
            pitch -= 12 * ((pitch - 127 + 11) / 12);
        if (pitch < 0)
            pitch += 12 * ((-pitch + 11) / 12);
        return (int32_t) pitch;
    }
}

StripSlot withChord (const StripSlot& slot, const RelChord& chord, Scale scale)
{
    auto changed = slot;
    changed.chord = chord;

    // Only a chord that sounds different moves the line: a renamed numeral does not.
    const auto& old = slot.chord;
    if (chord.rootOffset != old.rootOffset || chord.quality != old.quality || chord.bassOffset != old.bassOffset)
        changed.melody = fitMelody (slot.melody, chord, scale);
    return changed;
}

NoteList melodyEvents (const Strip& strip, int key, int octave)
{
    // Roots C..F sit an octave above F#..B, as in the chord voicing.
    const int tonic = mod12 (key);
    const int64_t base = tonic + 12 * (int64_t) octave + (tonic < 6 ? 72 : 60);

    NoteList events;
    double slotStart = 0.0;
    for (const auto& slot : strip.slots)
    {
        const double slotBeats = slot.lengthBeats();
        for (const auto& note : slot.melody)
        {
            // A note beginning at the very end of its slot (or later) is not heard.
            if (! (note.start < slotBeats - 0.000001))
                continue;

            NoteEvent event;
            event.start = slotStart + note.start;
            event.length = std::min (note.length, slotBeats - note.start);
            event.pitch = foldPitch (base + note.semis);
            event.velocity = note.velocity;
            events.push_back (event);
        }
        slotStart += slotBeats;
    }
    return events;
}

} // namespace cb

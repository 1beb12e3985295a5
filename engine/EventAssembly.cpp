/*
 * Turns a parameter snapshot and a strip into a time-ordered list of notes. The chords are voiced
 * first, the voiced slots are rendered through the pattern generator, and the melody is merged in
 * last when the top line is on. notesWithBassFor takes the same steps but carries a mark beside
 * each note, so its two vectors must keep the same length and order.
 */
#include "engine/EventAssembly.h"

#include "engine/PatternGenerator.h"
#include "engine/Scale.h"
#include "library/StripVoicing.h"

#include <algorithm>

namespace cb
{

StyleParams styleFor (const ParamValues& values, uint32_t seed)
{
    StyleParams style;
    style.mode = values.mode;
    style.rhythm = values.rhythm;
    style.arp = values.arp;
    style.rate = values.rate;
    style.gate = values.gate;
    style.swing = values.swing;
    style.arpOctaves = values.arpOctaves;
    style.humanize = values.humanize;
    style.seed = seed;
    return style;
}

VoicingParams voicingFor (const ParamValues& values)
{
    return { values.inversion, values.spread, values.octave, values.voiceLeading };
}

NoteList eventsFor (const ParamValues& values, const Strip& strip, uint32_t seed)
{
    const auto voiced = voiceStrip (strip, values.root, static_cast<Scale> (values.scale),
                                    values.complexity, voicingFor (values));
    auto events = generateEvents (voiced, styleFor (values, seed));

    if (values.topline)
        appendSorted (events, melodyEvents (strip, values.root, values.octave));

    return events;
}

namespace
{
bool startsBefore (const NoteEvent& a, const NoteEvent& b)
{
    if (a.start != b.start)
        return a.start < b.start;
    return a.pitch < b.pitch;
}

int lowestOf (const VoicedSlot& slot)
{
    // 128 lies above the MIDI range, so a slot without a valid note gives a lowest note that no
    // valid pitch can match.
    int lowest = 128;
    for (const auto n : slot.notes)
        if (n >= 0 && n <= 127)
            lowest = std::min (lowest, n);
    return lowest;
}
} // namespace

std::vector<uint8_t> bassMarks (const NoteList& chordNotes, const std::vector<VoicedSlot>& slots)
{
    std::vector<double> starts;
    double running = 0.0;
    for (const auto& slot : slots)
    {
        starts.push_back (running);
        // Negative lengths count as zero, which keeps the starts ascending, as the binary search
        // below requires.
        running += std::max (0.0, slot.lengthBeats);
    }

    std::vector<uint8_t> marks;
    marks.reserve (chordNotes.size());
    for (const auto& note : chordNotes)
    {
        // Picks the last slot starting at or before the note: with starts 0 and 4, a note at 4.0
        // gets index 1 and one at 3.5 gets index 0. A note before the first start also falls to
        // slot 0.
        const auto after = std::upper_bound (starts.begin(), starts.end(), note.start);
        const auto index = after == starts.begin() ? 0 : (size_t) (after - starts.begin() - 1);
        bool bass = false;
        if (index < slots.size())
        {
            const auto& slot = slots[index];
            const auto inSlot = std::find (slot.notes.begin(), slot.notes.end(), note.pitch) != slot.notes.end();
            // With the same starts, a note at 3.5 that is foreign to slot 0 but is the lowest of
            // slot 1 counts as that chord played early. A pitch slot 0 does contain is judged
            // against slot 0 alone.
            bass = note.pitch == lowestOf (slot)
                   || (! inSlot && index + 1 < slots.size() && note.pitch == lowestOf (slots[index + 1]));
        }
        marks.push_back (bass ? 1 : 0);
    }
    return marks;
}

NotesWithBass notesWithBassFor (const ParamValues& values, const Strip& strip, uint32_t seed)
{
    const auto voiced = voiceStrip (strip, values.root, static_cast<Scale> (values.scale),
                                    values.complexity, voicingFor (values));
    auto chords = generateEvents (voiced, styleFor (values, seed));
    // The marks are made before the melody joins, because bassMarks goes by time and pitch and
    // would also mark a melody note that doubles a chord's lowest note.
    NotesWithBass played { chords, bassMarks (chords, voiced) };
    if (values.topline)
        appendSorted (played, melodyEvents (strip, values.root, values.octave));
    return played;
}

void appendSorted (NotesWithBass& destination, const NoteList& melody)
{
    // The same order as appendSorted of the notes alone: a stable sort with
    // the destination's notes first on a tie.
    std::vector<std::pair<NoteEvent, uint8_t>> all;
    for (size_t i = 0; i < destination.notes.size(); ++i)
        all.emplace_back (destination.notes[i], i < destination.bass.size() ? destination.bass[i] : 0);
    for (const auto& note : melody)
        all.emplace_back (note, 0);
    std::stable_sort (all.begin(), all.end(), [] (const auto& a, const auto& b) { return startsBefore (a.first, b.first); });

    destination.notes.clear();
    destination.bass.clear();
    for (const auto& [note, bass] : all)
    {
        destination.notes.push_back (note);
        destination.bass.push_back (bass);
    }
}

void appendSorted (NoteList& destination, const NoteList& source)
{
    destination.insert (destination.end(), source.begin(), source.end());
    std::stable_sort (destination.begin(), destination.end(),
                      [] (const NoteEvent& a, const NoteEvent& b)
                      {
                          if (a.start != b.start)
                              return a.start < b.start;
                          return a.pitch < b.pitch;
                      });
}

} // namespace cb

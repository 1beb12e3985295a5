#pragma once

#include "engine/NoteEvent.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace cb
{

/** Builds a one-track Standard MIDI File at 960 ticks per quarter note: tempo
    (500000 us per quarter when no tempo above 0 is given) and 4/4 at tick 0,
    the notes on channel 1, and the end of track at `length` beats. With a
    length above 0 notes are cut at the end and notes starting at or after it
    are dropped; with length 0 or less the track ends at the last note-off.
    Every note lasts at least one tick. At equal ticks meta events come first,
    then note-offs, then note-ons, each group in list order. */
juce::MidiFile buildMidiFile (const std::vector<NoteEvent>& events, double length,
                              std::optional<double> tempo);

/** As above, with the notes whose entry in bass is set (the lowest note of
    each chord) on a second track of their own, on the bass channel (1..16);
    the tempo and time signature stay on the first. Without a bass channel,
    the one track above. */
juce::MidiFile buildMidiFile (const std::vector<NoteEvent>& events, double length, std::optional<double> tempo,
                              const std::vector<uint8_t>& bass, int bassChannel);

} // namespace cb

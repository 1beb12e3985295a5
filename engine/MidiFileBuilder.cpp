#include "engine/MidiFileBuilder.h"

#include <algorithm>
#include <cmath>

namespace cb
{
namespace
{

constexpr double ticksPerBeat = 960.0;

// Ticks must stay within what the file's variable-length delta times (28
// bits) and JUCE's integer tick conversion can carry.
constexpr double maxTick = 268435455.0;

// Rounds half away from zero; out-of-range and non-finite values are
// clamped into 0..maxTick (NaN becomes 0).
double toTick (double beats)
{
    const double tick = std::round (beats * ticksPerBeat);
    return tick > 0.0 ? std::min (tick, maxTick) : 0.0;
}

int microsecondsPerQuarter (std::optional<double> tempo)
{
    if (! tempo.has_value() || ! (*tempo > 0.0))
        return 500000;

    // The tempo event holds three bytes; keep absurd tempos inside them.
    const double us = std::round (60000000.0 / *tempo);
    return static_cast<int> (std::clamp (us, 1.0, 16777215.0));
}

// Order of events sharing a tick: meta events, then anything that ends or
// is not a sounding note-on, then note-ons.
int orderClass (const juce::MidiMessage& m)
{
    if (m.isMetaEvent())
        return 0;

    return m.isNoteOn() ? 2 : 1;
}

struct TimedMessage
{
    double tick;
    int orderClass;
    juce::MidiMessage message;
};

/** One track: the tempo and time signature first when asked, the notes on
    the channel; see buildMidiFile. */
juce::MidiMessageSequence trackOf (const std::vector<NoteEvent>& events, double length,
                                   std::optional<double> tempo, int channel, bool withMeta)
{
    const bool cut = length > 0.0;
    const double endTick = toTick (length);

    std::vector<TimedMessage> messages;
    messages.reserve (events.size() * 2 + 2);

    if (withMeta)
    {
        messages.push_back ({ 0.0, 0, juce::MidiMessage::tempoMetaEvent (microsecondsPerQuarter (tempo)) });
        messages.push_back ({ 0.0, 0, juce::MidiMessage::timeSignatureMetaEvent (4, 4) });
    }

    double lastOff = 0.0;

    for (const auto& e : events)
    {
        // A note without a real position cannot be placed in the file.
        if (! std::isfinite (e.start) || ! std::isfinite (e.length))
            continue;

        const double on = toTick (e.start);
        double off = toTick (e.start + e.length);

        if (cut)
        {
            if (on >= endTick)
                continue;

            off = std::min (off, endTick);
        }

        if (off <= on)
            off = on + 1.0;

        const int pitch = std::clamp (e.pitch, 0, 127);
        const auto velocity = static_cast<juce::uint8> (std::clamp (e.velocity, 1, 127));

        auto noteOn = juce::MidiMessage::noteOn (channel, pitch, velocity);
        auto noteOff = juce::MidiMessage::noteOff (channel, pitch);
        messages.push_back ({ on, orderClass (noteOn), noteOn });
        messages.push_back ({ off, orderClass (noteOff), noteOff });

        lastOff = std::max (lastOff, off);
    }

    std::stable_sort (messages.begin(), messages.end(), [] (const TimedMessage& a, const TimedMessage& b)
    {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return a.orderClass < b.orderClass;
    });

    // Appending in sorted order keeps this order: JUCE inserts each event
    // after all events with the same or an earlier time stamp.
    juce::MidiMessageSequence sequence;

    for (auto& m : messages)
    {
        m.message.setTimeStamp (m.tick);
        sequence.addEvent (m.message);
    }

    auto endOfTrack = juce::MidiMessage::endOfTrack();
    endOfTrack.setTimeStamp (cut ? endTick : lastOff);
    sequence.addEvent (endOfTrack);
    return sequence;
}

} // namespace

juce::MidiFile buildMidiFile (const std::vector<NoteEvent>& events, double length,
                              std::optional<double> tempo)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (static_cast<int> (ticksPerBeat));
    file.addTrack (trackOf (events, length, tempo, 1, true));
    return file;
}

juce::MidiFile buildMidiFile (const std::vector<NoteEvent>& events, double length, std::optional<double> tempo,
                              const std::vector<uint8_t>& bass, int bassChannel)
{
    if (bassChannel < 1 || bassChannel > 16)
        return buildMidiFile (events, length, tempo);

    std::vector<NoteEvent> chords, bassNotes;
    for (size_t i = 0; i < events.size(); ++i)
        (i < bass.size() && bass[i] != 0 ? bassNotes : chords).push_back (events[i]);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (static_cast<int> (ticksPerBeat));
    file.addTrack (trackOf (chords, length, tempo, 1, true));
    file.addTrack (trackOf (bassNotes, length, tempo, bassChannel, false));
    return file;
}

} // namespace cb

/*
 * Turns the bytes of a MIDI file into a list of notes timed in beats. The file overload checks and
 * loads the file, then hands its bytes to the memory overload, which lets juce::MidiFile parse
 * them and runs each track through a NotePairing of its own. All pairings append to the same
 * result, and each must be closed with endAll, or notes still held would be lost. Notes are
 * appended when they end, so the list is sorted by start at the close.
 */
#include "plugin/MidiFileNotes.h"

#include <algorithm>
#include <array>

namespace cb
{

namespace
{
    // Files of MIDI data are small; anything bigger is not one we should read.
    constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

    bool startsLikeMidi (const juce::MemoryBlock& data)
    {
        // The comparison below reads four bytes, so shorter data has to be turned away first.
        if (data.getSize() < 4)
            return false;
        const auto* bytes = static_cast<const char*> (data.getData());
        // A RIFF container can wrap a MIDI file, so it passes here and the parser decides whether
        // there is one inside.
        return std::equal (bytes, bytes + 4, "MThd") || std::equal (bytes, bytes + 4, "RIFF");
    }

    // Starts from a fresh result, so notes already gathered are not returned beside an error.
    MidiFileNotes failure (const char* message)
    {
        MidiFileNotes result;
        result.error = message;
        return result;
    }

    /** Pairs note-ons and note-offs per channel and pitch, counting overlaps. */
    class NotePairing
    {
    public:
        // Keeps a reference to the caller's list, which must outlive the pairing. ticksPerBeat
        // must be above 0, as emit divides by it.
        NotePairing (PlayedNotes& outputNotes, double ticksPerBeat) : notes (outputNotes), ticks (ticksPerBeat) {}

        void on (int channel, int pitch, int velocity, double tick)
        {
            auto& h = held[index (channel, pitch)];
            // Only the first of several overlapping note-ons sets the start and the velocity; the
            // later ones just raise the count.
            if (h.count++ == 0)
            {
                h.startTick = tick;
                h.velocity = velocity;
            }
        }

        void off (int channel, int pitch, double tick)
        {
            auto& h = held[index (channel, pitch)];
            // A stray note-off is dropped. Counting it would leave -1, and the next note-on would
            // then not record its start.
            if (h.count == 0)
                return;
            // At 480 ticks per beat, note-ons at 0 and 240 with note-offs at 480 and 720 give one
            // note at beat 0, 1.5 beats long.
            if (--h.count == 0)
                emit (channel, pitch, h, tick);
        }

        void endChannel (int channel, double tick)
        {
            for (int pitch = 0; pitch < 128; ++pitch)
            {
                auto& h = held[index (channel, pitch)];
                if (h.count > 0)
                    emit (channel, pitch, h, tick);
                // Clearing the count makes late note-offs strays and keeps endAll from emitting
                // the note a second time.
                h.count = 0;
            }
        }

        void endAll (double tick)
        {
            for (int channel = 1; channel <= 16; ++channel)
                endChannel (channel, tick);
        }

    private:
        // The start and the velocity mean something only while count is above 0.
        struct Held
        {
            int count = 0;
            double startTick = 0.0;
            int velocity = 0;
        };

        // Channels count from 1 and pitches from 0 to 127: channel 10, pitch 36 is entry 9 * 128 +
        // 36 = 1188, and the last entry is 2047. Nothing here checks the range.
        static size_t index (int channel, int pitch) { return (size_t) ((channel - 1) * 128 + pitch); }

        void emit (int channel, int pitch, const Held& h, double endTick)
        {
            // A note that ends on its own start tick has no length and is left out.
            if (endTick > h.startTick)
                notes.push_back ({ h.startTick / ticks, (endTick - h.startTick) / ticks, pitch, h.velocity, channel });
        }

        PlayedNotes& notes;
        double ticks;
        std::array<Held, 16 * 128> held {};
    };
}

MidiFileNotes readMidiFileNotes (const juce::MemoryBlock& data)
{
    if (! startsLikeMidi (data))
        return failure ("not a MIDI file");

    // The false makes the stream read data in place instead of copying it.
    juce::MemoryInputStream stream (data, false);
    juce::MidiFile file;
    int format = 0;
    // The false keeps JUCE from adding note-offs of its own: it would put one at a repeated
    // note-on and so split the overlaps that NotePairing joins.
    if (! file.readFrom (stream, false, &format) || format > 1)
        return failure (format > 1 ? "not a format 0 or 1 MIDI file" : "damaged MIDI file");

    const int timeFormat = file.getTimeFormat();
    // A positive time format is the ticks per quarter note, a negative one means SMPTE. Refusing 0
    // as well protects the divisions below.
    if (timeFormat <= 0)
        return failure ("MIDI file timed in SMPTE frames, not in beats");

    const double ticksPerBeat = timeFormat;
    MidiFileNotes result;
    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        const auto& track = *file.getTrack (t);
        // With one pairing per track, a note-off cannot end a note of another track, even on the
        // same channel.
        NotePairing pairing (result.notes, ticksPerBeat);
        double lastTick = 0.0;
        for (const auto* holder : track)
        {
            const auto& m = holder->message;
            const double tick = m.getTimeStamp();
            // Every message counts, not just notes, so silence before a later event still belongs
            // to the track's length.
            lastTick = std::max (lastTick, tick);
            if (m.isNoteOn())
                pairing.on (m.getChannel(), m.getNoteNumber(), m.getVelocity(), tick);
            else if (m.isNoteOff())
                pairing.off (m.getChannel(), m.getNoteNumber(), tick);
            else if (m.isAllNotesOff() || m.isAllSoundOff())
                pairing.endChannel (m.getChannel(), tick);
        }
        pairing.endAll (lastTick);
        result.endBeats = std::max (result.endBeats, lastTick / ticksPerBeat);
    }

    // Drum notes stay in the result; they just do not suffice alone. An empty list ends here too,
    // as any_of is then false.
    const bool anyHarmony = std::any_of (result.notes.begin(), result.notes.end(),
                                         [] (const PlayedNote& n) { return n.channel != drumChannel; });
    if (! anyHarmony)
        return failure ("no notes in the file");

    // A stable sort keeps notes with equal starts in the order they were appended: by track, then
    // by when they ended.
    std::stable_sort (result.notes.begin(), result.notes.end(),
                      [] (const PlayedNote& a, const PlayedNote& b) { return a.start < b.start; });
    return result;
}

MidiFileNotes readMidiFileNotes (const juce::File& file)
{
    if (! file.existsAsFile())
        return failure ("no such file");
    // The size is checked before loading, so a huge file is not pulled into memory.
    if (file.getSize() > maxFileBytes)
        return failure ("not a MIDI file");

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return failure ("cannot read the file");
    return readMidiFileNotes (data);
}

} // namespace cb

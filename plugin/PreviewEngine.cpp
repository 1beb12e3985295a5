/*
 * Turns note lists and preview commands into MIDI for the audio thread. The message thread
 * compiles a sequence, publishes it through an atomic pointer and keeps ownership in retained;
 * commands travel through a queue, with pending flags for a stop or release that finds it full.
 * The audio thread drains those at sample 0, then chases or plays sequence events. Each source
 * counts its holds per pitch, and a note-off is written only once no source holds the pitch. The
 * feeder is brought up to a sample before the counts are consulted there, so its events are
 * counted first.
 */
#include "plugin/PreviewEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cb
{

namespace
{
// Hold counts are bytes and stop here instead of wrapping to 0, which would make a held pitch look
// free.
constexpr uint8_t maxCount = 255;
// Offsets that land a hair past a sample boundary through rounding error are
// written at that sample, not the next.
constexpr double offsetTolerance = 1e-6;

// The floor is 1 because MIDI reads a note-on with velocity 0 as a note-off.
int clampVelocity (int velocity) noexcept
{
    return std::clamp (velocity, 1, 127);
}
} // namespace

PreviewEngine::~PreviewEngine()
{
    // The pointer is cleared before the sequences it may point to are freed. The audio thread must
    // have stopped using the engine by now.
    current.store (nullptr);
    retained.clear();
}

// ---- message thread ---------------------------------------------------------

void PreviewEngine::setSequence (std::shared_ptr<const std::vector<NoteEvent>> events, double length, bool loop,
                                 const std::vector<uint8_t>& bass)
{
    auto compiled = std::make_unique<Compiled>();
    compiled->length = std::max (length, 0.0);
    compiled->loop = loop;
    // Counting starts at 1, so an acknowledged generation of 0 means that no sequence has been
    // taken yet.
    compiled->generation = ++generationCounter;

    // With no notes or a zero length an empty sequence is still published, and it replaces the
    // previous one.
    if (events != nullptr && compiled->length > 0.0)
    {
        compiled->events.reserve (events->size() * 2);

        for (size_t i = 0; i < events->size(); ++i)
        {
            const auto& e = (*events)[i];
            // The flags are matched by index in the incoming list, so skipped notes do not shift
            // them. A note beyond the end of bass counts as not bass.
            const auto isBass = i < bass.size() && bass[i] != 0;
            if (e.pitch < 0 || e.pitch > 127)
                continue;

            const double on = std::max (e.start, 0.0);
            if (on >= compiled->length)
                continue;

            // The end is cut at the sequence length, and is measured from the unclamped start: at
            // length 4, a note at 3.5 lasting 1 becomes 3.5 to 4, and one at -0.5 lasting 1
            // becomes 0 to 0.5.
            const double end = std::min (compiled->length, e.start + e.length);
            if (on >= end)
                continue;

            compiled->events.push_back ({ on, e.pitch, clampVelocity (e.velocity), false, isBass });
            compiled->events.push_back ({ end, e.pitch, 0, true, isBass });
        }

        // At equal beats a note-off goes first, so a note that ends where the
        // next one of the same pitch starts is released before it restarts.
        std::stable_sort (compiled->events.begin(), compiled->events.end(),
                          [] (const TimedEvent& a, const TimedEvent& b)
                          {
                              if (a.beat != b.beat)
                                  return a.beat < b.beat;
                              return a.off && ! b.off;
                          });
    }

    // The raw pointer is taken before ownership moves to retained. Moving the unique_ptr leaves
    // the object at its address, so the published pointer stays valid.
    current.exchange (compiled.get());
    retained.push_back (std::move (compiled));
    reclaim();
}

void PreviewEngine::reclaim()
{
    reclaimPublished (retained, acknowledgedGeneration, reading);
}

// Returns false when the queue is full. Only accepted commands are counted, which keeps
// commandsQueued comparable with the audio thread's commandsRun.
bool PreviewEngine::push (const Command& command)
{
    const auto scope = commands.write (1);
    if (scope.blockSize1 + scope.blockSize2 < 1)
        return false;

    // A single slot lies in either the first or the second block of the ring, depending on where
    // the write position stands.
    commandSlots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = command;
    ++commandsQueued;
    return true; // the scope commits the write when it goes out of scope
}

void PreviewEngine::play()
{
    ++previewRequests;
    // Published here at once, so isPlaying() and playPosition() answer for the new state before
    // the audio thread has run the command.
    publishedPlaying.store (true);
    publishedPosition.store (0.0);
    Command c;
    c.kind = Command::Play;
    push (c);
}

void PreviewEngine::stop()
{
    publishedPlaying.store (false);
    publishedPosition.store (0.0);
    Command c;
    c.kind = Command::Stop;
    // On a full queue the stop is stamped with the number of commands accepted so far: after 70
    // accepted commands it runs once commandsRun reaches 70.
    if (! push (c))
        stopPending.request (commandsQueued);
}

void PreviewEngine::audition (const std::vector<int>& notes)
{
    ++previewRequests;
    Command c;
    c.kind = Command::Audition;
    for (int note : notes)
    {
        // Notes out of range take no slot, so this limit counts valid notes only. An empty list
        // still sends the command, which then just ends the previous audition.
        if (c.count == Command::maxNotes)
            break;
        if (note >= 0 && note <= 127)
            c.notes[(size_t) c.count++] = (uint8_t) note;
    }
    push (c);
}

void PreviewEngine::releaseAudition()
{
    Command c;
    c.kind = Command::Release;
    if (! push (c))
        releasePending.request (commandsQueued);
}

void PreviewEngine::allNotesOff()
{
    publishedPlaying.store (false);
    publishedPosition.store (0.0);
    Command c;
    c.kind = Command::AllNotesOff;
    if (! push (c))
        allNotesOffPending.request (commandsQueued);
}

// ---- audio thread -------------------------------------------------------------

juce::MidiMessage PreviewEngine::noteOnMessage (int pitch, int velocity, int channel) noexcept
{
    return juce::MidiMessage::noteOn (channel, pitch, (juce::uint8) velocity);
}

juce::MidiMessage PreviewEngine::noteOffMessage (int pitch, int channel) noexcept
{
    return juce::MidiMessage::noteOff (channel, pitch, (juce::uint8) 0);
}

void PreviewEngine::addNoteOn (juce::MidiBuffer& midi, int pitch, int velocity, int sampleOffset, bool bass) noexcept
{
    const auto channel = channelFor (bass);
    // Remembered so that the note-off follows on the same channel even if bassChannel changes
    // while the note sounds.
    sentChannel[(size_t) pitch] = (uint8_t) channel;
    write (midi, noteOnMessage (pitch, velocity, channel), sampleOffset);
}

void PreviewEngine::addNoteOnOnChannel (juce::MidiBuffer& midi, int pitch, int velocity, int sampleOffset, int channel) noexcept
{
    sentChannel[(size_t) pitch] = (uint8_t) channel;
    write (midi, noteOnMessage (pitch, velocity, channel), sampleOffset);
}

void PreviewEngine::addNoteOff (juce::MidiBuffer& midi, int pitch, int sampleOffset) noexcept
{
    write (midi, noteOffMessage (pitch, sentChannel[(size_t) pitch]), sampleOffset);
}

const PreviewEngine::Compiled* PreviewEngine::acquireSequence() noexcept
{
    reading.enter();
    // The load and the acknowledgement both sit inside the reading window, so reclaim() can tell
    // when a pointer may have been taken but not yet acknowledged.
    const auto* sequence = current.load();
    if (sequence != nullptr)
        acknowledgedGeneration.store (sequence->generation);
    reading.leave();
    return sequence;
}

void PreviewEngine::beginBlock (juce::MidiBuffer& midi) noexcept
{
    cursor = { &midi, 0, 0, midi.data.size() };
}

// Works on MidiBuffer's raw layout: a 32-bit sample position, a 16-bit size, then the message
// bytes. A three-byte note-on therefore takes 4 + 2 + 3 = 9 bytes.
void PreviewEngine::write (juce::MidiBuffer& midi, const juce::MidiMessage& message, int sampleOffset) noexcept
{
    // MidiBuffer::addEvent looks for each event's place from the buffer's
    // start, which makes a block of many notes cost the square of its
    // events; written in time order, each search starts at the last write.
    constexpr int header = (int) (sizeof (juce::int32) + sizeof (juce::uint16));
    auto& data = midi.data;
    // The cursor is trusted only for the same buffer, at an unchanged size and for a sample no
    // earlier than the last write. Otherwise the search starts again at byte 0.
    const auto resume = cursor.buffer == &midi && cursor.size == data.size() && sampleOffset >= cursor.sample;
    auto at = resume ? cursor.byte : 0;
    while (at < data.size())
    {
        const auto* d = data.begin() + at;
        // Stopping only at a later sample puts the message after those already at its own sample.
        // A retrigger relies on this to keep its note-off ahead of its note-on.
        if (juce::readUnaligned<juce::int32> (d) > sampleOffset)
            break;
        at += header + juce::readUnaligned<juce::uint16> (d + sizeof (juce::int32));
    }

    const auto size = message.getRawDataSize();
    data.insertMultiple (at, 0, header + size);
    auto* d = data.begin() + at;
    juce::writeUnaligned<juce::int32> (d, sampleOffset);
    juce::writeUnaligned<juce::uint16> (d + sizeof (juce::int32), (juce::uint16) size);
    std::memcpy (d + header, message.getRawData(), (size_t) size);
    cursor = { &midi, at + header + size, sampleOffset, data.size() };
}

void PreviewEngine::drainCommands (juce::MidiBuffer& midi, bool bypassed) noexcept
{
    // The count is read once, so commands pushed during the drain wait for the next call and the
    // loop stays bounded.
    for (auto ready = commands.getNumReady(); ready > 0; --ready)
    {
        // Checked before each command, so a request made after three commands runs between the
        // third and the fourth.
        runDueRequests (midi, bypassed);
        const auto scope = commands.read (1);
        if (scope.blockSize1 + scope.blockSize2 < 1)
            break;
        // This refers to the slot itself. The read scope hands the slot back at the end of the
        // iteration, after the command has been handled.
        const auto& command = commandSlots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        handleCommand (command, midi, bypassed);
        ++commandsRun;
    }
    runDueRequests (midi, bypassed);
}

void PreviewEngine::runDueRequests (juce::MidiBuffer& midi, bool bypassed) noexcept
{
    Command request;
    if (allNotesOffPending.takeIfDue (commandsRun))
    {
        request.kind = Command::AllNotesOff;
        handleCommand (request, midi, bypassed);
    }
    if (stopPending.takeIfDue (commandsRun))
    {
        request.kind = Command::Stop;
        handleCommand (request, midi, bypassed);
    }
    if (releasePending.takeIfDue (commandsRun))
    {
        request.kind = Command::Release;
        handleCommand (request, midi, bypassed);
    }
}

void PreviewEngine::restartSequenceState() noexcept
{
    position = 0.0;
    // Makes the next chase rebuild the sounding notes from beat 0; chase() clears the flag.
    needsResync = true;
}

void PreviewEngine::handleCommand (const Command& command, juce::MidiBuffer& midi, bool bypassed) noexcept
{
    reach (midi, 0);
    switch (command.kind)
    {
        case Command::Play:
            releaseSource (Sequence, midi, 0);
            restartSequenceState();
            playing = true;
            break;

        case Command::Stop:
            // Only our own loop: while the strip follows the host, its notes
            // belong to the following and a stop of the (idle) loop keeps them.
            if (playing)
                releaseSource (Sequence, midi, 0);
            playing = false;
            restartSequenceState();
            break;

        case Command::Audition:
        {
            // The previous audition ends even while bypassed; only the new notes are held back
            // then.
            releaseSource (Audition, midi, 0);
            const auto count = std::min (command.count, (int32_t) Command::maxNotes);
            // Notes may come in any order: of 60, 48 and 55, the 48 is the one marked as bass.
            const auto lowest = count > 0 ? *std::min_element (command.notes.begin(), command.notes.begin() + count) : 0;
            if (! bypassed)
                for (int i = 0; i < count; ++i)
                    noteOn (Audition, command.notes[(size_t) i], 100, midi, 0, command.notes[(size_t) i] == lowest);
            break;
        }

        case Command::Release:
            releaseSource (Audition, midi, 0);
            break;

        case Command::AllNotesOff:
            releaseEverything (midi, 0);
            playing = false;
            restartSequenceState();
            break;

        default:
            break;
    }
}

// hold() must run before the note-on is written, since it reports whether the pitch was already
// sounding. If it was, a note-off goes out first at the same sample.
void PreviewEngine::noteOn (Source source, int pitch, int velocity, juce::MidiBuffer& midi, int sampleOffset,
                            bool bass) noexcept
{
    reach (midi, sampleOffset);
    if (hold (source, pitch))
        addNoteOff (midi, pitch, sampleOffset);
    addNoteOn (midi, pitch, std::min (velocity, 127), sampleOffset, bass);
}

void PreviewEngine::noteOff (Source source, int pitch, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    reach (midi, sampleOffset);
    if (letGo (source, pitch))
        addNoteOff (midi, pitch, sampleOffset);
}

bool PreviewEngine::hold (Source source, int pitch) noexcept
{
    // Read before the count goes up, or this very hold would make the pitch look as if it had been
    // sounding.
    const auto sounding = heldByAny ((size_t) pitch);
    auto& held = counts[(size_t) source][(size_t) pitch];
    if (held != maxCount)
        ++held;
    return sounding;
}

bool PreviewEngine::letGo (Source source, int pitch) noexcept
{
    auto& held = counts[(size_t) source][(size_t) pitch];
    // A note-off without a matching hold is ignored, so it cannot end a note that another source
    // holds.
    if (held == 0)
        return false;
    return --held == 0 && ! heldByOthers (source, (size_t) pitch);
}

bool PreviewEngine::heldByOthers (Source source, size_t pitch) const noexcept
{
    for (size_t s = 0; s < (size_t) sourceCount; ++s)
        if (s != (size_t) source && counts[s][pitch] != 0)
            return true;
    return false;
}

bool PreviewEngine::heldByAny (size_t pitch) const noexcept
{
    for (const auto& source : counts)
        if (source[pitch] != 0)
            return true;
    return false;
}

double PreviewEngine::samplesUntil (double beat, double from, double samplesPerBeat) noexcept
{
    // At 24000 samples per beat, from 0.5 to beat 1 gives 12000. A result of 12000.0000001 also
    // gives 12000, where a bare ceil would give 12001.
    return std::max (0.0, std::ceil ((beat - from) * samplesPerBeat - offsetTolerance));
}

void PreviewEngine::playEvent (const TimedEvent& event, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    reach (midi, sampleOffset);
    auto& held = counts[Sequence][(size_t) event.pitch];
    if (event.off)
    {
        // With overlapping notes of one pitch, only the last note-off ends the sound, and only if
        // no other source holds it.
        if (held != 0 && --held == 0 && ! heldByOthers (Sequence, (size_t) event.pitch))
            addNoteOff (midi, event.pitch, sampleOffset);
        return;
    }

    if (heldByAny ((size_t) event.pitch))
        addNoteOff (midi, event.pitch, sampleOffset);
    addNoteOn (midi, event.pitch, std::min (event.velocity, 127), sampleOffset, event.bass);
    if (held != maxCount)
        ++held;
}

void PreviewEngine::chase (const Compiled& sequence, double samplesPerBeat, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    reach (midi, 0);
    target.fill (0);
    nextEvent = 0;

    // Replay everything before the position to learn which notes should be
    // sounding there. Notes that end right at it are not started at all.
    const auto& events = sequence.events;
    const auto replayed = [&] (const TimedEvent& event)
    {
        // The rounding of samplesUntil without its floor at 0, so that past events show as
        // negative. At 24000 samples per beat, an event 0.00001 beat before the position lies 0.24
        // samples back and rounds to 0: a note-on there is left to be played, a note-off is
        // replayed.
        const auto offset = std::ceil ((event.beat - position) * samplesPerBeat - offsetTolerance);
        return offset < 0.0 || (offset == 0.0 && event.off);
    };
    while (nextEvent < events.size() && replayed (events[nextEvent]))
    {
        const auto& event = events[nextEvent++];
        auto& t = target[(size_t) event.pitch];
        if (! event.off)
        {
            if (t != maxCount)
                ++t;
            // When notes of one pitch overlap, the latest note-on decides the velocity and the
            // bass flag.
            resyncVelocity[(size_t) event.pitch] = (uint8_t) event.velocity;
            resyncBass[(size_t) event.pitch] = event.bass;
        }
        else if (t != 0)
        {
            --t;
        }
    }
    needsResync = false;

    auto& sequenceCounts = counts[Sequence];
    for (size_t p = 0; p < 128; ++p)
    {
        // A pitch whose count already matches sounds on without a retrigger.
        if (sequenceCounts[p] == target[p])
            continue;

        if (target[p] != 0)
        {
            if (sequenceCounts[p] == 0)
                noteOn (Sequence, (int) p, resyncVelocity[p], midi, sampleOffset, resyncBass[p]);
            // noteOn() took a single hold, so the full count is set here. For a pitch the sequence
            // already holds, only the count changes and nothing is written.
            sequenceCounts[p] = target[p];
        }
        else
        {
            sequenceCounts[p] = 0;
            if (! heldByOthers (Sequence, p))
                addNoteOff (midi, (int) p, sampleOffset);
        }
    }
}

void PreviewEngine::releaseSource (Source source, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    reach (midi, sampleOffset);
    for (size_t p = 0; p < 128; ++p)
    {
        if (counts[(size_t) source][p] == 0)
            continue;
        // Cleared whether or not a note-off follows: a pitch another source holds sounds on, and
        // that source ends it later.
        counts[(size_t) source][p] = 0;
        if (! heldByOthers (source, p))
            addNoteOff (midi, (int) p, sampleOffset);
    }
}

void PreviewEngine::releaseEverything (juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    reach (midi, sampleOffset);
    for (size_t p = 0; p < 128; ++p)
    {
        if (counts[Sequence][p] == 0 && counts[Audition][p] == 0)
            continue;
        // Both counts are cleared before one shared note-off, so a pitch held by the sequence and
        // an audition ends once, not twice.
        counts[Sequence][p] = 0;
        counts[Audition][p] = 0;
        if (counts[Keys][p] == 0 && counts[Thru][p] == 0)
            addNoteOff (midi, (int) p, sampleOffset);
    }
}

} // namespace cb

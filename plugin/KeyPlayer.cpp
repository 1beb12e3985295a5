#include "plugin/KeyPlayer.h"

#include <cstring>

namespace cb
{

namespace
{
/** Appends a message after every event already in the buffer, in the layout
    MidiBuffer keeps (the sample as int32, the size as uint16, the bytes).
    The caller writes in time order. MidiBuffer::addEvent walks the buffer
    from its start to find each event's place, which makes a block with many
    chords cost the square of its events. */
void appendInOrder (juce::MidiBuffer& buffer, const juce::MidiMessage& m, int sample) noexcept
{
    const auto size = (juce::uint16) m.getRawDataSize();
    const auto start = buffer.data.size();
    buffer.data.resize (start + (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + size);
    auto* d = buffer.data.begin() + start;
    juce::writeUnaligned<juce::int32> (d, sample);
    juce::writeUnaligned<juce::uint16> (d + sizeof (juce::int32), size);
    std::memcpy (d + sizeof (juce::int32) + sizeof (juce::uint16), m.getRawData(), size);
}
} // namespace

void KeyPlayer::prepare()
{
    scratch.ensureSize (scratchBytes);
}

bool KeyPlayer::isMapped (const juce::MidiMessage& m, const KeyChords* chords, KeysMode mode) const noexcept
{
    if (! m.isNoteOnOrOff())
        return false;
    const auto note = m.getNoteNumber();
    // A note-off belongs to its key's note-on, whatever the mapping is now.
    if (m.isNoteOff() && keys[(size_t) note].swallowOff)
        return true;
    return chords != nullptr && keyTarget (mode, note, chords->slotCount) >= 0;
}

void KeyPlayer::process (juce::MidiBuffer& midi, const KeyChords* chords, KeysMode mode, PreviewEngine& engine) noexcept
{
    const auto releaseFirst = releaseRequested.exchange (false) || mode != lastMode;
    lastMode = mode;

    bool anyMapped = false;
    for (const auto meta : midi)
        if (isMapped (meta.getMessage(), chords, mode))
        {
            anyMapped = true;
            break;
        }
    if (! anyMapped && ! releaseFirst)
        return; // the common case, and the only one with Keys off: the stream is untouched

    // Written beside the incoming messages, never among them, where a
    // note-off of our own would read as a key going up.
    scratch.clear();
    if (releaseFirst)
        releaseAll (engine, scratch, 0);
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        if (! isMapped (m, chords, mode))
            write (scratch, m, meta.samplePosition);
        else if (m.isNoteOn())
            keyDown (m.getNoteNumber(), m.getVelocity(), meta.samplePosition, *chords, mode, engine, scratch);
        else
            keyUp (m.getNoteNumber(), meta.samplePosition, engine, scratch);
    }

    // Both hold the same format: a byte copy keeps the order without
    // re-sorting every event in again.
    midi.data.clearQuick();
    midi.data.addArray (scratch.data);
    publishLit();
}

void KeyPlayer::keyDown (int note, int velocity, int sample, const KeyChords& chords, KeysMode mode,
                         PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    auto& key = keys[(size_t) note];
    releaseKey (key, sample, engine, out); // a second note-on without a note-off in between

    const auto target = keyTarget (mode, note, chords.slotCount);
    const auto& chord = mode == KeysMode::Pads ? chords.pads[(size_t) target] : chords.slots[(size_t) target];
    key.count = 0;
    for (int i = 0; i < chord.count; ++i)
    {
        const auto pitch = chord.notes[(size_t) i];
        if (engine.hold (PreviewEngine::Keys, pitch))
            write (out, PreviewEngine::noteOffMessage (pitch), sample);
        write (out, PreviewEngine::noteOnMessage (pitch, velocity), sample);
        key.pitches[(size_t) key.count++] = pitch;
    }
    key.target = target;
    key.onPads = mode == KeysMode::Pads;
    key.swallowOff = true;
}

void KeyPlayer::keyUp (int note, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    auto& key = keys[(size_t) note];
    releaseKey (key, sample, engine, out);
    key.swallowOff = false;
}

void KeyPlayer::releaseKey (HeldKey& key, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    for (int i = 0; i < key.count; ++i)
        if (engine.letGo (PreviewEngine::Keys, key.pitches[(size_t) i]))
            write (out, PreviewEngine::noteOffMessage (key.pitches[(size_t) i]), sample);
    key.count = 0;
    key.target = -1;
}

void KeyPlayer::write (juce::MidiBuffer& out, const juce::MidiMessage& m, int sample) noexcept
{
    // The scratch buffer is filled in time order; anything else (the host's
    // buffer while bypassed) takes the event at its place.
    if (&out == &scratch)
        appendInOrder (out, m, sample);
    else
        out.addEvent (m, sample);
}

void KeyPlayer::releaseAll (PreviewEngine& engine, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    for (auto& key : keys)
        releaseKey (key, sampleOffset, engine, midi);
    publishLit();
}

void KeyPlayer::publishLit() noexcept
{
    uint32_t pads = 0, slots = 0;
    for (const auto& key : keys)
        if (key.target >= 0)
            (key.onPads ? pads : slots) |= 1u << key.target;
    litPads.store (pads);
    litSlots.store (slots);
}

} // namespace cb

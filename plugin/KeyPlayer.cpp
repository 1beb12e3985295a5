#include "plugin/KeyPlayer.h"

#include <climits>
#include <cstring>

namespace cb
{

namespace
{
/** Appends a message after every event already in the buffer, in the layout
    MidiBuffer keeps (the sample as int32, the size as uint16, the bytes).
    The caller writes in time order. */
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

/** Replaces the buffer's events by the scratch buffer's: both hold the same
    format, so a byte copy keeps the order without re-sorting. */
void replaceEvents (juce::MidiBuffer& midi, const juce::MidiBuffer& scratch) noexcept
{
    midi.data.clearQuick();
    midi.data.addArray (scratch.data);
}
} // namespace

void KeyPlayer::prepare()
{
    scratch.ensureSize (scratchBytes);
}

bool KeyPlayer::touchesKeys (const juce::MidiMessage& m) const noexcept
{
    if (! m.isNoteOnOrOff())
        return false;
    if (keys[(size_t) keyIndex (m)].taken > 0)
        return true; // its note-off, or a note-on that ends its chord
    return m.isNoteOn() && blockChords != nullptr
           && keyTarget (blockMode, m.getNoteNumber(), blockChords->slotCount) >= 0;
}

bool KeyPlayer::push (int sample, int key, int velocity, bool down) noexcept
{
    if (eventCount == maxEvents)
        return false;
    events[(size_t) eventCount++] = { sample, (uint16_t) key, (uint8_t) velocity, down };
    return true;
}

void KeyPlayer::pushUp (int sample, int key) noexcept
{
    if (push (sample, key, 0, false))
        return;
    // Never lost: past the room for this block, the chord ends at the block's end.
    keys[(size_t) key].lateRelease = sample;
    anyLateRelease = true;
}

void KeyPlayer::take (juce::MidiBuffer& midi, const KeyChords* chords, KeysMode mode) noexcept
{
    releaseFirst = releaseRequested.exchange (false) || mode != lastMode;
    lastMode = mode;
    blockChords = chords;
    blockMode = mode;
    eventCount = 0;
    nextEvent = 0;

    bool touched = false;
    for (const auto meta : midi)
        if (touchesKeys (meta.getMessage()))
        {
            touched = true;
            break;
        }
    if (! touched)
        return; // the common case, and the only one with Keys off: the stream is untouched

    scratch.clear();
    int chordsTaken = 0;
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        const auto sample = meta.samplePosition;
        if (! m.isNoteOnOrOff())
        {
            appendInOrder (scratch, m, sample);
            continue;
        }

        const auto index = keyIndex (m);
        auto& key = keys[(size_t) index];
        if (m.isNoteOff())
        {
            if (key.taken > 0)
            {
                --key.taken;
                pushUp (sample, index);
            }
            else
            {
                appendInOrder (scratch, m, sample);
            }
            continue;
        }

        const auto mapped = chords != nullptr && keyTarget (mode, m.getNoteNumber(), chords->slotCount) >= 0;
        if (mapped && key.taken < 255 && chordsTaken < maxChordsPerBlock && push (sample, index, m.getVelocity(), true))
        {
            ++key.taken;
            ++chordsTaken;
        }
        else
        {
            if (key.taken > 0)
                pushUp (sample, index); // a note that passes ends the chord its key still plays
            appendInOrder (scratch, m, sample);
        }
    }
    replaceEvents (midi, scratch);
}

void KeyPlayer::reach (PreviewEngine& engine, juce::MidiBuffer& midi, int sample) noexcept
{
    if (releaseFirst)
    {
        releaseFirst = false;
        releaseAll (engine, midi, 0);
    }
    while (nextEvent < eventCount && events[(size_t) nextEvent].sample <= sample)
        apply (events[(size_t) nextEvent++], engine, midi);
}

void KeyPlayer::finish (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    const auto anything = releaseFirst || eventCount > 0;
    reach (engine, midi, INT_MAX);
    if (anyLateRelease)
    {
        anyLateRelease = false;
        for (auto& key : keys)
            if (key.lateRelease >= 0)
            {
                releaseKey (key, key.lateRelease, engine, midi);
                key.lateRelease = -1;
            }
    }
    eventCount = 0;
    nextEvent = 0;
    if (anything)
        publishLit();
}

void KeyPlayer::apply (const KeyEvent& event, PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    auto& key = keys[event.key];
    if (event.down)
        keyDown (key, event.key % 128, event.velocity, event.sample, engine, midi);
    else
        releaseKey (key, event.sample, engine, midi);
}

void KeyPlayer::bypass (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    releaseRequested.store (false);
    releaseFirst = false;
    eventCount = 0;
    nextEvent = 0;

    // Note-ons pass as they come; the note-offs of chord keys end nothing.
    bool touched = false;
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        touched = touched || (m.isNoteOff() && keys[(size_t) keyIndex (m)].taken > 0);
    }
    if (touched)
    {
        scratch.clear();
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            auto* key = m.isNoteOff() ? &keys[(size_t) keyIndex (m)] : nullptr;
            if (key != nullptr && key->taken > 0)
                --key->taken;
            else
                appendInOrder (scratch, m, meta.samplePosition);
        }
        replaceEvents (midi, scratch);
    }
    releaseAll (engine, midi, 0);
}

void KeyPlayer::keyDown (HeldKey& key, int note, int velocity, int sample, PreviewEngine& engine,
                         juce::MidiBuffer& out) noexcept
{
    releaseKey (key, sample, engine, out);
    if (blockChords == nullptr)
        return;
    const auto target = keyTarget (blockMode, note, blockChords->slotCount);
    if (target < 0)
        return;

    const auto onPads = blockMode == KeysMode::Pads;
    const auto& chord = onPads ? blockChords->pads[(size_t) target] : blockChords->slots[(size_t) target];
    for (int i = 0; i < chord.count; ++i)
    {
        const auto pitch = chord.notes[(size_t) i];
        if (engine.hold (PreviewEngine::Keys, pitch))
            engine.addNoteOff (out, pitch, sample);
        engine.addNoteOn (out, pitch, velocity, sample);
        key.pitches[(size_t) key.count++] = pitch;
    }
    key.target = target;
    key.onPads = onPads;
}

void KeyPlayer::releaseKey (HeldKey& key, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    for (int i = 0; i < key.count; ++i)
        if (engine.letGo (PreviewEngine::Keys, key.pitches[(size_t) i]))
            engine.addNoteOff (out, key.pitches[(size_t) i], sample);
    key.count = 0;
    key.target = -1;
}

void KeyPlayer::releaseAll (PreviewEngine& engine, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    for (auto& key : keys)
        if (key.count > 0 || key.target >= 0)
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

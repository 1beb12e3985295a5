#include "plugin/KeyPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace cb
{

namespace
{
// Offsets that land a hair past a sample boundary through rounding error are
// written at that sample, not the next.
constexpr double offsetTolerance = 1e-6;
constexpr double beatTolerance = 1e-9;

// A host position this close to where the last block ended is drift (a
// tempo change inside a block, rounding): the pattern keeps its place.
constexpr double driftBeats = 1.0 / 16.0;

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
    setAside.ensureSize (scratchBytes);
}

// ---- reading the keys -----------------------------------------------------------

bool KeyPlayer::touchesKeys (const juce::MidiMessage& m) const noexcept
{
    if (! m.isNoteOnOrOff())
        return false;
    const auto& key = keys[(size_t) keyIndex (m)];
    if (key.taken > 0 || key.locked != noPitch || sharesOurChannels (m.getChannel(), settings.bassChannel))
        return true; // its note-off, a note-on that ends what it plays, or a note beside ours
    if (! m.isNoteOn())
        return false;
    return settings.scaleLock
           || (blockChords != nullptr && keyTarget (settings.mode, m.getNoteNumber(), blockChords->slotCount) >= 0);
}

bool KeyPlayer::push (int sample, int key, int velocity, KeyEvent::Kind kind, int pitch) noexcept
{
    if (eventCount == maxEvents)
        return false;
    events[(size_t) eventCount++] = { sample, (uint16_t) key, (uint8_t) velocity, kind, (uint8_t) pitch };
    return true;
}

void KeyPlayer::pushUp (int sample, int key) noexcept
{
    if (push (sample, key, 0, KeyEvent::Up))
        return;
    // Never lost: past the room for this block, the chord ends at the block's end.
    keys[(size_t) key].lateRelease = sample;
    anyLateRelease = true;
}

void KeyPlayer::take (juce::MidiBuffer& midi, const KeyChords* chords, const Settings& blockSettings) noexcept
{
    settings = blockSettings;
    releaseFirst = releaseRequested.exchange (false) || settings.mode != lastMode || settings.style != lastStyle;
    lastMode = settings.mode;
    lastStyle = settings.style;
    blockChords = chords;
    eventCount = 0;
    nextEvent = 0;
    followGrid();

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
                pass (scratch, m, sample, false);
            }
            continue;
        }

        const auto mapped = chords != nullptr && keyTarget (settings.mode, m.getNoteNumber(), chords->slotCount) >= 0;
        if (mapped && key.taken < 255 && chordsTaken < maxChordsPerBlock
            && push (sample, index, m.getVelocity(), KeyEvent::Down))
        {
            ++key.taken;
            ++chordsTaken;
        }
        else
        {
            if (key.taken > 0)
                pushUp (sample, index); // a note that passes ends the chord its key still plays
            pass (scratch, m, sample, settings.scaleLock && chords != nullptr);
        }
    }
    replaceEvents (midi, scratch);
}

void KeyPlayer::pass (juce::MidiBuffer& out, const juce::MidiMessage& m, int sample, bool lock) noexcept
{
    auto& key = keys[(size_t) keyIndex (m)];
    const auto channel = m.getChannel();

    // A note-off, or a second note-on, ends the note the lock sent for the
    // key's note-on, whatever the scale is now.
    if (key.locked != noPitch)
    {
        const auto sent = key.locked;
        key.locked = noPitch;
        passNote (out, channel, sent, m.isNoteOff() ? m.getVelocity() : 0, false, sample);
        if (m.isNoteOff())
            return;
    }
    else if (m.isNoteOff())
    {
        appendInOrder (out, m, sample); // the plug-in never saw its note-on: nothing of ours to mind
        return;
    }

    if (! lock && ! sharesOurChannels (channel, settings.bassChannel))
    {
        appendInOrder (out, m, sample);
        return;
    }
    const auto sent = lock ? nearestInScale (m.getNoteNumber(), blockChords->scaleMask) : m.getNoteNumber();
    key.locked = (uint8_t) sent;
    passNote (out, channel, sent, m.getVelocity(), true, sample);
}

void KeyPlayer::passNote (juce::MidiBuffer& out, int channel, int pitch, int velocity, bool on, int sample) noexcept
{
    const auto index = (channel - 1) * 128 + pitch;
    if (sharesOurChannels (channel, settings.bassChannel)
        && push (sample, index, velocity, on ? KeyEvent::ThruOn : KeyEvent::ThruOff, pitch))
        return; // merged with the plug-in's own notes in time order

    // Elsewhere a pitch that two moved notes share sounds once.
    auto& count = lockedCounts[(size_t) channel - 1][(size_t) pitch];
    if (on)
    {
        if (count > 0)
            appendInOrder (out, juce::MidiMessage::noteOff (channel, pitch), sample);
        if (count < 255)
            ++count;
        appendInOrder (out, juce::MidiMessage::noteOn (channel, pitch, (juce::uint8) velocity), sample);
        return;
    }
    if (count > 1)
    {
        --count;
        return;
    }
    count = 0;
    appendInOrder (out, juce::MidiMessage::noteOff (channel, pitch, (juce::uint8) velocity), sample);
}

void KeyPlayer::playThru (const KeyEvent& event, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    const auto channel = event.key / 128 + 1;
    if (event.kind == KeyEvent::ThruOn)
        thruOn (engine, out, event.pitch, event.velocity, channel, event.sample);
    else
        thruOff (engine, out, event.pitch, event.velocity, channel, event.sample);
}

void KeyPlayer::thruOn (PreviewEngine& engine, juce::MidiBuffer& out, int pitch, int velocity, int channel, int sample) noexcept
{
    if (engine.hold (PreviewEngine::Thru, pitch))
        engine.addNoteOff (out, pitch, sample);
    engine.addNoteOnOnChannel (out, pitch, std::max (1, velocity), sample, channel);
}

void KeyPlayer::thruOff (PreviewEngine& engine, juce::MidiBuffer& out, int pitch, int velocity, int channel, int sample) noexcept
{
    if (engine.counts[PreviewEngine::Thru][(size_t) pitch] == 0)
    {
        // A note-off of a note this never saw go out: it passes unless it
        // would end a note of the plug-in's.
        if (! engine.heldByAny ((size_t) pitch))
            engine.write (out, juce::MidiMessage::noteOff (channel, pitch, (juce::uint8) velocity), sample);
        return;
    }
    if (! engine.letGo (PreviewEngine::Thru, pitch))
        return;
    // The keyboard's own note-off, its velocity kept, where its note still sounds.
    const auto sentOn = engine.sentChannel[(size_t) pitch];
    engine.write (out, juce::MidiMessage::noteOff (sentOn, pitch, (juce::uint8) (sentOn == channel ? velocity : 0)), sample);
}

void KeyPlayer::passBypassed (PreviewEngine& engine, juce::MidiBuffer& out, const juce::MidiMessage& m, int sample) noexcept
{
    // Everything passes as it comes, except what would break a pair: the
    // note-offs of chord keys, and of notes the lock moved (which end the
    // note that was sent); on the plug-in's channels the engine's counts
    // keep a pitch the keyboard holds twice sounding once.
    if (! m.isNoteOnOrOff())
    {
        engine.write (out, m, sample);
        return;
    }
    auto& key = keys[(size_t) keyIndex (m)];
    if (m.isNoteOff() && key.taken > 0)
    {
        --key.taken;
        return;
    }

    const auto channel = m.getChannel();
    const auto ours = sharesOurChannels (channel, engine.bassChannel);
    if (key.locked != noPitch)
    {
        const auto sent = key.locked;
        key.locked = noPitch;
        if (ours)
        {
            thruOff (engine, out, sent, m.isNoteOff() ? m.getVelocity() : 0, channel, sample);
        }
        else
        {
            auto& count = lockedCounts[(size_t) channel - 1][sent];
            if (count > 1)
                --count;
            else
            {
                count = 0;
                engine.write (out, juce::MidiMessage::noteOff (channel, sent), sample);
            }
        }
        if (m.isNoteOff())
            return;
    }
    else if (m.isNoteOff())
    {
        if (ours)
            thruOff (engine, out, m.getNoteNumber(), m.getVelocity(), channel, sample);
        else
            engine.write (out, m, sample);
        return;
    }

    if (! ours)
    {
        engine.write (out, m, sample);
        return;
    }
    key.locked = (uint8_t) m.getNoteNumber();
    thruOn (engine, out, m.getNoteNumber(), m.getVelocity(), channel, sample);
}

// ---- playing them -------------------------------------------------------------------

void KeyPlayer::reach (PreviewEngine& engine, juce::MidiBuffer& midi, int sample) noexcept
{
    if (bypassing)
        return; // what a bypassed block let pass is counted in finish(), after the engine's releases
    if (releaseFirst)
    {
        releaseFirst = false;
        releaseAll (engine, midi, 0);
    }
    if (restartPattern)
    {
        restartPattern = false;
        endPattern (0, engine, midi);
        startPattern (0, engine, midi);
    }
    // At one sample a key goes first, then the pattern's step.
    while (nextEvent < eventCount && events[(size_t) nextEvent].sample <= sample)
    {
        playSteps (events[(size_t) nextEvent].sample - 1, engine, midi);
        apply (events[(size_t) nextEvent++], engine, midi);
    }
    playSteps (sample, engine, midi);
}

void KeyPlayer::finish (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    const auto anything = releaseFirst || eventCount > 0;
    bypassing = false;
    if (bypassedNotes)
    {
        bypassedNotes = false;
        for (const auto meta : setAside)
            passBypassed (engine, midi, meta.getMessage(), meta.samplePosition);
    }
    reach (engine, midi, INT_MAX);
    if (anyLateRelease)
    {
        anyLateRelease = false;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i].lateRelease >= 0)
            {
                const auto at = keys[i].lateRelease;
                keys[i].lateRelease = -1;
                keyUp ((int) i, at, engine, midi);
            }
    }
    eventCount = 0;
    nextEvent = 0;
    if (anything)
        publishLit();
}

void KeyPlayer::apply (const KeyEvent& event, PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    switch (event.kind)
    {
        case KeyEvent::Down: keyDown (event.key, event.velocity, event.sample, engine, midi); break;
        case KeyEvent::Up: keyUp (event.key, event.sample, engine, midi); break;
        case KeyEvent::ThruOn:
        case KeyEvent::ThruOff: playThru (event, engine, midi); break;

    }
}

void KeyPlayer::bypass (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept
{
    releaseRequested.store (false);
    releaseFirst = false;
    restartPattern = false;
    eventCount = 0;
    nextEvent = 0;
    bypassing = true;

    // Notes the keys and the lock must see are set aside: they pass in
    // finish(), after every note of the plug-in's has ended at the start.
    bool touched = false;
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        if (m.isNoteOnOrOff())
        {
            const auto& key = keys[(size_t) keyIndex (m)];
            touched = touched || key.locked != noPitch || (m.isNoteOff() && key.taken > 0)
                      || sharesOurChannels (m.getChannel(), engine.bassChannel);
        }
    }
    bypassedNotes = touched;
    if (touched)
    {
        setAside.data.clearQuick();
        setAside.data.addArray (midi.data);
        midi.data.clearQuick();
    }
    releaseAll (engine, midi, 0);
}

void KeyPlayer::keyDown (int index, int velocity, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    // A second note-on of a key that still plays ends that first; the
    // pattern moves on below.
    auto& key = keys[(size_t) index];
    const auto wasNewest = styleKeyCount > 0 && styleKeys[(size_t) styleKeyCount - 1] == index;
    removeStyleKey (index);
    releaseKey (key, sample, engine, out);
    if (wasNewest)
        endPattern (sample, engine, out);
    if (blockChords == nullptr)
        return;
    const auto target = keyTarget (settings.mode, index % 128, blockChords->slotCount);
    if (target < 0)
        return;
    key.target = target;
    key.onPads = settings.mode == KeysMode::Pads;
    key.velocity = (uint8_t) velocity;
    ++(key.onPads ? padsHeld[(size_t) target] : slotsHeld[(size_t) target]);

    if (! settings.style || patternOf (index) == nullptr)
    {
        playChord (key, sample, engine, out);
        return;
    }

    // Stopped, the first key starts the plug-in's own grid at its press.
    if (styleKeyCount == 0 && ! gridOnHost)
    {
        blockBeat = -sample / settings.samplesPerBeat;
        nextBlockBeat = blockBeat + settings.numSamples / settings.samplesPerBeat;
    }
    if (styleKeyCount == maxStyleKeys)
        removeStyleKey (styleKeys[0]);
    styleKeys[(size_t) styleKeyCount++] = (uint16_t) index;
    endPattern (sample, engine, out);
    startPattern (sample, engine, out);
}

void KeyPlayer::keyUp (int index, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    const auto newest = styleKeyCount > 0 && styleKeys[(size_t) styleKeyCount - 1] == index;
    removeStyleKey (index);
    releaseKey (keys[(size_t) index], sample, engine, out);
    if (! newest)
        return;
    // The key held before it takes over where the pattern is.
    endPattern (sample, engine, out);
    startPattern (sample, engine, out);
}

void KeyPlayer::playChord (HeldKey& key, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    const auto& chord = key.onPads ? blockChords->pads[(size_t) key.target] : blockChords->slots[(size_t) key.target];
    const auto lowest = chord.count > 0 ? *std::min_element (chord.notes.begin(), chord.notes.begin() + chord.count) : 0;
    for (int i = 0; i < chord.count; ++i)
    {
        const auto pitch = chord.notes[(size_t) i];
        if (engine.hold (PreviewEngine::Keys, pitch))
            engine.addNoteOff (out, pitch, sample);
        engine.addNoteOn (out, pitch, key.velocity, sample, pitch == lowest);
        key.pitches[(size_t) key.count++] = pitch;
    }
}

void KeyPlayer::releaseKey (HeldKey& key, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    for (int i = 0; i < key.count; ++i)
        if (engine.letGo (PreviewEngine::Keys, key.pitches[(size_t) i]))
            engine.addNoteOff (out, key.pitches[(size_t) i], sample);
    key.count = 0;
    if (key.target >= 0)
        --(key.onPads ? padsHeld[(size_t) key.target] : slotsHeld[(size_t) key.target]);
    key.target = -1;
}

void KeyPlayer::releaseAll (PreviewEngine& engine, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    endPattern (sampleOffset, engine, midi);
    styleKeyCount = 0;
    for (auto& key : keys)
        if (key.count > 0 || key.target >= 0)
            releaseKey (key, sampleOffset, engine, midi);
    publishLit();
}

void KeyPlayer::publishLit() noexcept
{
    uint32_t pads = 0, slots = 0;
    for (size_t i = 0; i < padsHeld.size(); ++i)
        pads |= padsHeld[i] > 0 ? 1u << i : 0u;
    for (size_t i = 0; i < slotsHeld.size(); ++i)
        slots |= slotsHeld[i] > 0 ? 1u << i : 0u;
    litPads.store (pads);
    litSlots.store (slots);
}

// ---- Style --------------------------------------------------------------------------

const KeyChords::Pattern* KeyPlayer::patternOf (int index) const noexcept
{
    const auto& key = keys[(size_t) index];
    if (blockChords == nullptr || key.target < 0)
        return nullptr;
    const auto& p = key.onPads ? blockChords->padPatterns[(size_t) key.target] : blockChords->slotPatterns[(size_t) key.target];
    return p.steps.empty() || ! (p.length > 0.0) ? nullptr : &p;
}

int KeyPlayer::sampleAt (double beat) const noexcept
{
    const auto offset = std::ceil ((beat - blockBeat) * settings.samplesPerBeat - offsetTolerance);
    return offset <= 0.0 ? 0 : (int) std::min (offset, (double) INT_MAX / 2);
}

void KeyPlayer::followGrid() noexcept
{
    const auto samplesPerBeat = settings.samplesPerBeat;
    if (settings.hostPlays)
    {
        // The pattern sits where it would if it had run since the host's beat 0.
        const auto jumped = ! gridOnHost || std::abs (settings.hostBeat - nextBlockBeat) > driftBeats;
        blockBeat = settings.hostBeat;
        gridOnHost = true;
        if (jumped && styleKeyCount > 0)
            restartPattern = true;
    }
    else
    {
        // Stopped: the plug-in's own grid goes on from where it was.
        blockBeat = nextBlockBeat;
        gridOnHost = false;
    }
    nextBlockBeat = blockBeat + settings.numSamples / samplesPerBeat;

    // A rebuilt table holds other steps: the newest key starts its pattern afresh.
    if (blockChords != nullptr && blockChords->build != lastBuild)
    {
        lastBuild = blockChords->build;
        if (styleKeyCount > 0)
            restartPattern = true;
    }
    if (! restartPattern && styleKeyCount > 0)
        pattern = patternOf (styleKeys[(size_t) styleKeyCount - 1]);
}

void KeyPlayer::startPattern (int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    pattern = styleKeyCount > 0 ? patternOf (styleKeys[(size_t) styleKeyCount - 1]) : nullptr;
    if (pattern == nullptr)
        return;

    const auto& steps = pattern->steps;
    const auto position = beatAt (sample);
    cycleStart = std::floor (position / pattern->length) * pattern->length;
    const auto into = position - cycleStart;
    cursor = (size_t) (std::lower_bound (steps.begin(), steps.end(), into - beatTolerance,
                                         [] (const KeyChords::Pattern::Step& s, double beat) { return s.beat < beat; })
                       - steps.begin());

    // A press a hair late sounds the step it just missed, at the press,
    // for what is left of its notes.
    double missed = -1.0;
    for (size_t i = cursor; i-- > 0;)
        if (! steps[i].off)
        {
            missed = steps[i].beat;
            break;
        }
    if (missed < 0.0 || into - missed > latePressBeats)
        return;
    for (size_t i = 0; i < cursor; ++i)
    {
        if (steps[i].off || steps[i].beat != missed)
            continue;
        for (size_t j = i + 1; j < steps.size(); ++j)
            if (steps[j].off && steps[j].pitch == steps[i].pitch)
            {
                if (steps[j].beat > into + beatTolerance)
                    playStep (steps[i], sample, engine, out);
                break;
            }
    }
}

void KeyPlayer::endPattern (int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    for (size_t p = 0; p < patternHeld.size(); ++p)
        for (; patternHeld[p] > 0; --patternHeld[p])
            if (engine.letGo (PreviewEngine::Keys, (int) p))
                engine.addNoteOff (out, (int) p, sample);
    pattern = nullptr;
}

void KeyPlayer::playSteps (int limit, PreviewEngine& engine, juce::MidiBuffer& out) noexcept
{
    if (pattern == nullptr)
        return;
    limit = std::min (limit, settings.numSamples - 1);
    const auto& steps = pattern->steps;
    for (;;)
    {
        if (cursor >= steps.size())
        {
            cycleStart += pattern->length;
            cursor = 0;
        }
        const auto at = sampleAt (cycleStart + steps[cursor].beat);
        if (at > limit)
            return;
        playStep (steps[cursor++], at, engine, out);
    }
}

void KeyPlayer::playStep (const KeyChords::Pattern::Step& step, int sample, PreviewEngine& engine,
                          juce::MidiBuffer& out) noexcept
{
    auto& held = patternHeld[step.pitch];
    if (step.off)
    {
        if (held > 0)
        {
            --held;
            if (engine.letGo (PreviewEngine::Keys, step.pitch))
                engine.addNoteOff (out, step.pitch, sample);
        }
        return;
    }

    // The key's velocity scales the pattern's own accents.
    const auto& key = keys[(size_t) styleKeys[(size_t) styleKeyCount - 1]];
    const auto velocity = (int) std::lround (step.velocity * key.velocity / 127.0);
    if (engine.hold (PreviewEngine::Keys, step.pitch))
        engine.addNoteOff (out, step.pitch, sample);
    engine.addNoteOn (out, step.pitch, std::clamp (velocity, 1, 127), sample, step.bass);
    if (held < 255)
        ++held;
}

void KeyPlayer::removeStyleKey (int index) noexcept
{
    const auto end = styleKeys.begin() + styleKeyCount;
    const auto found = std::find (styleKeys.begin(), end, (uint16_t) index);
    if (found == end)
        return;
    std::copy (found + 1, end, found);
    --styleKeyCount;
}

} // namespace cb

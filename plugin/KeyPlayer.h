#pragma once

#include "engine/KeyChords.h"
#include "engine/KeyMap.h"
#include "plugin/PreviewEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace cb
{

/** Plays chords from the keys of a MIDI keyboard, on the audio thread.

    Mapped notes (see keyTarget) are taken out of the host's MIDI and
    replaced by their chord, at the same sample, on channel 1, at the key's
    velocity; everything else passes unchanged. A note-off is taken out
    exactly when its own note-on was (counted per channel and note, in
    bypass too), so a note that went out as it came always gets its
    note-off, and none of a chord's note-offs leaves the plug-in.

    Each key remembers the pitches it sounded, so its note-off releases
    exactly those whatever changed meanwhile, and the engine's per-pitch
    counts keep a pitch that two keys (or a key and the strip) share
    sounding until the last of them lets go. The chords of a block are
    played in time order among the engine's own notes: take() reads the
    keys at the block's start, and the engine brings them up to each sample
    it writes at (reach) before the rest follow in finish(). */
class KeyPlayer : public PreviewEngine::Feeder
{
public:
    /** The midi scratch buffer's room, in bytes: 64 incoming keys with
        sixteen-note chords and their retriggers fit with space to spare. */
    static constexpr int scratchBytes = 65536;

    /** Note-ons a block can turn into chords; later ones pass as they are. */
    static constexpr int maxChordsPerBlock = 1024;

    /** Message thread, before playback: makes room so the audio thread never allocates. */
    void prepare();

    /** Audio thread, at the start of a block: takes the mapped notes (and
        the note-offs of keys that play chords) out of midi. */
    void take (juce::MidiBuffer& midi, const KeyChords* chords, KeysMode mode) noexcept;

    /** Audio thread: plays the taken keys up to and including the sample. */
    void reach (PreviewEngine& engine, juce::MidiBuffer& midi, int sample) noexcept override;

    /** Audio thread, at the end of a block: plays the rest of the taken keys. */
    void finish (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;

    /** Audio thread, for a bypassed block: every chord ends at its start;
        notes pass, except the note-offs of keys whose note-on played a
        chord, which end nothing that sounds. */
    void bypass (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;

    /** Audio thread: releases every chord a key holds, at the offset. */
    void releaseAll (PreviewEngine& engine, juce::MidiBuffer& midi, int sampleOffset) noexcept;

    /** Any thread: asks the audio thread to release every key's chord at
        the start of the next block. */
    void requestRelease() noexcept { releaseRequested.store (true); }

    /** Which pads and strip slots a held key plays, one bit each; read by
        the editor to light them. */
    std::atomic<uint32_t> litPads { 0 };
    std::atomic<uint32_t> litSlots { 0 };

private:
    static constexpr int channels = 16;
    static constexpr int keyCount = channels * 128;
    static constexpr int maxEvents = 4 * maxChordsPerBlock;

    struct HeldKey
    {
        std::array<uint8_t, KeyChords::maxNotes> pitches {};
        int32_t count = 0;
        int32_t target = -1;   // the pad or slot it lights; -1 once released
        bool onPads = false;
        uint8_t taken = 0;     // note-ons taken out of the stream whose note-offs are still to come
        int32_t lateRelease = -1; // the sample of a release that found no room in the block's events
    };

    /** A taken key going down or up, to be played at its sample. */
    struct KeyEvent
    {
        int32_t sample = 0;
        uint16_t key = 0; // channel * 128 + note
        uint8_t velocity = 0;
        bool down = false;
    };

    static int keyIndex (const juce::MidiMessage& m) noexcept { return (m.getChannel() - 1) * 128 + m.getNoteNumber(); }
    bool touchesKeys (const juce::MidiMessage& m) const noexcept;
    bool push (int sample, int key, int velocity, bool down) noexcept;
    void pushUp (int sample, int key) noexcept;
    void apply (const KeyEvent& event, PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;
    void keyDown (HeldKey& key, int note, int velocity, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void releaseKey (HeldKey& key, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void publishLit() noexcept;

    std::array<HeldKey, keyCount> keys {};
    std::array<KeyEvent, maxEvents> events {};
    int eventCount = 0;
    int nextEvent = 0;
    bool releaseFirst = false;
    bool anyLateRelease = false;
    const KeyChords* blockChords = nullptr; // this block's, valid until the next take()
    KeysMode blockMode = KeysMode::Off;
    KeysMode lastMode = KeysMode::Off;
    std::atomic<bool> releaseRequested { false };
    juce::MidiBuffer scratch;
};

} // namespace cb

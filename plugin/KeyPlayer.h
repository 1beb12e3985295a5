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
    velocity; everything else passes unchanged. Each key remembers the
    pitches it sounded, so its note-off releases exactly those whatever
    changed meanwhile, and the engine's per-pitch counts keep a pitch that
    two keys share sounding until the last of them lets go. A key whose
    chord was released early (mode change, bypass, state load) has its
    note-off swallowed, so nothing unpaired leaves the plug-in. */
class KeyPlayer
{
public:
    /** The midi scratch buffer's room, in bytes: 64 incoming keys with
        sixteen-note chords and their retriggers fit with space to spare. */
    static constexpr int scratchBytes = 65536;

    /** Message thread, before playback: makes room so process() never allocates. */
    void prepare();

    /** Audio thread: replaces the mapped notes in midi by chords. */
    void process (juce::MidiBuffer& midi, const KeyChords* chords, KeysMode mode, PreviewEngine& engine) noexcept;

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
    struct HeldKey
    {
        std::array<uint8_t, KeyChords::maxNotes> pitches {};
        int32_t count = 0;
        int32_t target = -1;   // the pad or slot it lights; -1 once released
        bool onPads = false;
        bool swallowOff = false; // its note-on was taken out of the stream
    };

    void keyDown (int note, int velocity, int sample, const KeyChords& chords, KeysMode mode,
                  PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void keyUp (int note, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void releaseKey (HeldKey& key, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    bool isMapped (const juce::MidiMessage& m, const KeyChords* chords, KeysMode mode) const noexcept;
    void write (juce::MidiBuffer& out, const juce::MidiMessage& m, int sample) noexcept;
    void publishLit() noexcept;

    std::array<HeldKey, 128> keys {};
    KeysMode lastMode = KeysMode::Off;
    std::atomic<bool> releaseRequested { false };
    juce::MidiBuffer scratch;
};

} // namespace cb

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
    replaced by their chord, at the same sample, at the key's velocity;
    everything else passes unchanged, or moved into the key's scale with
    Scale lock. A note-off is taken out exactly when its own note-on was
    (counted per channel and note, in bypass too), so a note that went out
    as it came always gets its note-off, and none of a chord's note-offs
    leaves the plug-in.

    Keys play their chord held (Chord) or through the style (Style): the
    newest held key's chord loops its pattern on the beat grid, the host's
    while it plays and otherwise the plug-in's own, started by the press.

    Each key remembers the pitches it sounded, so its note-off releases
    exactly those whatever changed meanwhile, and the engine's per-pitch
    counts keep a pitch that two keys (or a key and the strip) share
    sounding until the last of them lets go. The notes of a block are
    played in time order among the engine's own: take() reads the keys at
    the block's start, the engine brings them up to each sample it writes
    at (reach), and finish() plays the rest. */
class KeyPlayer : public PreviewEngine::Feeder
{
public:
    /** The midi scratch buffer's room, in bytes: 64 incoming keys with
        sixteen-note chords and their retriggers fit with space to spare. */
    static constexpr int scratchBytes = 65536;

    /** Note-ons a block can turn into chords; later ones pass as they are. */
    static constexpr int maxChordsPerBlock = 1024;

    /** How long after a pattern's step a press still sounds that step: a 32nd note. */
    static constexpr double latePressBeats = 0.125;

    /** What the keys do in this block, and where it lies on the beat grid. */
    struct Settings
    {
        KeysMode mode = KeysMode::Off;
        bool style = false;     // Keys play: Style
        bool scaleLock = false; // notes that pass move into the key's scale
        int bassChannel = 0;    // 1..16 when the bass has a channel of its own
        bool hostPlays = false; // the host plays at a known beat ...
        double hostBeat = 0.0;  // ... this one, at the block's start
        double samplesPerBeat = 24000.0; // the host's tempo, or the plug-in's own
        int numSamples = 0;
    };

    /** Message thread, before playback: makes room so the audio thread never allocates. */
    void prepare();

    /** Audio thread, at the start of a block: takes the mapped notes (and
        the note-offs of keys that play chords) out of midi. */
    void take (juce::MidiBuffer& midi, const KeyChords* chords, const Settings& settings) noexcept;

    /** Audio thread: plays the taken keys and their patterns up to and
        including the sample. */
    void reach (PreviewEngine& engine, juce::MidiBuffer& midi, int sample) noexcept override;

    /** Audio thread, at the end of a block: plays the rest of the block. */
    void finish (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;

    /** Audio thread, for a bypassed block: every chord ends at its start;
        notes pass, except the note-offs of keys whose note-on played a
        chord, which end nothing that sounds, and those of notes the scale
        lock moved, which end the note that was sent. finish() ends the
        block, after the engine has released its own notes. */
    void bypass (PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;

    /** Audio thread: releases every chord and pattern a key holds, at the offset. */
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
    static constexpr int maxStyleKeys = 64;
    static constexpr uint8_t noPitch = 255;

    struct HeldKey
    {
        std::array<uint8_t, KeyChords::maxNotes> pitches {};
        int32_t count = 0;
        int32_t target = -1;   // the pad or slot it plays and lights; -1 once released
        bool onPads = false;
        uint8_t velocity = 0;
        uint8_t taken = 0;     // note-ons taken out of the stream whose note-offs are still to come
        uint8_t locked = noPitch; // the pitch the scale lock sent for its note-on
        int32_t lateRelease = -1; // the sample of a release that found no room in the block's events
    };

    /** A taken key going down or up, or a note that passes on a channel
        the plug-in writes on, to be played at its sample. */
    struct KeyEvent
    {
        enum Kind : uint8_t { Down, Up, ThruOn, ThruOff };

        int32_t sample = 0;
        uint16_t key = 0; // channel * 128 + note
        uint8_t velocity = 0;
        Kind kind = Down;
        uint8_t pitch = 0; // a passing note's pitch as sent
    };

    static int keyIndex (const juce::MidiMessage& m) noexcept { return (m.getChannel() - 1) * 128 + m.getNoteNumber(); }
    bool touchesKeys (const juce::MidiMessage& m) const noexcept;
    bool push (int sample, int key, int velocity, KeyEvent::Kind kind, int pitch = 0) noexcept;
    void pushUp (int sample, int key) noexcept;
    bool sharesOurChannels (int channel, int bassChannel) const noexcept { return channel == 1 || channel == bassChannel; }
    void pass (juce::MidiBuffer& out, const juce::MidiMessage& m, int sample, bool lock) noexcept;
    void passNote (juce::MidiBuffer& out, int channel, int pitch, int velocity, bool on, int sample) noexcept;
    void passBypassed (PreviewEngine& engine, juce::MidiBuffer& out, const juce::MidiMessage& m, int sample) noexcept;
    void playThru (const KeyEvent& event, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void thruOn (PreviewEngine& engine, juce::MidiBuffer& out, int pitch, int velocity, int channel, int sample) noexcept;
    void thruOff (PreviewEngine& engine, juce::MidiBuffer& out, int pitch, int velocity, int channel, int sample) noexcept;
    void apply (const KeyEvent& event, PreviewEngine& engine, juce::MidiBuffer& midi) noexcept;
    void keyDown (int index, int velocity, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void keyUp (int index, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void playChord (HeldKey& key, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void releaseKey (HeldKey& key, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void publishLit() noexcept;

    // ---- Style: the newest held key's pattern on the beat grid ----
    const KeyChords::Pattern* patternOf (int keyIndex) const noexcept;
    double beatAt (int sample) const noexcept { return blockBeat + sample / settings.samplesPerBeat; }
    int sampleAt (double beat) const noexcept;
    void followGrid() noexcept;
    void startPattern (int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void endPattern (int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void playSteps (int limit, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void playStep (const KeyChords::Pattern::Step& step, int sample, PreviewEngine& engine, juce::MidiBuffer& out) noexcept;
    void removeStyleKey (int index) noexcept;

    std::array<HeldKey, keyCount> keys {};
    std::array<uint16_t, KeyChords::maxPads> padsHeld {};   // held keys on each pad ...
    std::array<uint16_t, KeyChords::maxSlots> slotsHeld {}; // ... and each strip slot
    std::array<KeyEvent, maxEvents> events {};
    int eventCount = 0;
    int nextEvent = 0;
    bool releaseFirst = false;
    bool anyLateRelease = false;
    bool bypassing = false; // between bypass() and finish()
    bool bypassedNotes = false; // setAside holds a bypassed block's messages
    juce::MidiBuffer setAside;
    const KeyChords* blockChords = nullptr; // this block's, valid until the next take()
    Settings settings;
    KeysMode lastMode = KeysMode::Off;
    bool lastStyle = false;
    std::atomic<bool> releaseRequested { false };
    juce::MidiBuffer scratch;

    // Notes the scale lock sent on channels the plug-in does not write on,
    // per channel and pitch: two keys moved onto one pitch sound it once,
    // until the last lets go. On its own channels the engine's counts do that.
    std::array<std::array<uint8_t, 128>, channels> lockedCounts {};

    std::array<uint16_t, maxStyleKeys> styleKeys {}; // held Style keys, oldest first
    int styleKeyCount = 0;
    const KeyChords::Pattern* pattern = nullptr; // the newest key's, while it plays
    size_t cursor = 0;       // its next step
    double cycleStart = 0.0; // the grid beat its current repetition started at
    std::array<uint8_t, 128> patternHeld {}; // the pitches it sounds
    double blockBeat = 0.0;  // the grid's beat at this block's start
    double nextBlockBeat = 0.0;
    bool gridOnHost = false;
    bool restartPattern = false; // the grid jumped or the table changed: start afresh at the block's start
    uint32_t lastBuild = 0;
};

} // namespace cb

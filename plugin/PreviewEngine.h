#pragma once

#include "engine/NoteEvent.h"
#include "plugin/PendingRequest.h"
#include "plugin/Published.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace cb
{

/** What a queued preview command asks for. Declared outside PreviewEngine so
    that the command Audition (PreviewEngine::Command::Audition) and the
    source Audition (PreviewEngine::Audition) do not hide one another. */
struct PreviewCommandKinds
{
    enum Kind : uint8_t
    {
        Play = 0,
        Stop = 1,
        Audition = 2,
        Release = 3,
        AllNotesOff = 4
    };
};

/** The real-time note player: the looping sequence of the strip (or of a
    previewed library entry) and pad auditions, written as MIDI on the audio
    thread.

    The message thread hands work over without locks: an immutable compiled
    sequence published through an atomic pointer, a single-producer
    single-consumer queue of fixed-size commands, and three pending flags for
    requests that must not be lost when the queue is full. Everything below
    the atomics belongs to the audio thread after construction; the sequence
    rendering itself lives in the processor's processBlock. */
class PreviewEngine
{
public:
    enum Source : int
    {
        Sequence = 0,
        Audition = 1,
        Keys = 2,
        Thru = 3 // the keyboard's own notes that pass on the channels the plug-in writes on
    };

    static constexpr int sourceCount = 4;

    struct TimedEvent
    {
        double beat = 0.0;
        int32_t pitch = 0;
        int32_t velocity = 0; // 1..127 for note-ons, 0 for note-offs
        bool off = false;
        bool bass = false; // the lowest note of its chord: it goes out on the bass channel
    };

    struct Compiled
    {
        std::vector<TimedEvent> events;
        double length = 0.0; // beats, never negative
        bool loop = false;
        uint64_t generation = 0;
    };

    struct Command : PreviewCommandKinds
    {
        static constexpr int maxNotes = 16;

        uint8_t kind = Stop;
        int32_t count = 0;
        std::array<uint8_t, maxNotes> notes {};
    };

    static constexpr int queueSlots = 65; // holds at most 64 commands

    /** Another writer of notes through this engine (the keys), whose events
        of a block are merged with the engine's in time order: before the
        engine decides anything at a sample, the feeder brings its own
        events up to and including that sample. */
    struct Feeder
    {
        virtual ~Feeder() = default;
        virtual void reach (PreviewEngine& engine, juce::MidiBuffer& midi, int sample) noexcept = 0;
    };

    PreviewEngine() = default;
    ~PreviewEngine();

    // ---- message thread -------------------------------------------------

    /** Compiles the notes into a new sequence and publishes it; frees the
        sequences the audio thread can no longer be reading, so that at most
        the one it holds and the newest wait while it runs no blocks. A note
        whose entry in bass is set is the lowest of its chord. Allocates. */
    void setSequence (std::shared_ptr<const std::vector<NoteEvent>> events, double length, bool loop,
                      const std::vector<uint8_t>& bass = {});

    void play();
    void stop();
    void audition (const std::vector<int>& notes);
    void releaseAudition();
    void allNotesOff();

    bool isPlaying() const noexcept { return publishedPlaying.load(); }
    double playPosition() const noexcept { return publishedPosition.load(); }
    uint64_t previewRequestCount() const noexcept { return previewRequests.load(); }

    // ---- audio thread -----------------------------------------------------

    /** The newest sequence, acknowledged as the one this thread reads until
        the next call; nullptr before the first. */
    const Compiled* acquireSequence() noexcept;

    /** Starts a block's writing into midi: everything written from here on
        goes in at its sample, after what the buffer holds there already. */
    void beginBlock (juce::MidiBuffer& midi) noexcept;

    /** Brings the feeder's events up to the sample. */
    void reach (juce::MidiBuffer& midi, int sample) noexcept
    {
        if (feeder != nullptr)
            feeder->reach (*this, midi, sample);
    }

    /** Runs every queued command, and each pending request once the
        commands queued before it have run. */
    void drainCommands (juce::MidiBuffer& midi, bool bypassed) noexcept;
    void handleCommand (const Command& command, juce::MidiBuffer& midi, bool bypassed) noexcept;

    /** Sounds a pitch for a source, retriggering it when any source already
        holds it; a chord's lowest note (bass) on the bass channel. */
    void noteOn (Source source, int pitch, int velocity, juce::MidiBuffer& midi, int sampleOffset = 0,
                 bool bass = false) noexcept;

    /** Lets go of one hold of a pitch by a source; the note ends when no
        source holds it any more. */
    void noteOff (Source source, int pitch, juce::MidiBuffer& midi, int sampleOffset) noexcept;

    /** The bookkeeping of noteOn without the writing: takes a hold of the
        pitch and returns whether it was sounding (and must be retriggered). */
    bool hold (Source source, int pitch) noexcept;

    /** The bookkeeping of noteOff: returns whether the note must end now. */
    bool letGo (Source source, int pitch) noexcept;

    /** Whether a source other than this one holds the pitch. */
    bool heldByOthers (Source source, size_t pitch) const noexcept;

    /** Whether any source holds the pitch. */
    bool heldByAny (size_t pitch) const noexcept;

    /** Writes one event of the sequence at a sample of the block, with the
        sequence's bookkeeping: a note-on retriggers a pitch that is already
        sounding, a note-off ends the note when nothing else holds it. */
    void playEvent (const TimedEvent& event, juce::MidiBuffer& midi, int sampleOffset) noexcept;

    /** Brings the sequence's notes to those due at `position` (chase): replays
        the events before it, ends the notes that should not sound there and
        starts those that should, at the sample offset (0: the block's
        start). Leaves nextEvent at the first event still to play. */
    void chase (const Compiled& sequence, double samplesPerBeat, juce::MidiBuffer& midi, int sampleOffset = 0) noexcept;

    /** Samples from a position to a beat, rounded up to the sample the beat
        falls on and never negative; a double, so far-away beats cannot
        overflow an int. */
    static double samplesUntil (double beat, double from, double samplesPerBeat) noexcept;

    /** Clears one source's notes, writing note-offs at the offset for pitches
        no other source holds. */
    void releaseSource (Source source, juce::MidiBuffer& midi, int sampleOffset) noexcept;

    /** Writes a note-off for every pitch the sequence or an audition holds
        and clears both. Keys are released by their player, which also
        forgets them; notes the keyboard holds itself (Thru) sound on. */
    void releaseEverything (juce::MidiBuffer& midi, int sampleOffset) noexcept;

    static juce::MidiMessage noteOnMessage (int pitch, int velocity, int channel = 1) noexcept;
    static juce::MidiMessage noteOffMessage (int pitch, int channel = 1) noexcept;

    /** The channel a note-on goes out on: the bass channel for a chord's
        lowest note when one is set, else channel 1. */
    int channelFor (bool bass) const noexcept { return bass && bassChannel > 0 ? bassChannel : 1; }

    /** Write one message at its sample. Writes in time order within a block
        (after beginBlock) cost one step each; any other order still lands
        in place. A note-off goes out on the channel its pitch's note-on
        went out on. */
    void addNoteOn (juce::MidiBuffer& midi, int pitch, int velocity, int sampleOffset, bool bass = false) noexcept;
    void addNoteOff (juce::MidiBuffer& midi, int pitch, int sampleOffset) noexcept;
    void addNoteOnOnChannel (juce::MidiBuffer& midi, int pitch, int velocity, int sampleOffset, int channel) noexcept;
    void write (juce::MidiBuffer& midi, const juce::MidiMessage& message, int sampleOffset) noexcept;

    // ---- shared between threads ---------------------------------------------
    std::atomic<const Compiled*> current { nullptr };
    std::atomic<uint64_t> generationCounter { 0 };
    std::atomic<uint64_t> previewRequests { 0 };
    std::atomic<uint64_t> acknowledgedGeneration { 0 };
    ReadWindow reading; // the audio thread between reading current and acknowledging it
    std::atomic<bool> publishedPlaying { false };
    std::atomic<double> publishedPosition { 0.0 };
    juce::AbstractFifo commands { queueSlots };
    std::array<Command, queueSlots> commandSlots {};
    PendingRequest stopPending;                  // also requested by the host transport starting
    PendingRequest releasePending;
    PendingRequest allNotesOffPending;

    // ---- message thread only ------------------------------------------------
    std::vector<std::unique_ptr<Compiled>> retained;
    uint64_t commandsQueued = 0; // commands pushed so far

    // ---- audio thread only (after construction) --------------------------------
    double sampleRate = 44100.0;
    uint64_t lastGeneration = 0;
    bool playing = false;
    double position = 0.0;
    size_t nextEvent = 0;
    uint64_t commandsRun = 0; // queued commands executed so far
    bool needsResync = true;
    std::array<std::array<uint8_t, 128>, sourceCount> counts {};
    std::array<uint8_t, 128> target {};
    std::array<uint8_t, 128> resyncVelocity {};
    std::array<bool, 128> resyncBass {};
    std::array<uint8_t, 128> sentChannel = [] { std::array<uint8_t, 128> a {}; a.fill (1); return a; }();
    int bassChannel = 0; // 0 off, else 1..16: set by the processor every block
    Feeder* feeder = nullptr; // set once, before playback

private:
    bool push (const Command& command);
    void runDueRequests (juce::MidiBuffer& midi, bool bypassed) noexcept;
    void reclaim();
    void restartSequenceState() noexcept;

    /** Where the last write of this block went, so the next one in time
        order starts looking there. */
    struct WriteCursor
    {
        const juce::MidiBuffer* buffer = nullptr;
        int byte = 0;
        int sample = 0;
        int size = -1; // the buffer's size after that write: anything else wrote meanwhile
    };
    WriteCursor cursor;

    JUCE_DECLARE_NON_COPYABLE (PreviewEngine)
};

} // namespace cb

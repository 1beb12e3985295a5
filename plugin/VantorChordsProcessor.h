#pragma once

#include "engine/KeyChords.h"
#include "engine/KeyMap.h"
#include "engine/ParamValues.h"
#include "library/Library.h"
#include "library/NextChordCorpus.h"
#include "library/Strip.h"
#include "plugin/EditHistory.h"
#include "plugin/FallbackClock.h"
#include "plugin/HostFollower.h"
#include "plugin/HeldNotes.h"
#include "plugin/KeyPlayer.h"
#include "plugin/MessageThreadWork.h"
#include "plugin/PadSourceState.h"
#include "plugin/PreviewEngine.h"
#include "plugin/PreviewInstrument.h"
#include "plugin/StandaloneSettings.h"
#include "plugin/Published.h"
#include "plugin/StateExchange.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/** The plug-in's audio processor: a MIDI effect with no audio buses.

    It owns the host parameters, the preview engine, the user's strip and the
    pattern seed. The message thread rebuilds the looping preview
    sequence from them; the audio thread plays that sequence and pad auditions
    into the host's MIDI stream at the host's tempo. Members are public to the
    editor classes, which hold a reference to the processor.

    Hosts may create, restore and destroy it on any thread; its callbacks on
    the message thread go through a MessageThreadWork, which never lets one
    reach a destroyed processor. */
class VantorChordsProcessor : public juce::AudioProcessor,
                              public juce::AudioProcessorValueTreeState::Listener,
                              private MessageThreadWork::Client
{
public:
    VantorChordsProcessor();
    ~VantorChordsProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    /** The progression library shared by every instance, loaded from the
        embedded document on first use; empty if that document is malformed. */
    static const cb::Library& library();

    /** What follows what in the built-in library, for suggesting the next
        chord; counted on first use. */
    static const cb::NextChordCorpus& nextChordCorpus();

    /** A library parsed from a document, or an empty one if it is malformed. */
    static cb::Library libraryFrom (const juce::String& json);

    /** The ids of the parameters, in host index order. */
    static const juce::StringArray& parameterIds();

    /** The spread parameter's value text: the name of the nearest spread level. */
    static juce::String spreadValueText (float value);

    /** A snapshot of the parameters and the seed. Message thread; lock-free. */
    cb::ParamValues paramValues() const;

    /** How incoming keys play chords. Any thread; lock-free. */
    cb::KeysMode keysMode() const noexcept;

    /** Whether keys play their chord through the style (Keys play: Style). Any thread; lock-free. */
    bool keysPlayStyle() const noexcept;

    /** The channel a chord's lowest note goes out on, 1..16, or 0 for none
        (it goes with the chord). Any thread; lock-free. */
    int bassChannel() const noexcept;

    /** Whether notes that keys do not map move into the key's scale. Any thread; lock-free. */
    bool scaleLockOn() const noexcept;

    /** Whether the strip is to follow the host's timeline while it plays.
        Any thread; lock-free. */
    bool followsHost() const noexcept;

    /** Whether the strip is playing locked to the host's timeline now. Any
        thread; lock-free. */
    bool isFollowingHost() const noexcept { return followingHost.load(); }

    // ---- the Standalone app's sound and tempo ------------------------------------
    // Only the Standalone app has an audio output: its built-in instrument
    // plays what the plug-in writes as MIDI, and its own tempo stands in for
    // a host's. Elsewhere these keep their defaults and change nothing.

    bool isStandalone() const noexcept { return wrapperType == wrapperType_Standalone; }

    /** Message thread. The values are kept in the Standalone's settings. */
    bool soundOn() const;
    float soundVolume() const;
    double ownTempo() const noexcept { return ownTempoBpm.load(); }
    void setSoundOn (bool on);
    void setSoundVolume (float volume);
    void setOwnTempo (double bpm);

    /** The tempo a MIDI file written now carries: the host's, or the
        Standalone's own, or 0 for none (120 bpm). Any thread. */
    double exportTempo() const noexcept;

    /** The Standalone without a working audio device runs its blocks from
        the message thread (the timer calls this): playback and the playhead
        go on, the MIDI they write has nowhere to go. Returns whether it ran
        a block. Message thread. */
    bool runFallbackClock (double nowSeconds);

    /** Whether the fallback clock is running the blocks now. */
    bool isOnFallbackClock() const noexcept { return fallbackClock.isRunning(); }

    /** Opens the Standalone app's audio settings; empty elsewhere (and in
        processors made without the app, as in tests). Message thread. */
    std::function<void()> openAudioSettings;

    // ---- juce::AudioProcessor ------------------------------------------------
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    // The Standalone app plays its built-in instrument, so its player must
    // give it an audio buffer; in hosts it is a MIDI effect.
    bool isMidiEffect() const override { return ! isStandalone(); }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // ---- listener and timer -----------------------------------------------------
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The 30 Hz tick: one rebuild and change message for any number of
        parameter changes since the last. Message thread. */
    void timerCallback();

    /** Regenerates the looping preview sequence. Message thread; allocates. */
    void rebuildPreview();

    /** Called by editor components after they change the strip or the seed. */
    void stripChanged();

    /** Recomputes the pads the grid shows and hands their chords to the
        keys: after the pads' source or followed card changes, and with every
        rebuild. Message thread; allocates. */
    void publishPads();

private:
    std::unique_ptr<MessageThreadWork> messageWork; // before everything that uses it

public:
    juce::AudioProcessorValueTreeState apvts;
    juce::ChangeBroadcaster& changeBroadcaster; // lives in messageWork
    cb::Strip strip;   // message thread only
    uint32_t seed = 1; // message thread only
    std::atomic<bool> paramsDirty { false };
    cb::PreviewEngine engine;
    cb::KeyPlayer keyPlayer;
    /** The notes played into the plug-in, for naming and capturing them. */
    cb::HeldNotes heldNotes;
    cb::Published<cb::KeyChords> keyChords; // rebuilt with the preview
    uint32_t keyTableBuilds = 0;            // message thread
    PadSourceState padSources { nextChordCorpus() }; // what the pads offer; before the first rebuild

    std::atomic<double> hostBpm { 0.0 };
    std::atomic<int32_t> blockCounter { 0 };
    std::atomic<bool> followingHost { false };

    /** The editor's size in whole percent, saved with the project: the
        editor writes it, a load sets it (0 from a save that has none, and
        before any editor has been sized). Any thread. */
    std::atomic<int> editorSizePercent { 0 };

    // ---- audio thread only ----
    bool hostWasPlaying = false;
    double lastTempo = 0.0; // the last tempo reported; 0 before any
    cb::HostFollower hostFollower;
    cb::PreviewInstrument instrument;

    /** Saving and loading, which the host may run on any thread. */
    StateExchange stateExchange;

    /** The editor's undo history; a state loaded by the host clears it. Message thread. */
    EditHistory history { *this };

private:
    /** Only the Standalone app has an audio output, for its built-in
        instrument; the plug-ins stay MIDI effects without audio buses. */
    static BusesProperties busesForThisWrapper();

    // ---- MessageThreadWork::Client -----------------------------------------------
    void timerTick() override { timerCallback(); }
    void asyncUpdate() override { stateExchange.applyPending(); }

    /** Message thread: takes over a strip and seed loaded from saved state. */
    void applyLoadedState (const StateExchange::Saved& loaded);

    /** Reads the play head: updates the tempo and hostBpm, flags a host
        transport start (which stops our own loop) and returns where the
        host is. A block without a report keeps what was last reported, as
        hosts that report only changes expect. Audio thread. */
    cb::HostTransport readPlayHead();

    /** What the keys do in a block of this tempo and length. Audio thread. */
    cb::KeyPlayer::Settings keySettings (double samplesPerBeat, int numSamples) const noexcept;

    /** The tempo of this block: the host's last reported, or our own (120 bpm
        outside the Standalone). Audio thread. */
    double blockTempo() const noexcept;

    /** The host's musical position in beats, when it reports one. */
    static std::optional<double> beatOf (const juce::AudioPlayHead::PositionInfo& position);

    /** The host's loop, when it reports that it loops over a stretch. */
    static std::optional<cb::HostLoop> loopOf (const juce::AudioPlayHead::PositionInfo& position);

    /** Acknowledges the current sequence and wraps the position into a new
        one. Audio thread. */
    const cb::PreviewEngine::Compiled* syncSequence();

    /** Plays the strip locked to the host's timeline when Follow is on and
        the host plays; returns false (having ended any following) when it
        does not. Audio thread. */
    bool followHost (const cb::PreviewEngine::Compiled* sequence, double samplesPerBeat, int numSamples, juce::MidiBuffer& midi);

    /** The Standalone's built-in instrument plays the block's MIDI into the
        audio output; without an output (the plug-ins) it does nothing. */
    void playInstrument (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept;

    /** Plays our own loop (or a library preview) from its own position. */
    void playOwnLoop (const cb::PreviewEngine::Compiled* sequence, double samplesPerBeat, int numSamples, juce::MidiBuffer& midi);

    void render (const cb::PreviewEngine::Compiled& sequence, double samplesPerBeat, int numSamples, juce::MidiBuffer& midi);
    void publishPlayback();

    /** The values read every block, found once: a lookup by id searches
        the tree state's table, which costs more than the rest of a quiet block. */
    struct BlockValues
    {
        std::atomic<float>* keys = nullptr;
        std::atomic<float>* follow = nullptr;
        std::atomic<float>* keysPlay = nullptr;
        std::atomic<float>* bassChannel = nullptr;
        std::atomic<float>* scaleLock = nullptr;
    };
    BlockValues blockValues;

    std::unique_ptr<StandaloneSettings> standaloneSettings; // the Standalone only
    FallbackClock fallbackClock;                             // message thread
    std::atomic<double> ownTempoBpm { StandaloneSettings::defaultTempo };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorChordsProcessor)
};

/*
 * Turns the chord strip, the parameters and played keys into MIDI, and in the Standalone also into
 * sound. On the message thread, rebuildPreview() hands a new sequence to the engine, publishes the
 * key table and refreshes the copy that saves read; a parameter change only sets a flag that the
 * timer picks up. On the audio thread, a block reads the transport, handles the keys, then either
 * follows the host's position or plays its own loop. The instrument comes last, since it renders
 * the finished MIDI. Loaded state passes through the StateExchange, so the strip and seed change
 * on the message thread.
 */
#include "plugin/VantorChordsProcessor.h"

#include "BinaryData.h"
#include "engine/EventAssembly.h"
#include "engine/Voicing.h"
#include "plugin/Parameters.h"
#include "plugin/SavedState.h"
#include "ui/editor/VantorChordsEditor.h"

#include <cmath>

namespace
{
// Stands in when the host gives a rate of zero or less; a zero rate would make samplesPerBeat
// zero, and render() divides by it.
constexpr double fallbackSampleRate = 44100.0;
constexpr int timerHz = 30;

using Compiled = cb::PreviewEngine::Compiled;

// The id has to be one from the layout: getRawParameterValue() gives null for an unknown one, and
// the result is dereferenced here.
float floatParam (const juce::AudioProcessorValueTreeState& state, const char* id)
{
    return state.getRawParameterValue (id)->load();
}

// Parameters with whole steps are stored as floats. Within 0 to 16, 1.6 gives 2 and 17.2 gives 16.
int rounded (const std::atomic<float>& value, int lo, int hi) noexcept
{
    return (int) juce::jlimit<long> (lo, hi, std::lround (value.load()));
}

/** The value tree state copies parameter values into its tree on a timer of
    its own, which JUCE calls on the message thread without regard to a host
    destroying the processor on another thread. copyState() copies them
    anyway and nothing here listens to the tree, so that timer is stopped
    right after it starts (it would first fire a whole period later). */
void stopTreeFlushTimer (juce::AudioProcessorValueTreeState& state)
{
    // A private base of the tree state: only a C-style cast reaches it.
    ((juce::Timer*) &state)->stopTimer();
}
} // namespace

// ---- parameters ---------------------------------------------------------------

const juce::StringArray& VantorChordsProcessor::parameterIds()
{
    // Built once, on the first call. The constructor and destructor walk the same list, so the
    // listeners added are the ones removed.
    static const juce::StringArray ids = []
    {
        juce::StringArray all;
        for (const auto& parameter : cb::hostParameters())
            all.add (parameter.id);
        return all;
    }();
    return ids;
}

juce::String VantorChordsProcessor::spreadValueText (float value)
{
    return cb::spreadValueText (value);
}

juce::AudioProcessorValueTreeState::ParameterLayout VantorChordsProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The same table gives the layout, the listened ids and paramValues(), so these stay in step.
    // Values needed in a block are looked up separately, in blockValues.
    for (const auto& parameter : cb::hostParameters())
        layout.add (parameter.create());
    return layout;
}

cb::ParamValues VantorChordsProcessor::paramValues() const
{
    cb::ParamValues v;
    for (const auto& parameter : cb::hostParameters())
        parameter.fill (v, floatParam (apvts, parameter.id));
    // The seed is no host parameter, so the loop above does not fill it. It belongs to the message
    // thread, and the block code therefore reads blockValues instead of calling this.
    v.seed = seed;
    return v;
}

cb::KeysMode VantorChordsProcessor::keysMode() const noexcept
{
    return static_cast<cb::KeysMode> (rounded (*blockValues.keys, 0, 2));
}

bool VantorChordsProcessor::keysPlayStyle() const noexcept
{
    return rounded (*blockValues.keysPlay, 0, 1) == 1;
}

int VantorChordsProcessor::bassChannel() const noexcept
{
    return rounded (*blockValues.bassChannel, 0, 16);
}

bool VantorChordsProcessor::scaleLockOn() const noexcept
{
    return blockValues.scaleLock->load() >= 0.5f;
}

// Call this after hostFollower.track() in a block: the host's beat and playing state come from the
// follower and would otherwise be those of the block before.
cb::KeyPlayer::Settings VantorChordsProcessor::keySettings (double samplesPerBeat, int numSamples) const noexcept
{
    cb::KeyPlayer::Settings s;
    s.mode = keysMode();
    s.style = keysPlayStyle();
    s.scaleLock = scaleLockOn();
    s.bassChannel = bassChannel();
    s.hostPlays = hostFollower.hostPlaysAtKnownBeat();
    s.hostBeat = hostFollower.beat();
    s.samplesPerBeat = samplesPerBeat;
    s.numSamples = numSamples;
    return s;
}

bool VantorChordsProcessor::followsHost() const noexcept
{
    return blockValues.follow->load() >= 0.5f;
}

// ---- the Standalone's sound and tempo -------------------------------------------

bool VantorChordsProcessor::soundOn() const
{
    // Only the Standalone creates the settings, so inside a host the answer is false.
    return standaloneSettings != nullptr && standaloneSettings->soundOn();
}

float VantorChordsProcessor::soundVolume() const
{
    return standaloneSettings != nullptr ? standaloneSettings->volume() : StandaloneSettings::defaultVolume;
}

void VantorChordsProcessor::setSoundOn (bool on)
{
    if (standaloneSettings == nullptr)
        return;
    standaloneSettings->setSoundOn (on);
    instrument.setEnabled (on);
    changeBroadcaster.sendChangeMessage();
}

void VantorChordsProcessor::setSoundVolume (float volume)
{
    if (standaloneSettings == nullptr)
        return;
    standaloneSettings->setVolume (volume);
    // Read back from the settings, which clamp it: 1.3 reaches the instrument as 1.0.
    instrument.setLevel (standaloneSettings->volume());
}

void VantorChordsProcessor::setOwnTempo (double bpm)
{
    if (standaloneSettings == nullptr)
        return;
    standaloneSettings->setTempo (bpm);
    // Read back after clamping, so 300 becomes 240. Blocks read this atomic and leave the settings
    // object to the message thread.
    ownTempoBpm.store (standaloneSettings->tempo());
}

bool VantorChordsProcessor::runFallbackClock (double nowSeconds)
{
    if (! isStandalone())
        return false;
    // blockCounter also goes up with blocks that an audio device drives, which lets the clock
    // notice a running device.
    const auto samples = fallbackClock.samplesToRun (nowSeconds, blockCounter.load(), engine.sampleRate);
    if (samples <= 0)
        return false;

    // A device that opens meanwhile waits for this block: they never overlap.
    const juce::ScopedLock lock (getCallbackLock());
    // The buffer has a length but no channels: the MIDI side runs as usual and playInstrument()
    // returns at once.
    juce::AudioBuffer<float> silent (0, samples);
    juce::MidiBuffer midi;
    processBlock (silent, midi);
    // processBlock() has just raised the counter; passing on the new value lets the clock tell
    // this block from one a device ran.
    fallbackClock.ran (blockCounter.load());
    return true;
}

double VantorChordsProcessor::exportTempo() const noexcept
{
    // hostBpm keeps the last valid report, even if later reports carry no tempo. With none from
    // the host, a plug-in returns 0.0, which callers have to take as unknown.
    if (const auto host = hostBpm.load(); host > 0.0)
        return host;
    return isStandalone() ? ownTempoBpm.load() : 0.0;
}

// ---- lifecycle -----------------------------------------------------------------

juce::AudioProcessor::BusesProperties VantorChordsProcessor::busesForThisWrapper()
{
    // Asked through the static call because this runs while the base class is still being
    // constructed.
    if (juce::PluginHostType::getPluginLoadedAs() == wrapperType_Standalone)
        return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    // A host gets no audio buses, only MIDI.
    return {};
}

cb::Library VantorChordsProcessor::libraryFrom (const juce::String& json)
{
    try
    {
        return cb::Library::fromJson (json);
    }
    catch (const std::exception&)
    {
        return {}; // the plug-in runs on without a library
    }
}

const cb::Library& VantorChordsProcessor::library()
{
    // One library serves all instances in the process; the language runs the initialisation once
    // even if two threads get here together.
    static const cb::Library shared = libraryFrom (juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize));
    return shared;
}

const cb::NextChordCorpus& VantorChordsProcessor::nextChordCorpus()
{
    // Calling library() in the initialiser means the library is built before the corpus and
    // destroyed after it.
    static const cb::NextChordCorpus shared = cb::corpusOf (library());
    return shared;
}

VantorChordsProcessor::VantorChordsProcessor()
    : juce::AudioProcessor (busesForThisWrapper()),
      messageWork (std::make_unique<MessageThreadWork> (static_cast<MessageThreadWork::Client&> (*this))),
      apvts (*this, nullptr, "PARAMS", createLayout()),
      changeBroadcaster (messageWork->changes()),
      stateExchange ([this] (const StateExchange::Saved& loaded) { applyLoadedState (loaded); },
                     [this] { messageWork->requestAsyncUpdate(); })
{
    stopTreeFlushTimer (apvts);
    // Looked up by name once here, so a block only has to load atomics.
    blockValues = { apvts.getRawParameterValue ("keys"), apvts.getRawParameterValue ("follow"),
                    apvts.getRawParameterValue ("keysPlay"), apvts.getRawParameterValue ("bassChannel"),
                    apvts.getRawParameterValue ("scaleLock") };
    keyPlayer.prepare();
    engine.feeder = &keyPlayer;
    for (const auto& id : parameterIds())
        apvts.addParameterListener (id, this);

    if (isStandalone())
    {
        standaloneSettings = std::make_unique<StandaloneSettings> (StandaloneSettings::defaultFile());
        // Set on the instrument directly; setSoundOn() would also store the value again and send a
        // change message.
        instrument.setEnabled (standaloneSettings->soundOn());
        instrument.setLevel (standaloneSettings->volume());
        ownTempoBpm.store (standaloneSettings->tempo());
    }

    // Gives the engine, the key table and the saved copy their first contents. Ticking starts only
    // afterwards, since the timer callback works on all of this.
    rebuildPreview();
    messageWork->startTicking (timerHz);
}

VantorChordsProcessor::~VantorChordsProcessor()
{
    // Given up first, because it holds a reference to this object and its callbacks use members
    // that are about to go.
    MessageThreadWork::dispose (std::move (messageWork));
    for (const auto& id : parameterIds())
        apvts.removeParameterListener (id, this);
}

const juce::String VantorChordsProcessor::getName() const
{
    return "Vantor Chords";
}

juce::AudioProcessorEditor* VantorChordsProcessor::createEditor()
{
    return new VantorChordsEditor (*this);
}

void VantorChordsProcessor::prepareToPlay (double sampleRate, int)
{
    engine.sampleRate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    keyPlayer.prepare();
    instrument.prepare (engine.sampleRate);
}

void VantorChordsProcessor::releaseResources()
{
    engine.allNotesOff();
    keyPlayer.requestRelease();
}

// ---- preview rebuilding ----------------------------------------------------------

void VantorChordsProcessor::parameterChanged (const juce::String&, float)
{
    // A host may automate from the audio thread, so this only sets the flag. At 30 ticks a second
    // the rebuild follows about 33 ms later at most when the message thread is free, and several
    // changes between two ticks cost one rebuild.
    paramsDirty.store (true);
}

void VantorChordsProcessor::timerCallback()
{
    if (isStandalone())
        runFallbackClock (juce::Time::getMillisecondCounterHiRes() * 0.001);

    // Reading and clearing in one step keeps a change that arrives in between from being lost.
    if (paramsDirty.exchange (false))
    {
        rebuildPreview();
        changeBroadcaster.sendChangeMessage();
    }
}

void VantorChordsProcessor::rebuildPreview()
{
    // Cleared before the parameters are read: a change arriving later sets the flag again, whereas
    // clearing at the end could drop it.
    paramsDirty.store (false);
    auto played = cb::notesWithBassFor (paramValues(), strip, seed);
    auto events = std::make_shared<const std::vector<cb::NoteEvent>> (std::move (played.notes));
    // The length passed is at least one beat, so an empty strip does not give a zero-length loop;
    // a strip of 8 beats stays at 8.
    engine.setSequence (std::move (events), std::max (1.0, strip.lengthBeats()), true, played.bass);
    publishPads();

    // Every change of the strip or the seed ends here, so this keeps what a
    // save writes up to date.
    stateExchange.publish (strip, seed);
}

void VantorChordsProcessor::publishPads()
{
    const auto values = paramValues();
    // Has to come before keyChordsFor(), which takes the pads worked out here.
    padSources.update (values, strip);
    auto table = cb::keyChordsFor (values, strip, padSources.pads());
    // Goes up with each table published, so two tables with the same chords can still be told
    // apart.
    table.build = ++keyTableBuilds;
    keyChords.publish (std::move (table));
}

// To be called after an edit of the strip. It rebuilds before notifying, so listeners find the new
// pads and sequence.
void VantorChordsProcessor::stripChanged()
{
    rebuildPreview();
    changeBroadcaster.sendChangeMessage();
}

// ---- state -------------------------------------------------------------------------

void VantorChordsProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // copyState() first brings the tree up to date with the parameters, which is needed here
    // because the timer that would do it is stopped.
    const auto parameters = apvts.copyState();
    if (! parameters.isValid())
        return;

    // The strip and seed come from the exchange and not from the members, since the host may save
    // on a thread that does not own them.
    if (const auto xml = SavedState::document (parameters, stateExchange.saved(), editorSizePercent.load(), padSources.source()).createXml())
        copyXmlToBinary (*xml, destination);
}

void VantorChordsProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return;

    // Parsing finishes before anything is changed, so rejected data leaves the present state as it
    // was.
    auto parsed = SavedState::parse (data, sizeInBytes, apvts.state.getType(), getParameters());
    if (! parsed)
        return;

    // The parsed tree holds every parameter (those the document does not
    // mention at their defaults). Each moves once, straight to its final
    // value, and only if it changes: a host recording automation, and the
    // audio thread, never see anything in between.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto child = parsed->parameters.getChildWithProperty ("id", ranged->getParameterID());
            // The document holds values in the parameter's own range, while the setter wants 0 to
            // 1: in a linear range of 0 to 200, 50 becomes 0.25.
            const auto value = child.isValid() ? ranged->convertTo0to1 ((float) child.getProperty ("value"))
                                               : ranged->getDefaultValue();
            if (value != ranged->getValue())
                ranged->setValueNotifyingHost (value);
        }
    // Comes after the loop, when the parameters already hold these values, so replacing the tree
    // does not move them a second time.
    apvts.replaceState (parsed->parameters);

    keyPlayer.requestRelease();
    editorSizePercent = parsed->editorSizePercent;
    padSources.setSource (parsed->padSource);
    // Comes last: on the message thread this applies the state at once, and the rebuild then reads
    // the parameters and pad source set above.
    stateExchange.load (std::move (parsed->saved));
}

void VantorChordsProcessor::applyLoadedState (const StateExchange::Saved& loaded)
{
    seed = loaded.seed;
    strip = loaded.strip;
    // A project reload is not an edit: nothing before it can be undone.
    history.clear();
    rebuildPreview();
    changeBroadcaster.sendChangeMessage();
}

// ---- audio thread ------------------------------------------------------------------

cb::HostTransport VantorChordsProcessor::readPlayHead()
{
    auto* head = getPlayHead();
    const auto position = head != nullptr ? head->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();
    // A gap in the reports repeats the last playing state, so it is not taken for a stop and a new
    // start. The final false sets it apart from a real report.
    if (! position)
        return { hostWasPlaying, std::nullopt, std::nullopt, std::nullopt, false };

    // A report without a tempo keeps the last one.
    if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0 && std::isfinite (*bpm))
    {
        // lastTempo serves the block code; hostBpm is the copy that exportTempo() reads from
        // outside it.
        lastTempo = *bpm;
        hostBpm.store (lastTempo);
    }

    // Starting the host transport stops our own loop; stopping it does not.
    const auto hostPlaying = position->getIsPlaying();
    // Tests for the change from stopped to playing. Testing the state alone would stop a loop the
    // user starts while the host is already running.
    if (hostPlaying && ! hostWasPlaying)
        engine.stopPending.request (engine.commandsRun);
    hostWasPlaying = hostPlaying;

    // LV2 hosts such as jalv send the JACK transport's frame and bar/beat,
    // of which JUCE passes on only the frame.
    const auto samples = position->getTimeInSamples();
    return { hostPlaying, beatOf (*position), samples.hasValue() ? std::optional<int64_t> (*samples) : std::nullopt,
             loopOf (*position), true };
}

double VantorChordsProcessor::blockTempo() const noexcept
{
    // Reports of zero or less are dropped and setOwnTempo() keeps to 40 to 240, so callers can
    // divide by the result.
    return lastTempo > 0.0 ? lastTempo : ownTempoBpm.load();
}

std::optional<double> VantorChordsProcessor::beatOf (const juce::AudioPlayHead::PositionInfo& position)
{
    // A beat that is not finite counts as unknown, which keeps it out of the position arithmetic.
    if (const auto ppq = position.getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
        return *ppq;
    return std::nullopt;
}

std::optional<cb::HostLoop> VantorChordsProcessor::loopOf (const juce::AudioPlayHead::PositionInfo& position)
{
    const auto points = position.getLoopPoints();
    // The points are looked at only once they are known to exist. A loop from 4 to 4, or one that
    // runs backwards, counts as no loop.
    if (! position.getIsLooping() || ! points.hasValue() || ! std::isfinite (points->ppqStart)
        || ! std::isfinite (points->ppqEnd) || points->ppqEnd <= points->ppqStart)
        return std::nullopt;
    return cb::HostLoop { points->ppqStart, points->ppqEnd };
}

const Compiled* VantorChordsProcessor::syncSequence()
{
    const auto* sequence = engine.acquireSequence();
    if (sequence == nullptr)
        return nullptr;

    if (sequence->generation != engine.lastGeneration)
    {
        engine.lastGeneration = sequence->generation;
        // Keeps the place in the music when the sequence changes: at beat 9 with a new length of
        // 8, playing goes on at beat 1. nextEvent still counts in the old event list, so a resync
        // must follow.
        engine.position = sequence->length > 0.0 ? std::fmod (engine.position, sequence->length) : 0.0;
        engine.needsResync = true;
    }
    return sequence;
}

void VantorChordsProcessor::publishPlayback()
{
    // Called at the end of a block, so other threads see the position after its last sample.
    followingHost.store (hostFollower.isFollowing());
    engine.publishedPlaying.exchange (engine.playing);
    engine.publishedPosition.exchange (engine.position);
}

void VantorChordsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    ++blockCounter;
    // Comes before the steps below add notes of their own to the buffer. The transport has not
    // been read yet, so the tempo and playing state are those of the previous block.
    heldNotes.hear (midi, buffer.getNumSamples(), engine.sampleRate * 60.0 / blockTempo(), hostWasPlaying);
    const auto numSamples = buffer.getNumSamples();
    const auto transport = readPlayHead();
    // Worked out anew because readPlayHead() may have just changed the tempo. At 48000 Hz and 120
    // bpm a beat is 24000 samples.
    const auto samplesPerBeat = engine.sampleRate * 60.0 / blockTempo();
    hostFollower.track (transport, samplesPerBeat, numSamples);
    keyPlayer.take (midi, keyChords.acquire(), keySettings (samplesPerBeat, numSamples));
    engine.beginBlock (midi);
    engine.bassChannel = bassChannel();

    // Commands come before the sequence is picked up, so a change they make to playing or position
    // counts in this block.
    engine.drainCommands (midi, false);
    const auto* sequence = syncSequence();
    if (! followHost (sequence, samplesPerBeat, numSamples, midi))
        playOwnLoop (sequence, samplesPerBeat, numSamples, midi);
    keyPlayer.finish (engine, midi);

    publishPlayback();
    playInstrument (buffer, midi);
}

void VantorChordsProcessor::playInstrument (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept
{
    if (buffer.getNumChannels() == 0)
        return;
    buffer.clear();
    instrument.render (buffer, midi, 0, buffer.getNumSamples());
}

bool VantorChordsProcessor::followHost (const Compiled* sequence, double samplesPerBeat, int numSamples, juce::MidiBuffer& midi)
{
    // Only the strip's own sequence loops: a library preview that is playing
    // pauses the following until it ends.
    const auto wanted = followsHost() && hostFollower.hostPlaysAtKnownBeat()
                        && sequence != nullptr && sequence->loop && sequence->length > 0.0;
    if (! wanted)
    {
        // Runs in each block that does not follow, so the follower is stopped before playOwnLoop()
        // gets its turn.
        hostFollower.stop (engine, midi);
        return false;
    }

    // A block of no samples has nothing to play but still returns true, so the own loop does not
    // slip in between.
    if (numSamples > 0)
        hostFollower.follow (*sequence, samplesPerBeat, numSamples, engine, midi);
    return true;
}

void VantorChordsProcessor::playOwnLoop (const Compiled* sequence, double samplesPerBeat, int numSamples, juce::MidiBuffer& midi)
{
    if (! engine.playing)
    {
        // Reached in each block while stopped, which ends sequence notes still sounding after a
        // stop.
        engine.releaseSource (cb::PreviewEngine::Sequence, midi, 0);
    }
    else if (sequence == nullptr || sequence->length <= 0.0)
    {
        // The sequence went away during play: its notes end at the start of the block and the next
        // start is from beat 0.
        engine.releaseSource (cb::PreviewEngine::Sequence, midi, 0);
        engine.playing = false;
        engine.position = 0.0;
        engine.needsResync = true;
    }
    else if (numSamples > 0)
    {
        // After a jump or a new sequence nextEvent does not fit the position. chase() has to put
        // that right first, because render() goes on from nextEvent without checking it.
        if (engine.needsResync)
            engine.chase (*sequence, samplesPerBeat, midi);
        render (*sequence, samplesPerBeat, numSamples, midi);
    }
}

void VantorChordsProcessor::render (const Compiled& sequence, double samplesPerBeat, int numSamples, juce::MidiBuffer& midi)
{
    auto& e = engine;
    const auto& events = sequence.events;
    const auto n = (double) numSamples;
    // The sample in this block where the current pass through the sequence began; it stays 0 until
    // the loop wraps.
    double base = 0.0;
    double previousEnd = -1.0;

    // One turn per pass through the sequence. With 24000 samples a beat, position 7.99, length 8
    // and a block of 512, the end falls near sample 240: notes are released there, the position
    // returns to 0, and an event at beat 0 plays at 240. The second turn moves on by the remaining
    // 272 samples, about 0.011 beats.
    for (;;)
    {
        for (; e.nextEvent < events.size(); ++e.nextEvent)
        {
            const auto& ev = events[e.nextEvent];
            const auto offset = cb::PreviewEngine::samplesUntil (ev.beat, e.position, samplesPerBeat) + base;
            // Relies on events sorted by beat: the first one past the block ends the search and
            // stays in nextEvent for the next block.
            if (offset >= n)
                break;
            e.playEvent (ev, midi, (int) offset);
        }

        const auto end = cb::PreviewEngine::samplesUntil (sequence.length, e.position, samplesPerBeat) + base;
        if (end >= n)
        {
            // Only the samples since the last wrap count, as the position was set to 0 there.
            e.position += (n - base) / samplesPerBeat;
            return;
        }

        // The sequence ends inside this block.
        e.releaseSource (cb::PreviewEngine::Sequence, midi, (int) end);
        e.position = 0.0;
        e.nextEvent = 0;
        if (! sequence.loop)
        {
            e.playing = false;
            e.needsResync = true;
            return;
        }
        // base would stop growing and the outer loop would never end. previousEnd starts at -1, so
        // the first wrap always gets through.
        if (end == previousEnd) // a loop that takes no samples
            return;
        previousEnd = end;
        base = end;
    }
}

void VantorChordsProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    ++blockCounter;
    // Notes pass through a bypassed plug-in: their note-offs still end what is heard.
    heldNotes.hear (midi, buffer.getNumSamples(), engine.sampleRate * 60.0 / blockTempo(), hostWasPlaying);
    engine.bassChannel = bassChannel();
    keyPlayer.bypass (engine, midi);
    engine.beginBlock (midi);
    const auto transport = readPlayHead();
    hostFollower.track (transport, engine.sampleRate * 60.0 / blockTempo(), buffer.getNumSamples());
    // Commands are drained during a bypass too, so they do not wait and run late when it ends.
    engine.drainCommands (midi, true);
    // The result is not needed; the call takes over a new sequence now, so the generation and
    // position are up to date when the bypass ends.
    syncSequence();

    // Everything is released; our own loop's position freezes and the next
    // resync brings back the notes due there when the bypass ends. Following
    // the host chases the host's position then.
    engine.releaseEverything (midi, 0);
    keyPlayer.finish (engine, midi);
    engine.needsResync = true;
    hostFollower.forget();
    publishPlayback();
    // Still rendered, so the note-offs written above reach the instrument and the output buffer is
    // cleared.
    playInstrument (buffer, midi);
}

#include "plugin/VantorChordsProcessor.h"

#include "BinaryData.h"
#include "engine/EventAssembly.h"
#include "engine/Voicing.h"
#include "plugin/SavedState.h"
#include "ui/editor/VantorChordsEditor.h"

#include <cmath>

namespace
{
constexpr double fallbackTempo = 120.0;
constexpr double fallbackSampleRate = 44100.0;
constexpr int timerHz = 30;
// Offsets that land a hair past a sample boundary through rounding error are
// written at that sample, not the next.
constexpr double offsetTolerance = 1e-6;
constexpr uint8_t maxCount = 255;

using Compiled = cb::PreviewEngine::Compiled;

juce::ParameterID pid (const char* id)
{
    return { id, 1 };
}

int roundedParam (const juce::AudioProcessorValueTreeState& state, const char* id, int lo, int hi)
{
    const auto value = state.getRawParameterValue (id)->load();
    return (int) juce::jlimit<long> (lo, hi, std::lround (value));
}

float floatParam (const juce::AudioProcessorValueTreeState& state, const char* id)
{
    return state.getRawParameterValue (id)->load();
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

/** Samples from the current position to a beat, rounded up, as a double so
    that far-away beats cannot overflow an int. */
double samplesUntil (double beat, double position, double samplesPerBeat)
{
    return std::max (0.0, std::ceil ((beat - position) * samplesPerBeat - offsetTolerance));
}
} // namespace

// ---- parameters ---------------------------------------------------------------

const juce::StringArray& VantorChordsProcessor::parameterIds()
{
    static const juce::StringArray ids { "root", "scale", "inversion", "spread", "octave",
                                         "complexity", "mode", "rhythm", "arp", "rate",
                                         "gate", "swing", "arpOctaves", "humanize", "topline",
                                         // added later: new parameters go after the first fifteen
                                         "keys" };
    return ids;
}

juce::String VantorChordsProcessor::spreadValueText (float value)
{
    const auto level = juce::jlimit (0L, 4L, std::lround (juce::jlimit (0.0f, 1.0f, value) * 4.0f));
    return cb::spreadLevelName ((int) level);
}

juce::AudioProcessorValueTreeState::ParameterLayout VantorChordsProcessor::createLayout()
{
    using namespace juce;
    AudioProcessorValueTreeState::ParameterLayout layout;

    const auto linear = [] (float lo, float hi, float interval) { return NormalisableRange<float> (lo, hi, interval); };
    const auto spreadText = [] (float value, int) { return spreadValueText (value); };

    layout.add (std::make_unique<AudioParameterChoice> (pid ("root"), "Root",
                    StringArray { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" }, 9));
    layout.add (std::make_unique<AudioParameterChoice> (pid ("scale"), "Scale",
                    StringArray { "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian",
                                  "Harmonic Minor", "Melodic Minor" }, 1));
    layout.add (std::make_unique<AudioParameterInt> (pid ("inversion"), "Voicing", 0, 3, 0));
    layout.add (std::make_unique<AudioParameterFloat> (pid ("spread"), "Spread", linear (0.0f, 1.0f, 0.25f), 0.0f,
                    AudioParameterFloatAttributes().withStringFromValueFunction (spreadText)));
    layout.add (std::make_unique<AudioParameterInt> (pid ("octave"), "Octave", -2, 2, 0));
    layout.add (std::make_unique<AudioParameterInt> (pid ("complexity"), "Complexity", 0, 3, 1));
    layout.add (std::make_unique<AudioParameterChoice> (pid ("mode"), "Mode",
                    StringArray { "Chords", "Rhythm", "Arp" }, 0));
    layout.add (std::make_unique<AudioParameterChoice> (pid ("rhythm"), "Rhythm",
                    StringArray { "Stabs", "Offbeat", "Pulse 8ths", "Charleston", "Push" }, 0));
    layout.add (std::make_unique<AudioParameterChoice> (pid ("arp"), "Arp",
                    StringArray { "Cascade", "Pendulum", "Broken Thirds", "Octave Leap", "Gallop",
                                  "Syncopated 16ths", "Strum" }, 0));
    layout.add (std::make_unique<AudioParameterChoice> (pid ("rate"), "Rate",
                    StringArray { "1/4", "1/8", "1/8T", "1/16", "1/16T" }, 3));
    layout.add (std::make_unique<AudioParameterFloat> (pid ("gate"), "Gate", linear (0.1f, 1.0f, 0.0f), 0.8f));
    layout.add (std::make_unique<AudioParameterFloat> (pid ("swing"), "Swing", linear (0.0f, 0.6f, 0.0f), 0.0f));
    layout.add (std::make_unique<AudioParameterInt> (pid ("arpOctaves"), "Arp Octaves", 1, 3, 1));
    layout.add (std::make_unique<AudioParameterFloat> (pid ("humanize"), "Humanize", linear (0.0f, 1.0f, 0.0f), 0.0f));
    layout.add (std::make_unique<AudioParameterBool> (pid ("topline"), "Top Line", true));
    layout.add (std::make_unique<AudioParameterChoice> (pid ("keys"), "Keys",
                    StringArray { "Off", "Pads", "Strip" }, 0));
    return layout;
}

cb::ParamValues VantorChordsProcessor::paramValues() const
{
    cb::ParamValues v;
    v.root = roundedParam (apvts, "root", 0, 11);
    v.scale = roundedParam (apvts, "scale", 0, 7);
    v.inversion = roundedParam (apvts, "inversion", 0, 3);
    v.spread = floatParam (apvts, "spread");
    v.octave = roundedParam (apvts, "octave", -2, 2);
    v.complexity = roundedParam (apvts, "complexity", 0, 3);
    v.mode = roundedParam (apvts, "mode", 0, 2);
    v.rhythm = roundedParam (apvts, "rhythm", 0, 4);
    v.arp = roundedParam (apvts, "arp", 0, 6);
    v.rate = roundedParam (apvts, "rate", 0, 4);
    v.gate = floatParam (apvts, "gate");
    v.swing = floatParam (apvts, "swing");
    v.arpOctaves = roundedParam (apvts, "arpOctaves", 1, 3);
    v.humanize = floatParam (apvts, "humanize");
    v.seed = seed;
    v.topline = floatParam (apvts, "topline") >= 0.5f;
    return v;
}

cb::KeysMode VantorChordsProcessor::keysMode() const noexcept
{
    return static_cast<cb::KeysMode> (roundedParam (apvts, "keys", 0, 2));
}

// ---- lifecycle -----------------------------------------------------------------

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
    static const cb::Library shared = libraryFrom (juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize));
    return shared;
}

VantorChordsProcessor::VantorChordsProcessor()
    : juce::AudioProcessor (BusesProperties()),
      messageWork (std::make_unique<MessageThreadWork> (static_cast<MessageThreadWork::Client&> (*this))),
      apvts (*this, nullptr, "PARAMS", createLayout()),
      changeBroadcaster (messageWork->changes()),
      stateExchange ([this] (const StateExchange::Saved& loaded) { applyLoadedState (loaded); },
                     [this] { messageWork->requestAsyncUpdate(); })
{
    stopTreeFlushTimer (apvts);
    keyPlayer.prepare();
    for (const auto& id : parameterIds())
        apvts.addParameterListener (id, this);

    rebuildPreview();
    messageWork->startTicking (timerHz);
}

VantorChordsProcessor::~VantorChordsProcessor()
{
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
}

void VantorChordsProcessor::releaseResources()
{
    engine.allNotesOff();
    keyPlayer.requestRelease();
}

// ---- preview rebuilding ----------------------------------------------------------

void VantorChordsProcessor::parameterChanged (const juce::String&, float)
{
    paramsDirty.store (true);
}

void VantorChordsProcessor::timerCallback()
{
    if (paramsDirty.exchange (false))
    {
        rebuildPreview();
        changeBroadcaster.sendChangeMessage();
    }
}

void VantorChordsProcessor::rebuildPreview()
{
    paramsDirty.store (false);
    auto events = std::make_shared<const std::vector<cb::NoteEvent>> (cb::eventsFor (paramValues(), strip, seed));
    engine.setSequence (std::move (events), std::max (1.0, strip.lengthBeats()), true);
    keyChords.publish (cb::keyChordsFor (paramValues(), strip));

    // Every change of the strip or the seed ends here, so this keeps what a
    // save writes up to date.
    stateExchange.publish (strip, seed);
}

void VantorChordsProcessor::stripChanged()
{
    rebuildPreview();
    changeBroadcaster.sendChangeMessage();
}

// ---- state -------------------------------------------------------------------------

void VantorChordsProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const auto parameters = apvts.copyState();
    if (! parameters.isValid())
        return;

    if (const auto xml = SavedState::document (parameters, stateExchange.saved()).createXml())
        copyXmlToBinary (*xml, destination);
}

void VantorChordsProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return;

    auto parsed = SavedState::parse (data, sizeInBytes, apvts.state.getType(), getParameters());
    if (! parsed)
        return;

    // Parameters the document does not mention end at their defaults.
    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    apvts.replaceState (parsed->parameters);

    keyPlayer.requestRelease();
    stateExchange.load (std::move (parsed->saved));
}

void VantorChordsProcessor::applyLoadedState (const StateExchange::Saved& loaded)
{
    seed = loaded.seed;
    strip = loaded.strip;
    rebuildPreview();
    changeBroadcaster.sendChangeMessage();
}

// ---- audio thread ------------------------------------------------------------------

double VantorChordsProcessor::readPlayHead()
{
    double tempo = 0.0;
    bool hostPlaying = false;

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
            {
                tempo = *bpm;
                hostBpm.store (tempo);
            }
            hostPlaying = position->getIsPlaying();
            // Starting the host transport stops our own loop; stopping it does not.
            if (hostPlaying && ! hostWasPlaying)
                engine.stopPending.request (engine.commandsRun);
        }
    }

    hostWasPlaying = hostPlaying;
    return tempo;
}

const Compiled* VantorChordsProcessor::syncSequence()
{
    const auto* sequence = engine.current.load();
    if (sequence == nullptr)
        return nullptr;

    engine.acknowledgedGeneration.store (sequence->generation);
    if (sequence->generation != engine.lastGeneration)
    {
        engine.lastGeneration = sequence->generation;
        engine.position = sequence->length > 0.0 ? std::fmod (engine.position, sequence->length) : 0.0;
        engine.needsResync = true;
    }
    return sequence;
}

void VantorChordsProcessor::publishPlayback()
{
    engine.publishedPlaying.exchange (engine.playing);
    engine.publishedPosition.exchange (engine.position);
}

void VantorChordsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    ++blockCounter;
    keyPlayer.process (midi, keyChords.acquire(), keysMode(), engine);
    const auto tempo = readPlayHead();
    const auto numSamples = buffer.getNumSamples();

    engine.drainCommands (midi, false);
    const auto* sequence = syncSequence();

    if (! engine.playing)
    {
        engine.releaseSource (cb::PreviewEngine::Sequence, midi, 0);
    }
    else if (sequence == nullptr || sequence->length <= 0.0)
    {
        engine.releaseSource (cb::PreviewEngine::Sequence, midi, 0);
        engine.playing = false;
        engine.position = 0.0;
        engine.needsResync = true;
    }
    else if (numSamples > 0)
    {
        const auto samplesPerBeat = engine.sampleRate * 60.0 / (tempo > 0.0 ? tempo : fallbackTempo);
        if (engine.needsResync)
            resync (*sequence, samplesPerBeat, midi);
        render (*sequence, samplesPerBeat, numSamples, midi);
    }

    publishPlayback();
}

void VantorChordsProcessor::resync (const Compiled& sequence, double samplesPerBeat, juce::MidiBuffer& midi)
{
    auto& e = engine;
    e.target.fill (0);
    e.nextEvent = 0;

    // Replay everything before the current position to learn which notes
    // should be sounding there.
    const auto& events = sequence.events;
    while (e.nextEvent < events.size()
           && std::ceil ((events[e.nextEvent].beat - e.position) * samplesPerBeat - offsetTolerance) < 0.0)
    {
        const auto& ev = events[e.nextEvent++];
        auto& t = e.target[(size_t) ev.pitch];
        if (! ev.off)
        {
            if (t != maxCount)
                ++t;
            e.resyncVelocity[(size_t) ev.pitch] = (uint8_t) ev.velocity;
        }
        else if (t != 0)
        {
            --t;
        }
    }
    e.needsResync = false;

    auto& sequenceCounts = e.counts[cb::PreviewEngine::Sequence];
    for (size_t p = 0; p < 128; ++p)
    {
        if (sequenceCounts[p] == e.target[p])
            continue;

        if (e.target[p] != 0)
        {
            if (sequenceCounts[p] == 0)
                e.noteOn (cb::PreviewEngine::Sequence, (int) p, e.resyncVelocity[p], midi);
            sequenceCounts[p] = e.target[p];
        }
        else
        {
            sequenceCounts[p] = 0;
            if (! e.heldByOthers (cb::PreviewEngine::Sequence, p))
                cb::PreviewEngine::addNoteOff (midi, (int) p, 0);
        }
    }
}

void VantorChordsProcessor::render (const Compiled& sequence, double samplesPerBeat, int numSamples, juce::MidiBuffer& midi)
{
    auto& e = engine;
    auto& sequenceCounts = e.counts[cb::PreviewEngine::Sequence];
    const auto& events = sequence.events;
    const auto n = (double) numSamples;
    double base = 0.0;
    double previousEnd = -1.0;

    for (;;)
    {
        for (; e.nextEvent < events.size(); ++e.nextEvent)
        {
            const auto& ev = events[e.nextEvent];
            const auto offset = samplesUntil (ev.beat, e.position, samplesPerBeat) + base;
            if (offset >= n)
                break;

            const auto sample = (int) offset;
            const auto p = (size_t) ev.pitch;
            if (ev.off)
            {
                if (sequenceCounts[p] != 0 && --sequenceCounts[p] == 0 && ! e.heldByOthers (cb::PreviewEngine::Sequence, p))
                    cb::PreviewEngine::addNoteOff (midi, ev.pitch, sample);
            }
            else
            {
                if (e.heldByAny (p))
                    cb::PreviewEngine::addNoteOff (midi, ev.pitch, sample);
                cb::PreviewEngine::addNoteOn (midi, ev.pitch, std::min (ev.velocity, 127), sample);
                if (sequenceCounts[p] != maxCount)
                    ++sequenceCounts[p];
            }
        }

        const auto end = samplesUntil (sequence.length, e.position, samplesPerBeat) + base;
        if (end >= n)
        {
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
        if (end == previousEnd) // a loop that takes no samples
            return;
        previousEnd = end;
        base = end;
    }
}

void VantorChordsProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
{
    ++blockCounter;
    readPlayHead();
    engine.drainCommands (midi, true);
    syncSequence();
    keyPlayer.releaseAll (engine, midi, 0);

    // Everything is released; the position freezes and the next resync
    // brings back the notes due there when the bypass ends.
    engine.releaseEverything (midi, 0);
    engine.needsResync = true;
    publishPlayback();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantorChordsProcessor();
}

#pragma once

#include "engine/Chord.h"
#include "engine/Voicing.h"
#include "plugin/PlaybackHarness.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/pads/PadGridPad.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The real editor on a processor heard through processBlock, and what the pad
// tests do with it: set parameters as a host would, play keys, run frames.
namespace testing_support
{
/** One frame of the editor's 60 Hz clock. */
constexpr float frame = 1.0f / 60.0f;

/** The note-ons at sample 0 of these pitches, as a block writes a chord. */
inline std::vector<Written> noteOns (const std::vector<int>& pitches)
{
    std::vector<Written> out;
    for (auto pitch : pitches)
        out.push_back (on (0, pitch));
    return out;
}

/** The note-offs at sample 0 of these pitches. */
inline std::vector<Written> noteOffs (const std::vector<int>& pitches)
{
    std::vector<Written> out;
    for (auto pitch : pitches)
        out.push_back (off (0, pitch));
    return out;
}

inline cb::StripSlot slot (int rootOffset, cb::Quality quality, const char* roman)
{
    cb::StripSlot s;
    s.chord.rootOffset = rootOffset;
    s.chord.quality = quality;
    s.chord.roman = roman;
    return s;
}

class EditorPadsFixture : public ::testing::Test
{
public:
    VantorChordsProcessor& processor() { return host.processor; }
    PadGrid& grid() { return editor->pads; }
    PadGrid::Pad& pad (int i) { return *grid().pads[i]; }

    /** Sets a parameter as the host or a control would. */
    void set (const char* id, float value)
    {
        auto* parameter = processor().apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** The processor's timer turns parameter changes into a change message,
        which the editor hands on to the pads. */
    void deliverChange()
    {
        processor().timerCallback();
        processor().changeBroadcaster.dispatchPendingMessages();
    }

    std::vector<Written> block() { return host.block (512); }

    /** The notes the engine should sound for this chord: in the key, voiced
        with the global settings. */
    std::vector<int> voiced (const cb::RelChord& chord)
    {
        const auto p = processor().paramValues();
        cb::VoicingParams v;
        v.inversion = p.inversion;
        v.spread = p.spread;
        v.octave = p.octave;
        return cb::voiceChord (cb::absoluteChord (chord, p.root), v);
    }

    juce::Point<float> centreOf (int i) { return pad (i).getLocalBounds().getCentre().toFloat(); }

    /** A MIDI keyboard key goes down or up in the next audio block. */
    void playKey (int note, bool down)
    {
        juce::AudioBuffer<float> buffer (0, 512);
        host.midi.clear();
        host.midi.addEvent (down ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, note), 0);
        processor().processBlock (buffer, host.midi);
    }

    /** A second of the editor's frame clock: every fade comes to rest. */
    void runFrames()
    {
        for (int i = 0; i < 60; ++i)
        {
            now += frame;
            editor->frameCallback (now);
        }
    }

    double now = 100.0;
    Host host;
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (host.processor);
};
} // namespace testing_support

#pragma once

#include "library/Strip.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/theme/LnfProps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** One fixed state of the editor for headless renders. `setup` runs on a
    fresh processor and editor, sized at editorScale, whose frame clock has
    already run for one second; it brings them into the state to be drawn.
    Scenes of a large editor may render at 1x alone. */
struct Scene
{
    const char* name;
    std::function<void (VantorChordsProcessor&, VantorChordsEditor&)> setup;
    float editorScale = 1.0f;
    bool alsoAt2x = true;
};

namespace SceneTools
{
/** Runs the frame clock at 60 frames a second from `from` to `to` seconds. */
inline void runFrames (VantorChordsEditor& editor, double from, double to)
{
    for (auto frame = 0;; ++frame)
    {
        const auto t = from + frame / 60.0;
        if (t > to + 1.0e-9)
            break;
        editor.frameCallback (t);
    }
}

/** The clock continues one more second after the one-second start, so that
    every animation started by a scene settles. */
inline void settle (VantorChordsEditor& editor)
{
    runFrames (editor, 1.0 + 1.0 / 60.0, 2.0);
}

/** Sets a parameter to a plain value as a host or a control would. */
inline void setParameter (VantorChordsProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** Parameters set as the host or the editor's controls would, then the
    processor's rebuild and its change message, which reach the views. */
inline void applyParameters (VantorChordsProcessor& processor,
                             std::initializer_list<std::pair<const char*, float>> plainValues)
{
    for (const auto& [id, value] : plainValues)
        setParameter (processor, id, value);
    processor.timerCallback();
    processor.changeBroadcaster.dispatchPendingMessages();
}

/** Frames from `from` to `to` seconds with the audio callback running
    between them, a frame's worth of samples each, as in a host: the engine
    plays and publishes its position. */
inline void runWithAudio (VantorChordsProcessor& processor, VantorChordsEditor& editor, double from, double to)
{
    constexpr double sampleRate = 48000.0;
    constexpr int samplesPerFrame = 800; // 48 kHz at 60 frames a second
    processor.prepareToPlay (sampleRate, samplesPerFrame);
    juce::AudioBuffer<float> buffer (0, samplesPerFrame);
    juce::MidiBuffer midi;
    for (auto frame = 0;; ++frame)
    {
        const auto t = from + frame / 60.0;
        if (t > to + 1.0e-9)
            break;
        midi.clear();
        processor.processBlock (buffer, midi);
        editor.frameCallback (t);
    }
}

/** A strip slot of a chord written relative to the key. */
inline cb::StripSlot slot (int rootOffset, cb::Quality quality, const char* roman, double bars = 1.0)
{
    cb::StripSlot s;
    s.chord.rootOffset = rootOffset;
    s.chord.quality = quality;
    s.chord.roman = roman;
    s.lengthBars = bars;
    return s;
}

/** Shows a hover as if the mouse rested on the component long enough for
    its highlight to settle. The pointer cannot be placed without a window,
    so the settled values are written where the painting reads them. */
inline void showHovered (juce::Component& c)
{
    c.getProperties().set (LnfProps::hover, 1.0);
    c.repaint();
}
} // namespace SceneTools

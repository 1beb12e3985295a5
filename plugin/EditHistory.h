#pragma once

#include "library/Strip.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <vector>

class VantorChordsProcessor;

/** The undo history of one plug-in instance: every edit a person makes in
    the editor, as steps that undo and redo through the same path as the
    edit itself (the preview is rebuilt, the saved state follows, hosts see
    parameter changes as gestures).

    Strip and seed edits are recorded by the calls below, which the views
    make instead of writing the processor's strip. Parameter changes are
    recorded from the host gestures the editor's controls make: one step
    from a gesture's start value to its end value, so a knob drag is one
    step. Changes outside a gesture (host automation, state loads) are not
    edits and are not recorded. Message thread only, except that parameter
    callbacks from other threads are ignored. */
class EditHistory : private juce::AudioProcessorParameter::Listener
{
public:
    /** The most steps kept; older ones are dropped. */
    static constexpr int maxSteps = 300;

    explicit EditHistory (VantorChordsProcessor& owner);
    ~EditHistory() override;

    /** Replaces the strip by after as one step. An equal strip makes no
        step, but the preview is rebuilt all the same. */
    void editStrip (const cb::Strip& after);

    /** Replaces the seed as one step. */
    void editSeed (uint32_t after);

    /** Replaces the strip and moves a parameter to a normalised value, as
        one step and one host gesture: a library load sets the scale too. */
    void editStripAndParameter (const cb::Strip& after, juce::RangedAudioParameter& parameter, float normalisedValue);

    /** While a continuous gesture runs (a knob turning a card's inversion),
        every edit joins one step. Calls nest. */
    void beginGesture();
    void endGesture();

    /** Ends the outermost gesture as if it never happened: its edits are
        undone and leave no step to redo; the redo steps from before it come
        back. Inside a nested gesture it only ends that one. */
    void cancelGesture();

    bool canUndo() const { return manager.canUndo(); }
    bool canRedo() const { return manager.canRedo(); }
    bool undo();
    bool redo();

    /** Forgets every step: a state loaded by the host is not an edit. */
    void clear();

    /** The number of steps that can be undone now. */
    int undoableSteps() const;

    /** Where a card at index in before sits in after: the same index while it
        holds the same chord slot, else the one place that holds it, else the
        same index when it still exists; -1 when the card is gone. Lets a
        selection follow its card through undo and redo. */
    static int followSlot (const cb::Strip& before, const cb::Strip& after, int index);

    /** What one step changes. */
    struct Content
    {
        cb::Strip strip;
        uint32_t seed = 1;

        bool operator== (const Content& other) const { return strip == other.strip && seed == other.seed; }
        bool operator!= (const Content& other) const { return ! (*this == other); }
    };

    struct ParameterChange
    {
        int index = -1; // in the processor's parameter list
        float from = 0.0f;
        float to = 0.0f;    // normalised
    };

private:
    class Step;

    /** What a step does: sets the strip and seed, or moves a parameter as
        one host gesture without recording it, then rebuilds once. */
    void applyContent (const Content& content);
    void applyParameter (int index, float normalisedValue);
    void applied();

    Content current() const;
    void record (std::unique_ptr<Step> step);

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    VantorChordsProcessor& processor;
    juce::UndoManager manager { maxSteps, maxSteps };
    int gestureDepth = 0;
    bool applying = false; // a step is being applied: its own gestures are not edits
    bool recordingGesture = false; // a host gesture's end is being recorded, inside the parameter's listener lock
    std::vector<int> parameterGestureDepth;
    std::vector<float> parameterGestureStart;

    JUCE_DECLARE_NON_COPYABLE (EditHistory)
};

#pragma once

#include "ui/anim/Anim.h"
#include "ui/widgets/ChordNameFit.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantorChordsProcessor;

/** A drag from the chord strip towards the host: its label image, the MIDI
    file written when the host asks for it, and, for a few seconds, why a
    drag was refused (shown in the strip's notice). */
class StripHostDrag
{
public:
    static constexpr float problemSeconds = 5.0f;

    StripHostDrag (juce::Component& strip, VantorChordsProcessor& processor);

    /** A drag label's text as its image shows it: one chord name or the
        strip's names, fitted to the image, every chord whole. */
    static ChordNameFit::Fit fitLabel (const juce::String& label);

    /** Starts a drag from source with a small label image; JUCE's file
        question is answered through prepare. */
    void start (const juce::var& description, const juce::String& label, juce::Component& source);

    /** The image a drag towards the host shows: the label in a rounded box,
        at the size the strip shows things, for a drag image shown inside shownIn. */
    juce::ScaledImage labelImage (const juce::String& label, const juce::Component* shownIn) const;

    /** Writes the MIDI file a drag description names ("strip" or "slot:N")
        into a drag folder of its own and appends its path to files; false
        when there is nothing to drag. A refused drag folder is told in the
        notice. */
    bool prepare (const juce::var& description, juce::StringArray& files);

    /** The notice's fade of one frame; true when it moved. */
    bool tick (float dt);

    /** Why the last drag was refused, and how much its notice shows. */
    const juce::String& problem() const noexcept { return refusal; }
    const cb::Anim& notice() const noexcept { return noticeAmount; }

private:
    void showProblem (const juce::String& problem);

    juce::Component& strip;
    VantorChordsProcessor& processor;
    cb::Anim noticeAmount;
    juce::String refusal;
    float problemTimer = 0.0f;
};

/*
 * Turns chords played while the button is on into cards at the strip's end. Each animation tick
 * polls the held notes, the capture reports chords that have ended, and add() appends them. The
 * capturing flag stands for an open undo gesture: start() sets it, and end() or the destructor
 * closes the gesture.
 */
#include "ui/strip/CaptureButton.h"

#include "engine/KeyDetection.h"
#include "plugin/VantorChordsProcessor.h"

CaptureButton::CaptureButton (VantorChordsProcessor& owner)
    : AnimatedTextButton ("REC"), processor (owner)
{
    setClickingTogglesState (true);
    setTooltip ("Record chords: each chord you play into the plug-in becomes a card");
}

CaptureButton::~CaptureButton()
{
    if (capturing)
        processor.history.endGesture();
}

void CaptureButton::clicked()
{
    if (getToggleState())
        start();
    else
        stop();
}

void CaptureButton::start()
{
    if (capturing)
        return;
    if ((int) processor.strip.slots.size() >= cb::Strip::maxSlots)
    {
        // The click has already switched the toggle on, so it is put back; a notification here
        // would run clicked() again.
        setToggleState (false, juce::dontSendNotification);
        if (onStripFull)
            onStripFull();
        return;
    }
    capture = {};
    capturing = true;
    // Every card of the take joins one undo step.
    processor.history.beginGesture();
}

void CaptureButton::stop()
{
    if (! capturing)
        return;
    const auto held = processor.heldNotes.snapshot();
    auto full = false;
    // A chord finish() still yields is added before end() closes the gesture, so it joins the
    // take's undo step.
    if (const auto last = capture.finish (held.beats))
        full = add (*last, held.hostPlaying);
    end (full);
}

void CaptureButton::end (bool full)
{
    capturing = false;
    setToggleState (false, juce::dontSendNotification);
    processor.history.endGesture();
    if (full && onStripFull)
        onStripFull();
}

bool CaptureButton::tickAnimations (float dt)
{
    if (capturing)
        poll();
    return AnimatedTextButton::tickAnimations (dt);
}

void CaptureButton::poll()
{
    if (! capturing)
        return;
    const auto held = processor.heldNotes.snapshot();
    const auto played = capture.update (held.list(), held.beats);
    if (! played.has_value())
        return;

    auto full = add (*played, held.hostPlaying);
    // One poll can yield two chords; the second is dropped if the first filled the strip.
    if (const auto also = capture.takePending(); also.has_value() && ! full)
        full = add (*also, held.hostPlaying);
    if (full)
        end (true);
}

bool CaptureButton::add (const cb::ChordCapture::Played& played, bool hostPlaying)
{
    const auto values = processor.paramValues();
    cb::StripSlot slot;
    slot.chord = cb::chordInKey (played.chord, { values.root, static_cast<cb::Scale> (values.scale) });
    // Four beats count as a bar, so 8 beats held give 2.0 before snapping.
    slot.lengthBars = hostPlaying ? cb::snapLengthBars (played.beats / 4.0) : 1.0;

    auto after = processor.strip;
    if (after.add (slot))
        processor.history.editStrip (after);
    return (int) after.slots.size() >= cb::Strip::maxSlots;
}

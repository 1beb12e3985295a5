#pragma once

#include "plugin/ChordCapture.h"
#include "ui/widgets/AnimatedTextButton.h"

#include <functional>

class VantorChordsProcessor;

/** The strip's record toggle. While it is on, every chord played into the
    plug-in becomes a card at the end of the strip when the next chord
    starts or all keys are up. While the host plays, a card lasts as long as
    its chord was held (the nearest of ½, 1 and 2 bars), otherwise 1 bar.
    The whole take is one undo step; a full strip ends it. The notes pass
    through to the host as always. Message thread. */
class CaptureButton : public AnimatedTextButton
{
public:
    explicit CaptureButton (VantorChordsProcessor& owner);
    ~CaptureButton() override;

    bool tickAnimations (float dt) override;

    /** Reads what is held and adds the chords that ended; the frame clock
        calls it through tickAnimations. */
    void poll();

    bool isCapturing() const noexcept { return capturing; }

    /** The strip is full: the take has ended. */
    std::function<void()> onStripFull;

private:
    void clicked() override;
    void start();
    void stop();
    void end (bool full);
    /** Adds the chord's card; returns whether the strip is now full. */
    bool add (const cb::ChordCapture::Played& played, bool hostPlaying);

    VantorChordsProcessor& processor;
    cb::ChordCapture capture;
    bool capturing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaptureButton)
};

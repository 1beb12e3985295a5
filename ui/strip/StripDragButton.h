#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The "DRAG MIDI" button at the strip's right end: dragging it hands
    the whole progression to the host as a MIDI file. A Tab stop: from the
    keyboard, where nothing can be dragged, Return or Space asks where to
    write the file instead (onExportKey). */
class StripDragButton : public juce::Component,
                        public Animated
{
public:
    StripDragButton();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    std::function<void()> onDragStart;
    std::function<void()> onExportKey;
    bool dragStarted = false;
    cb::Anim hover, enabledAmount;
    bool ticked = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripDragButton)
};

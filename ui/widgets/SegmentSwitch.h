#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A switch of three named segments with a sliding underline: a click on
    another segment, or Left and Right while it has the focus, asks for it
    (segmentChosen); the owner then shows it chosen. Screen readers read it
    as a combo box saying the chosen segment's name. Message thread only. */
class SegmentSwitch : public juce::Component,
                      public Animated
{
public:
    static constexpr int segments = 3;

    explicit SegmentSwitch (const std::array<const char*, segments>& labels);

    bool tickAnimations (float dt) override;
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Left and Right ask for the neighbouring segment. */
    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    cb::Anim indicator; // position of the underline, in segments
    std::array<cb::Anim, segments> chosenAmounts;
    std::array<cb::Anim, segments> hoverAmounts;

protected:
    /** The segment shown as chosen. */
    virtual int chosenSegment() const = 0;

    /** Another segment than the chosen one was asked for. */
    virtual void segmentChosen (int segment) = 0;

    /** The chosen segment's name as screen readers say it. */
    virtual juce::String chosenName() const = 0;

    /** Tells screen readers that the chosen segment changed. */
    void notifyChosenChanged();

private:
    int segmentAt (float x) const;
    void ask (int segment);

    std::array<const char*, segments> labels;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentSwitch)
};

#pragma once

#include "ui/editor/EditorSizeLimits.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's resize corner: JUCE's corner drag within the editor's size
    limits and shape, drawn only while the pointer is on it or drags it, so
    that the design shows no grip at rest. */
class EditorSizeCorner : public juce::ResizableCornerComponent
{
public:
    static constexpr int size = 18;

    EditorSizeCorner (juce::Component& editor, EditorSizeLimits& limits);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    EditorSizeLimits& sizeLimits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorSizeCorner)
};

/*
 * Draws the resize grip and brackets each corner drag with a flag in the shared limits, which
 * picks the rule checkBounds applies.
 */
#include "ui/editor/EditorSizeCorner.h"

#include "ui/theme/Theme.h"

EditorSizeCorner::EditorSizeCorner (juce::Component& editor, EditorSizeLimits& limits)
    : juce::ResizableCornerComponent (&editor, &limits), sizeLimits (limits)
{
    setTitle ("Resize");
    setAccessible (false);
    setAlwaysOnTop (true);
}

void EditorSizeCorner::paint (juce::Graphics& g)
{
    if (! isMouseOverOrDragging())
        return;

    // Three short diagonals in the corner, brighter while dragged.
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (isMouseButtonDown() ? Theme::accent : Theme::dim);
    for (int i = 1; i <= 3; ++i)
    {
        const auto d = (float) i * 4.0f;
        // At 18 x 18 pixels, i = 3 runs from (6, 16) to (16, 6).
        g.drawLine (w - d, h - 2.0f, w - 2.0f, h - d, 1.5f);
    }
}

void EditorSizeCorner::mouseDown (const juce::MouseEvent& e)
{
    sizeLimits.draggingCorner = true;
    juce::ResizableCornerComponent::mouseDown (e);
}

void EditorSizeCorner::mouseUp (const juce::MouseEvent& e)
{
    // The flag is cleared last, so a resize made by the base class here still follows the drag
    // rule.
    juce::ResizableCornerComponent::mouseUp (e);
    sizeLimits.draggingCorner = false;
}

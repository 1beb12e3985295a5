/*
 * Keeps one scale for the editor and turns it into a window size, or a window size back into it. A
 * resize from outside enters through editorResized, and a scale set by code goes through setScale;
 * both end in scaleChanged, which writes the project's percent. applyingScale marks resizes caused
 * here, so they are not taken for the user's choice.
 */
#include "ui/editor/EditorScaling.h"

#include <cmath>

EditorScaling::EditorScaling (juce::Component& editorToScale, std::atomic<int>& percentKeptByProject,
                              int width, int height, float lowest, float highest)
    : editor (editorToScale),
      projectPercent (percentKeptByProject),
      designWidth (width),
      designHeight (height),
      minScale (lowest),
      maxScale (highest),
      sizeLimits { width, height, lowest, highest }
{
}

void EditorScaling::followWindowFrame()
{
    windowScale = std::make_unique<StandaloneWindowScale>();
}

void EditorScaling::editorResized()
{
    if (applyingScale)
        return;
    const auto fitted = scaleForSize();
    if (fitted != editorScale)
    {
        editorScale = fitted;
        scaleChanged (true);
    }
}

float EditorScaling::scaleForSize() const
{
    // The smaller ratio wins so the whole design fits: a 1000 x 500 design in 1500 x 600 gives
    // min(1.5, 1.2) = 1.2.
    const auto fit = juce::jmin ((float) editor.getWidth() / (float) designWidth, (float) editor.getHeight() / (float) designHeight);
    return juce::jlimit (minScale, maxScale, fit);
}

void EditorScaling::setScale (float newScale)
{
    // NaN or infinity falls back to 1, as clamping would let NaN through.
    const auto clamped = std::isfinite (newScale) ? juce::jlimit (minScale, maxScale, newScale) : 1.0f;
    {
        const juce::ScopedValueSetter<bool> applying (applyingScale, true);
        editorScale = clamped;
        editor.setSize (juce::roundToInt ((float) designWidth * clamped), juce::roundToInt ((float) designHeight * clamped));
        editor.resized(); // the layout follows even when the rounded size is the same
    }
    scaleChanged (false);
}

void EditorScaling::chooseScale (float newScale)
{
    setScale (newScale);
    // Stores the clamped editorScale, not the scale asked for.
    sizeSettings.setLastPercent (juce::roundToInt (editorScale * 100.0f));
}

void EditorScaling::scaleChanged (bool chosenByUser)
{
    const auto percent = juce::roundToInt (editorScale * 100.0f);
    projectPercent = percent;
    if (chosenByUser)
        sizeSettings.setLastPercent (percent);
}

float EditorScaling::initialScale() const
{
    const auto saved = projectPercent.load();
    return (float) (saved > 0 ? saved : sizeSettings.lastPercent()) / 100.0f;
}

void EditorScaling::followSavedSize()
{
    const auto saved = projectPercent.load();
    // Compared in whole percents: a dragged scale of 1.234 is kept as 123, and must not snap to
    // 1.23 here.
    if (saved == 0)
        projectPercent = juce::roundToInt (editorScale * 100.0f);
    else if (saved != juce::roundToInt (editorScale * 100.0f))
        setScale ((float) saved / 100.0f);
}

void EditorScaling::scaleWindowFrame()
{
    if (windowScale == nullptr)
        return;
    // The frame's change squeezes the editor for a moment: no size from the user.
    const juce::ScopedValueSetter<bool> applying (applyingScale, true);
    windowScale->update (editor, editorScale);
}

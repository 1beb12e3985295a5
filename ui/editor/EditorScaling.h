#pragma once

#include "plugin/EditorSizeSettings.h"
#include "ui/editor/EditorSizeLimits.h"
#include "ui/editor/StandaloneWindowScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

/** The editor window's size as a scale of its design: the limits hosts and
    the corner resize within, the scale the project keeps, the size new
    editors open at, and (in the Standalone app) the window frame that
    follows the scale. The editor lays itself out from scale(). */
class EditorScaling
{
public:
    /** projectPercent is the size the project keeps (0: none saved). */
    EditorScaling (juce::Component& editor, std::atomic<int>& projectPercent,
                   int designWidth, int designHeight, float minScale, float maxScale);

    /** The Standalone app's window frame takes the editor's scale from now on. */
    void followWindowFrame();

    EditorSizeLimits& limits() { return sizeLimits; }

    float scale() const { return editorScale; }

    /** Clamps the scale to the limits and sizes the editor to it. */
    void setScale (float newScale);

    /** The user picked a size: as setScale, and new editors open at it. */
    void chooseScale (float newScale);

    /** The editor was resized (by the corner or the host): the design fills
        its width or height, whichever is shorter for its shape. */
    void editorResized();

    /** The size a project saved (or the last one chosen) for a new editor. */
    float initialScale() const;

    /** A project loaded while the editor is open brings its size; one saved
        without a size keeps the editor's. */
    void followSavedSize();

    /** One frame: the Standalone's window frame takes the editor's scale. */
    void scaleWindowFrame();

private:
    /** The scale the editor's current size shows the design at. */
    float scaleForSize() const;
    /** The project (and, for the user's own choice, new editors) take a new scale. */
    void scaleChanged (bool chosenByUser);

    juce::Component& editor;
    std::atomic<int>& projectPercent;
    const int designWidth;
    const int designHeight;
    const float minScale;
    const float maxScale;
    EditorSizeSettings sizeSettings;
    EditorSizeLimits sizeLimits;
    std::unique_ptr<StandaloneWindowScale> windowScale;
    float editorScale = 1.0f;
    bool applyingScale = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorScaling)
};

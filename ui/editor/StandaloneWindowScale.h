#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Scales the Standalone app's window frame with its editor: the title bar
    (its height, and with it the title and the window's buttons) and the
    Options button that JUCE's Standalone window puts in it. That window
    lays the button out for a 26-pixel bar on every resize; this puts it
    back at its scaled place after each one. In a plug-in host there is no
    such window, and nothing happens. Message thread. */
class StandaloneWindowScale : private juce::ComponentListener
{
public:
    /** JUCE's title bar, and the Options button's place in it, at 100 %. */
    static constexpr int titleBarHeight = 26;
    static constexpr int optionsX = 8, optionsY = 6, optionsWidth = 60, optionsHeight = 18;

    StandaloneWindowScale() = default;
    ~StandaloneWindowScale() override;

    /** Brings the frame of the window that holds `editor` to the scale,
        keeping the size of what the window holds. Returns whether it changed
        the window (the editor is squeezed for a moment meanwhile). */
    bool update (juce::Component& editor, float scale);

    /** The Options button of the window, if it has one. */
    static juce::Button* optionsButtonOf (juce::DocumentWindow& window);

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;
    void follow (juce::DocumentWindow* newWindow);
    void placeOptionsButton();

    juce::DocumentWindow* window = nullptr;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (StandaloneWindowScale)
};

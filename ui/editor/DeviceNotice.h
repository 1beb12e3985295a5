#pragma once

#include "ui/widgets/AnimatedTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The Standalone app's note that it has no working audio device: its
    built-in sound is silent, while playback and the MIDI output run on. It
    shows once, when the app first runs without a device, with a button to
    the audio settings; closing it or a device coming back hides it. */
class DeviceNotice : public juce::Component
{
public:
    static constexpr int preferredWidth = 460;
    static constexpr int preferredHeight = 36;
    static inline const juce::String message { "No audio device: the built-in sound is silent." };

    DeviceNotice();

    /** Called on every frame with whether the app runs without a device. */
    void update (bool withoutDevice);

    /** Hides it for good (its close button, or Escape). */
    void dismiss();

    std::function<void()> onOpenSettings;

    void paint (juce::Graphics& g) override;
    void resized() override;

    AnimatedTextButton settingsButton { "AUDIO SETTINGS" };
    juce::TextButton closeButton { juce::String::fromUTF8 ("\xc3\x97") };

private:
    bool shownOnce = false;
    bool dismissed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceNotice)
};

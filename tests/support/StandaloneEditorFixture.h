#pragma once

#include "support/StandaloneInstance.h"
#include "ui/editor/VantorChordsEditor.h"

#include <gtest/gtest.h>

#include <memory>

// The editor of a Standalone processor in a window like the Standalone app's,
// with the editor's frame clock run by hand.
namespace testing_support
{
/** A window as JUCE's Standalone app makes it: its own title bar, with an
    Options button added to the window that it lays out for the bar's
    height on every resize. Not on the desktop, so it runs headless. */
class AppWindow : public juce::DocumentWindow
{
public:
    AppWindow()
        : juce::DocumentWindow ("Vantor Chords", juce::Colours::black,
                                juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
    {
        juce::Component::addAndMakeVisible (options);
    }

    void resized() override
    {
        juce::DocumentWindow::resized();
        options.setBounds (8, 6, 60, getTitleBarHeight() - 8);
    }

    /** Where the Options button shows in the window. */
    juce::Rectangle<int> optionsArea() const { return options.getBoundsInParent(); }

    juce::TextButton options { "Options" };
};

class StandaloneEditorFixture : public ::testing::Test
{
protected:
    static constexpr double frame = 1.0 / 60.0;

    ~StandaloneEditorFixture() override { window.clearContentComponent(); }

    /** The editor's frame clock for this long. */
    void run (double seconds = 0.1)
    {
        for (auto end = now + seconds; now < end - 1.0e-9;)
        {
            now += frame;
            editor->frameCallback (now);
        }
    }

    AppHome home;
    std::unique_ptr<VantorChordsProcessor> processor = AppHome::make (juce::AudioProcessor::wrapperType_Standalone);
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (*processor);
    AppWindow window;
    double now = 100.0;
};
} // namespace testing_support

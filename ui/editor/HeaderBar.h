#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/widgets/AnimatedComboBox.h"
#include "ui/widgets/AnimatedTextButton.h"
#include "ui/widgets/HistoryButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class VantorChordsProcessor;

/** The bar across the top of the editor: wordmark (a click on it opens the
    editor's size menu), the undo and redo buttons, the keyboard-mode
    selector with the button of the performing settings beside it (keys
    play the style, the bass channel, the scale lock), the key and scale
    selectors bound to their parameters, and the LIBRARY toggle. The key selector spells each key as
    the chord names do in the selected scale. */
class HeaderBar : public juce::Component
{
public:
    /** The product name, underlined from the left while hovered; a click
        on it, or Return or Space while it has the focus, calls onClick. */
    class Wordmark : public juce::Component,
                     public Animated
    {
    public:
        static constexpr const char* text = "VANTOR CHORDS";

        static juce::Font font();

        /** Width of the laid-out wordmark in its font. */
        static float textWidth();

        Wordmark();

        bool tickAnimations (float dt) override;
        void paint (juce::Graphics& g) override;
        void mouseUp (const juce::MouseEvent& e) override;
        bool keyPressed (const juce::KeyPress& key) override; // Return or Space: onClick

        std::function<void()> onClick;
        cb::Anim hover;
    };

    explicit HeaderBar (VantorChordsProcessor& processor);
    ~HeaderBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void (bool)> onLibraryToggled;
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    std::function<void()> onSizeMenu;

private:
    VantorChordsProcessor& processorRef;

public:
    Wordmark wordmark;
    HistoryButton undoButton { HistoryButton::Direction::undo };
    HistoryButton redoButton { HistoryButton::Direction::redo };
    AnimatedComboBox keysBox { "KEYS" };
    AnimatedTextButton performButton { juce::String::fromUTF8 ("\xc2\xb7\xc2\xb7\xc2\xb7") }; // opens performMenu(); lit while any is on
    AnimatedComboBox keyBox { "KEY" };
    AnimatedComboBox scaleBox { "SCALE" };
    AnimatedTextButton libraryButton { "LIBRARY" };

    /** What the button beside KEYS offers: whether keys play their chord or
        the style, the bass channel and the scale lock. Each choice is one
        gesture, as a click on a control is. */
    juce::PopupMenu performMenu();

private:
    /** Writes the key names as the chords of the current scale spell them. */
    void spellKeyNames();

    /** Lights the perform button while any of its settings is not today's default. */
    void showPerformState();

    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> keysAttachment;
    std::unique_ptr<juce::ParameterAttachment> keysPlayAttachment, bassChannelAttachment, scaleLockAttachment;
    std::array<float, 3> performValues {}; // keys play, bass channel, scale lock, as last heard
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> keyAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> scaleAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};

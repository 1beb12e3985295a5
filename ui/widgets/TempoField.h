#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The Standalone app's tempo, "120 BPM": dragged up or down, scrolled, or
    typed after a double-click (Return keeps it, Escape restores it). Up and
    Down step it while it has the keyboard focus. Whole beats per minute
    within a range. */
class TempoField : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    TempoField (double minimum, double maximum);

    /** Shows a tempo without calling back. */
    void setTempo (double bpm);
    double getTempo() const noexcept { return tempo; }

    std::function<void (double)> onChange;

    /** Opens the text box for typing a tempo. */
    void startTyping();
    bool isTyping() const noexcept { return editor != nullptr; }

    /** Takes a typed tempo (clamped to the range); ignores text that is not
        a number. */
    void commitTyped (const juce::String& text);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const double minimum, maximum;

private:
    void change (double bpm);
    void closeEditor();

    double tempo = 120.0;
    double tempoAtPress = 120.0;
    std::unique_ptr<juce::TextEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TempoField)
};

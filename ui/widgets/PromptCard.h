#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's small modal prompts (naming a progression, offering a
    dropped MIDI file): a card in the middle of a dimmed area, with its
    title at the top. A click beside the card cancels, as Escape does. */
class PromptCard : public juce::Component
{
public:
    /** Between the card's edge and what it holds. */
    static constexpr int padding = 18;

    /** A refusal or an error on the card: warm red, readable on the card. */
    static inline const juce::Colour refusalColour { 0xffe0705a };

    PromptCard (int cardWidth, int cardHeight);

    /** Where the card sits, centred, no larger than the prompt. */
    juce::Rectangle<int> cardBounds() const;

    /** Closes without a change. */
    virtual void cancel() = 0;

    void mouseDown (const juce::MouseEvent& e) override;

protected:
    /** Dims the whole prompt and draws the card with its title (in capitals). */
    void paintCard (juce::Graphics& g, const juce::String& title) const;

private:
    int width, height;
};

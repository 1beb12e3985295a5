#pragma once

#include "ui/widgets/AnimatedTextButton.h"

#include "ui/widgets/PromptCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The small card that asks for a progression's name, over the library
    drawer: a title, the name field (prefilled, all of it selected), a line
    for a refusal, and the confirm and cancel buttons. Return confirms,
    Escape cancels. A blank name is refused here; other refusals (a failed
    write) come back from onConfirm and keep the card open with the name as
    typed. Message thread only. */
class SaveProgressionPrompt : public PromptCard
{
public:
    static constexpr int cardWidth = 380;
    static constexpr int cardHeight = 158;

    SaveProgressionPrompt();

    /** Shows the card with the title, the name and the confirm button's text,
        and gives the name field the keyboard focus. */
    void show (const juce::String& titleText, const juce::String& initialName, const juce::String& confirmText);

    /** Hides the card; nothing is called. */
    void dismiss();

    /** Confirms with the name as typed (Return, the confirm button). */
    void confirm();

    /** Closes without a change (Escape, the cancel button). */
    void cancel() override;

    /** Receives the trimmed, non-blank name; returns why it was refused, or
        nothing to close the card. */
    std::function<juce::String (const juce::String& name)> onConfirm;
    std::function<void()> onCancel;

    void paint (juce::Graphics& g) override;
    void resized() override;


    juce::String title;
    juce::String error;
    juce::TextEditor nameField;
    AnimatedTextButton confirmButton { "SAVE" };
    AnimatedTextButton cancelButton { "CANCEL" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveProgressionPrompt)
};

/*
 * Asks for a progression's name on a card and hands the trimmed text to onConfirm. That handler
 * answers with an empty string to accept, which closes the card, or with a refusal that is shown
 * under the field while the card stays open. Return and Escape take the same paths as the two
 * buttons.
 */
#include "ui/library/SaveProgressionPrompt.h"

#include "ui/theme/Theme.h"
#include "ui/widgets/PromptCard.h"

namespace
{
constexpr int fieldHeight = 32;
constexpr int buttonWidth = 86;
constexpr int buttonHeight = 28;

void styleField (juce::TextEditor& field)
{
    field.setFont (Theme::uiFont (13.5f, "Regular", 0.0f));
    field.setJustification (juce::Justification::centredLeft);
    field.setIndents (10, 0);
    field.setColour (juce::TextEditor::backgroundColourId, Theme::surface2);
    field.setColour (juce::TextEditor::outlineColourId, Theme::line);
    field.setColour (juce::TextEditor::focusedOutlineColourId, Theme::accent.withAlpha (0.75f));
    field.setColour (juce::TextEditor::textColourId, Theme::text);
    field.setColour (juce::TextEditor::highlightColourId, Theme::accent.withAlpha ((juce::uint8) 0x47));
    field.setColour (juce::TextEditor::highlightedTextColourId, Theme::text);
    field.setColour (juce::CaretComponent::caretColourId, Theme::accent);
}
} // namespace

SaveProgressionPrompt::SaveProgressionPrompt() : PromptCard (cardWidth, cardHeight)
{
    styleField (nameField);
    nameField.setTitle ("Progression name");
    nameField.onReturnKey = [this] { confirm(); };
    nameField.onEscapeKey = [this] { cancel(); };
    nameField.onTextChange = [this]
    {
        // The message refers to the earlier text, so the first edit removes it.
        if (error.isNotEmpty())
        {
            error.clear();
            repaint();
        }
    };
    confirmButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };

    addAndMakeVisible (nameField);
    addAndMakeVisible (confirmButton);
    addAndMakeVisible (cancelButton);
    setVisible (false);
}

// The name is set without a change notification and selected whole, so typing replaces it. Any
// message from an earlier use is cleared first.
void SaveProgressionPrompt::show (const juce::String& titleText, const juce::String& initialName, const juce::String& confirmText)
{
    title = titleText;
    error.clear();
    confirmButton.setButtonText (confirmText);
    nameField.setText (initialName, false);
    nameField.selectAll();
    setVisible (true);
    toFront (false);
    // A component can take keyboard focus only when it and all its parents are on screen.
    if (isShowing())
        nameField.grabKeyboardFocus();
    repaint();
}

// Only hides the card; neither onConfirm nor onCancel is called.
void SaveProgressionPrompt::dismiss()
{
    setVisible (false);
}

void SaveProgressionPrompt::confirm()
{
    // A confirm that arrives once the card is hidden must not save a second time.
    if (! isVisible())
        return;

    const auto name = nameField.getText().trim();
    if (name.isEmpty())
    {
        error = "A name needs at least one letter or sign.";
        repaint();
        return;
    }

    // With no handler set, the name counts as accepted and the card closes.
    const auto refusal = onConfirm ? onConfirm (name) : juce::String();
    if (refusal.isNotEmpty())
    {
        error = refusal;
        repaint();
        return;
    }
    dismiss();
}

void SaveProgressionPrompt::cancel()
{
    if (! isVisible())
        return;

    // Hidden before the callback runs, so onCancel can move the focus elsewhere.
    dismiss();
    if (onCancel)
        onCancel();
}

void SaveProgressionPrompt::resized()
{
    auto card = cardBounds().reduced (padding);
    card.removeFromTop (24); // the title
    nameField.setBounds (card.removeFromTop (fieldHeight));
    // Buttons are cut from the right: confirm outermost, a gap of 8, then cancel, 180 wide in all.
    auto buttons = card.removeFromBottom (buttonHeight);
    confirmButton.setBounds (buttons.removeFromRight (buttonWidth));
    buttons.removeFromRight (8);
    cancelButton.setBounds (buttons.removeFromRight (buttonWidth));
}

void SaveProgressionPrompt::paint (juce::Graphics& g)
{
    paintCard (g, title);

    if (error.isNotEmpty())
    {
        g.setColour (refusalColour);
        g.setFont (Theme::uiFont (11.5f, "Regular", 0.0f));
        const auto field = nameField.getBounds().toFloat();
        // Starts 4 below the field and holds at most two lines within a height of 30.
        g.drawFittedText (error, juce::Rectangle<float> (field.getX(), field.getBottom() + 4.0f, field.getWidth(), 30.0f).toNearestInt(),
                          juce::Justification::topLeft, 2, 1.0f);
    }
}

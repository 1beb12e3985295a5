/*
 * Keeps a whole-number tempo that can be dragged, scrolled, stepped by keys, typed or set through
 * accessibility. All of these end in change(), which lets setTempo() round, clamp and repaint,
 * then calls onChange only if the stored value moved. Typing lays a temporary TextEditor over the
 * field, and whether that pointer is null is the typing state that painting and layout read.
 */
#include "ui/widgets/TempoField.h"

#include "ui/theme/Theme.h"

namespace
{
constexpr float pixelsPerBeatPerMinute = 3.0f;

// Lets assistive technology read and set the tempo. A new value goes through commitTyped() as
// text, so it is rounded and clamped like typed input and reported through onChange.
class TempoValue : public juce::AccessibilityRangedNumericValueInterface
{
public:
    explicit TempoValue (TempoField& f) : field (f) {}
    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return field.getTempo(); }
    void setValue (double newValue) override { field.commitTyped (juce::String (newValue)); }
    AccessibleValueRange getRange() const override { return { { field.minimum, field.maximum }, 1.0 }; }

private:
    TempoField& field;
};
} // namespace

TempoField::TempoField (double lowest, double highest) : minimum (lowest), maximum (highest)
{
    setTitle ("Tempo");
    setDescription ("Beats per minute where no host gives a tempo: drag up or down, or double-click to type");
    setTooltip ("Tempo: drag up or down, or double-click to type");
    setWantsKeyboardFocus (true);
    // A click or drag leaves the keyboard focus where it was.
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

void TempoField::setTempo (double bpm)
{
    tempo = juce::jlimit (minimum, maximum, (double) juce::roundToInt (bpm));
    repaint();
}

void TempoField::change (double bpm)
{
    const auto before = tempo;
    setTempo (bpm);
    // Compared after rounding and clamping, so drag events within one beat, or pushing against a
    // limit, stay silent.
    if (tempo != before && onChange)
        onChange (tempo);
}

void TempoField::commitTyped (const juce::String& text)
{
    // Cutting at the first space lets "128 BPM" count as 128. A letter or minus sign in what
    // remains rejects the whole entry and the tempo stays.
    const auto trimmed = text.trim().upToFirstOccurrenceOf (" ", false, false);
    if (trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789."))
        change (trimmed.getDoubleValue());
}

void TempoField::startTyping()
{
    if (editor != nullptr)
        return;
    editor = std::make_unique<juce::TextEditor>();
    editor->setTitle ("Tempo");
    editor->setInputRestrictions (5, "0123456789.");
    editor->setJustification (juce::Justification::centred);
    editor->setFont (Theme::uiFont (12.0f, "Semibold", 0.0f));
    editor->setColour (juce::TextEditor::backgroundColourId, Theme::surface);
    editor->setColour (juce::TextEditor::textColourId, Theme::text);
    editor->setColour (juce::TextEditor::outlineColourId, Theme::accent);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, Theme::accent);
    editor->setText (juce::String (juce::roundToInt (tempo)), false);
    // The text is copied first because closeEditor() empties the pointer it is read through.
    editor->onReturnKey = [this] { const auto text = editor->getText(); closeEditor(); commitTyped (text); };
    editor->onEscapeKey = [this] { closeEditor(); };
    // Clicking elsewhere accepts the text, as Return does; only Escape drops it.
    editor->onFocusLost = [this] { const auto text = editor->getText(); closeEditor(); commitTyped (text); };
    addAndMakeVisible (*editor);
    // The field's own size has not changed, so the new editor must be given its bounds by hand.
    resized();
    editor->selectAll();
    editor->grabKeyboardFocus();
}

// release() ends the typing state at once, while the object outlives the running callback. A
// second call finds null and deletes nothing.
void TempoField::closeEditor()
{
    // Called from the editor's own callbacks: delete it once they return.
    if (auto* closing = editor.release())
        juce::MessageManager::callAsync ([closing] { delete closing; });
    repaint();
}

void TempoField::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}

void TempoField::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (Theme::surface2.brighter (isMouseOver (true) ? 0.06f : 0.0f));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (Theme::line);
    g.drawRoundedRectangle (bounds, 6.0f, 1.0f);
    if (editor != nullptr)
        return;

    const auto number = juce::String (juce::roundToInt (tempo));
    const auto numberFont = Theme::uiFont (12.5f, "Semibold", 0.0f);
    const auto unitFont = Theme::uiFont (9.0f, "Semibold", 0.12f);
    const auto numberWidth = numberFont.getStringWidthFloat (number);
    const auto unitWidth = unitFont.getStringWidthFloat ("BPM");
    // Centres number, 4 px gap and unit as one block: with widths 79, 21 and 22, x starts at (79 -
    // 21 - 4 - 22) / 2 = 16.
    auto x = (bounds.getWidth() - numberWidth - 4.0f - unitWidth) / 2.0f;
    g.setColour (Theme::text);
    g.setFont (numberFont);
    g.drawText (number, juce::Rectangle<float> (x, 0.0f, numberWidth + 1.0f, (float) getHeight()), juce::Justification::centredLeft, false);
    x += numberWidth + 4.0f;
    g.setColour (Theme::dim);
    g.setFont (unitFont);
    g.drawText ("BPM", juce::Rectangle<float> (x, 1.0f, unitWidth + 2.0f, (float) getHeight()), juce::Justification::centredLeft, false);
}

void TempoField::mouseDown (const juce::MouseEvent&)
{
    tempoAtPress = tempo;
}

void TempoField::mouseDrag (const juce::MouseEvent& e)
{
    // Measured from the press, not the previous event, so rounding never accumulates. Y grows
    // downwards, hence the minus: 30 px up from 120 gives 120 + 30 / 3 = 130.
    change (tempoAtPress - (double) e.getDistanceFromDragStartY() / pixelsPerBeatPerMinute);
}

void TempoField::mouseDoubleClick (const juce::MouseEvent&)
{
    startTyping();
}

void TempoField::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only the direction counts, so each event moves one beat however large its delta; a purely
    // horizontal scroll changes nothing.
    change (tempo + (wheel.deltaY > 0.0f ? 1.0 : wheel.deltaY < 0.0f ? -1.0 : 0.0));
}

bool TempoField::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey)
        change (tempo + 1.0);
    else if (key == juce::KeyPress::downKey)
        change (tempo - 1.0);
    else if (key == juce::KeyPress::returnKey)
        startTyping();
    else
        return false;
    // Handled keys stop here, even at a limit; for others, the false above lets the parent
    // components try them.
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> TempoField::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::slider, juce::AccessibilityActions(),
        juce::AccessibilityHandler::Interfaces { std::make_unique<TempoValue> (*this) });
}

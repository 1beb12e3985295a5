/*
 * Gives a standard text editor its own background, frame and magnifier. The constructor makes the
 * editor's own background and outlines transparent, paint() lays the field under the text, and
 * paintOverChildren() adds frame and icon on top. Focus and hover fade in tickAnimations(), and
 * both paint steps read the values.
 */
#include "ui/library/LibrarySearchBox.h"

#include "ui/theme/Theme.h"

LibrarySearchBox::LibrarySearchBox()
{
    setFont (Theme::uiFont (13.0f, "Regular", 0.0f));
    setJustification (juce::Justification::centredLeft);
    setIndents (30, 0); // room for the magnifier
    setTextToShowWhenEmpty (juce::String (juce::CharPointer_UTF8 ("Search progressions\xe2\x80\xa6")), Theme::dim);

    // Without these the look and feel would draw its own box and outline beneath the custom ones.
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        setColour (id, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::textColourId, Theme::text);
    setColour (juce::TextEditor::highlightColourId, Theme::accent.withAlpha ((juce::uint8) 0x47));
    setColour (juce::TextEditor::highlightedTextColourId, Theme::text);
    setColour (juce::CaretComponent::caretColourId, Theme::accent);
}

bool LibrarySearchBox::tickAnimations (float dt)
{
    focus.target = hasKeyboardFocus (true) ? 1.0f : 0.0f;
    hover.target = isMouseOver (true) ? 1.0f : 0.0f;
    // Both ticks run before the || below, which would otherwise skip the hover fade while focus is
    // moving.
    const auto focusMoved = focus.tick (dt);
    const auto hoverMoved = hover.tick (dt);
    return focusMoved || hoverMoved;
}

void LibrarySearchBox::paint (juce::Graphics& g)
{
    g.setColour (Theme::surface2.brighter (0.05f * hover.value));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, 6.0f);
    getLookAndFeel().fillTextEditorBackground (g, getWidth(), getHeight(), *this);
}

void LibrarySearchBox::paintOverChildren (juce::Graphics& g)
{
    // The empty-text hint first, then the frame and the magnifier over it.
    juce::TextEditor::paintOverChildren (g);

    g.setColour (Theme::line.interpolatedWith (Theme::dim, 0.4f * hover.value)
                     .interpolatedWith (Theme::accent, 0.75f * focus.value));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, 6.0f, 1.0f);

    const auto cx = 15.5f;
    // Half a pixel above the middle: a height of 32 gives 15. The magnifier ends at x = 22, clear
    // of the text indent of 30.
    const auto cy = ((float) getHeight() - 1.0f) / 2.0f + 0.5f - 1.0f;
    g.setColour (Theme::dim.interpolatedWith (Theme::text, focus.value));
    g.drawEllipse (cx - 4.5f, cy - 4.5f, 9.0f, 9.0f, 1.3f);
    g.drawLine (cx + 3.4f, cy + 3.4f, cx + 6.5f, cy + 6.5f, 1.4f);
}

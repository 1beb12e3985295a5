#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the editor's small modal prompts (naming a progression,
    offering a dropped MIDI file): a card in the middle of a dimmed area,
    with its title at the top. */
namespace PromptCard
{
/** Between the card's edge and what it holds. */
constexpr int padding = 18;

/** A refusal or an error on the card: warm red, readable on the card. */
const juce::Colour refusalColour { 0xffe0705a };

/** The card of this size in the middle of the area, no larger than it. */
juce::Rectangle<int> bounds (juce::Rectangle<int> area, int width, int height);

/** Dims the whole area and draws the card with its title (in capitals). */
void paint (juce::Graphics& g, juce::Rectangle<int> card, const juce::String& title);
} // namespace PromptCard

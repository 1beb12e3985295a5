#include "ui/widgets/LabelledKnob.h"

#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/LnfProps.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/TextFit.h"

namespace
{
constexpr float captionMargin = 6.0f; // kept clear of the parent's edges

// The width a text under the dial may take: the knob's width, narrowed to
// what the parent shows of it, less a margin, and kept symmetric about the
// dial so that the text stays centred under it.
float textRoom (const juce::Component& knob)
{
    auto half = (float) knob.getWidth() / 2.0f;
    if (const auto* parent = knob.getParentComponent())
    {
        const auto centre = (float) knob.getX() + half;
        half = juce::jmin (half, centre - captionMargin, (float) parent->getWidth() - centre - captionMargin);
    }
    return juce::jmax (0.0f, 2.0f * half);
}

// The font, tightened just enough for the text to fit the room: first less
// letter spacing, then, if that is not enough, narrower glyphs.
juce::Font fitted (const juce::Font& font, const juce::String& text, float room)
{
    return TextFit::squeezed (TextFit::tightened (font, text, room, 0.0f), text, room, 0.0f);
}

// Draws the outgoing and incoming texts of a cross-fade in a row. Squared
// alphas keep both faint at the midpoint so they are never legible together.
void drawFade (juce::Graphics& g, const FadeText& text, juce::Rectangle<float> row, const juce::Font& font,
               float room, juce::Colour colour, float opacity, float shift)
{
    const auto m = text.mix.value;
    if (1.0f - m > 0.001f && text.from.isNotEmpty())
    {
        g.setFont (fitted (font, text.from, room));
        g.setColour (colour.withMultipliedAlpha (opacity * (1.0f - m) * (1.0f - m)));
        g.drawText (text.from, row.translated (0.0f, -shift * m), juce::Justification::centred, false);
    }
    if (m > 0.001f && text.to.isNotEmpty())
    {
        g.setFont (fitted (font, text.to, room));
        g.setColour (colour.withMultipliedAlpha (opacity * m * m));
        g.drawText (text.to, row.translated (0.0f, shift * (1.0f - m)), juce::Justification::centred, false);
    }
}
} // namespace

LabelledKnob::LabelledKnob (const juce::String& caption)
{
    label.set (caption, false);
    // Screen readers hear "Gate", and the value as the read-out shows it.
    slider.setTitle (caption.substring (0, 1) + caption.substring (1).toLowerCase());
    slider.valueText = [this] (double value) { return format ? format (value) : juce::String (value, 2); };
    addAndMakeVisible (slider);
    slider.addListener (this);
    setInterceptsMouseClicks (false, true);
}

LabelledKnob::~LabelledKnob()
{
    slider.removeListener (this);
}

void LabelledKnob::updateValueText()
{
    if (! format)
        return;
    const auto animate = ! (slider.isBeingDragged() && slider.getInterval() <= 0.0);
    valueText.set (format (slider.getValue()), animate);
    repaint();
}

void LabelledKnob::sliderValueChanged (juce::Slider*)
{
    updateValueText();
}

bool LabelledKnob::tickAnimations (float dt)
{
    // Catches value changes that arrive without a listener call, such as a
    // parameter attachment's first update.
    if (format && format (slider.getValue()) != valueText.to)
        updateValueText();

    const auto valueMoved = valueText.mix.tick (dt);
    const auto labelMoved = label.mix.tick (dt);
    const auto highlightMoved = highlight.tick (dt);
    return valueMoved || labelMoved || highlightMoved;
}

void LabelledKnob::resized()
{
    // The rotary keeps its size and sits centred at the top, clipped when the
    // knob is shorter than the rotary.
    slider.setBounds ((getWidth() - knobSize) / 2, (juce::jmin (getHeight(), knobSize) - knobSize) / 2, knobSize, knobSize);
}

void LabelledKnob::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto s = (float) knobSize;
    const auto labelH = (float) juce::jmax (0, getHeight() - knobSize);
    const auto captionH = juce::jmin (labelH, 14.0f);
    const auto valueH = juce::jmin (labelH - captionH, 16.0f);

    const auto* stored = slider.getProperties().getVarPointer (LnfProps::enabled);
    const auto e = ChordLookAndFeel::enabledFactor (stored != nullptr ? (double) *stored : 1.0);

    const auto room = textRoom (*this);
    drawFade (g, label, { 0.0f, s, w, captionH }, Theme::uiFont (10.5f, "Semibold", 0.14f), room,
              Theme::dim.interpolatedWith (Theme::accent, highlight.value), e, 3.0f);
    drawFade (g, valueText, { 0.0f, s + captionH, w, valueH }, Theme::uiFont (11.0f, "Regular", 0.0f), room,
              Theme::text, 0.75f * e, 2.0f);
}

void LabelledKnob::attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                           std::function<juce::String (double)> readOut)
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, slider);
    if (readOut)
        format = std::move (readOut);
}

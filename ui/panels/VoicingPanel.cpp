/*
 * Runs four knobs, a reset button and a voice-leading toggle, where the inversion knob has two
 * jobs. With no slot selected (selectedSlot is -1) it is attached to the global "inversion"
 * parameter; with one selected it is detached, and its turns go through writeSlotInversion into
 * the history as that slot's override. setSelectedSlot switches between the two, and
 * updateOverrideUi then brings caption, value and reset button in line with the strip. A drag
 * opens one history gesture, which has to be closed even if the selection or the panel goes away
 * first.
 */
#include "ui/panels/VoicingPanel.h"

#include "engine/Voicing.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/Theme.h"

#include <cmath>

namespace
{
constexpr int knobSize = 76;
constexpr int knobTop = 42;
constexpr int knobHeight = 108;
constexpr int voicingKnobWidth = 150; // wide enough for "VOICING · CHORD 16"
constexpr int resetSize = 18;
constexpr int toggleWidth = 120; // "VOICE LEADING" with the padding of the other toggles

const juce::String voicingCaption { "VOICING" };
const juce::String slotCaptionPrefix { juce::CharPointer_UTF8 ("VOICING \xc2\xb7 CHORD ") };

// Nearest integer, halves away from zero.
int nearest (double v)
{
    return (int) std::lround (v);
}

juce::String inversionText (double v)
{
    static const char* const names[] { "Root", "1st inv", "2nd inv", "3rd inv" };
    // Rounded first, then clamped, so the index stays inside the table: 1.6 reads "2nd inv" and
    // 3.4 "3rd inv".
    return names[juce::jlimit (0, 3, nearest (v))];
}

juce::String spreadText (double v)
{
    const auto clamped = v > 0.0 ? juce::jmin (1.0f, (float) v) : 0.0f; // NaN reads as 0 too
    // Five levels, 0 to 4, spread evenly over 0..1: 0.6 gives 2.4 and so level 2.
    return cb::spreadLevelName ((int) juce::jlimit (0L, 4L, std::lroundf (clamped * 4.0f)));
}

juce::String octaveText (double v)
{
    const auto n = nearest (v);
    // The sign is chosen after rounding, so 0.4 reads "0" and not "+0".
    if (n > 0)
        return "+" + juce::String (n);
    if (n < 0)
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + juce::String (-n); // a true minus sign
    return "0";
}

juce::String complexityText (double v)
{
    static const char* const names[] { "Triads", "7ths", "9ths", "11ths+" };
    return names[juce::jlimit (0, 3, nearest (v))];
}

juce::Colour withAlpha (juce::Colour c, float alpha)
{
    return c.withMultipliedAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}
} // namespace

//==============================================================================
VoicingPanel::VoicingPanel (VantorChordsProcessor& owner) : processor (owner)
{
    attachVoicing();
    spreadKnob.attach (processor.apvts, "spread", spreadText);
    octaveKnob.attach (processor.apvts, "octave", octaveText);
    complexityKnob.attach (processor.apvts, "complexity", complexityText);
    // attachVoicing binds the slider directly, without the knob's own attach, so the formatter is
    // set here.
    voicingKnob.format = inversionText;

    for (auto* knob : { &voicingKnob, &spreadKnob, &octaveKnob, &complexityKnob })
    {
        knob->knobSize = knobSize;
        addAndMakeVisible (*knob);
    }

    voiceLeadingButton.setClickingTogglesState (true);
    voiceLeadingButton.setTitle ("Voice leading");
    voiceLeadingButton.setTooltip ("Voice leading: each chord without its own inversion takes the one that moves the voices least");
    voiceLeadingAttachment = std::make_unique<ButtonAttachment> (processor.apvts, "voiceLeading", voiceLeadingButton);
    // The toggle opens in its state instead of fading to it.
    voiceLeadingButton.onAnim.value = voiceLeadingButton.onAnim.target = voiceLeadingButton.getToggleState() ? 1.0f : 0.0f;
    addAndMakeVisible (voiceLeadingButton);

    addAndMakeVisible (resetButton);
    resetButton.onClick = [this] { resetSlotInversion(); };

    // Hidden until a selected slot has an override of its own.
    resetButton.shown.target = 0.0f;
    resetButton.setInterceptsMouseClicks (false, false);
}

int VoicingPanel::slotCount() const
{
    return (int) processor.strip.slots.size();
}

void VoicingPanel::attachVoicing()
{
    // The slot's handlers go first: the new attachment sets the knob to the parameter's value,
    // which would otherwise call onValueChange.
    voicingKnob.slider.onValueChange = nullptr;
    voicingKnob.slider.onDoubleClick = nullptr;
    voicingKnob.slider.onDragStart = nullptr;
    voicingKnob.slider.onDragEnd = nullptr;
    // With onDragEnd gone, a drag still under way could no longer close its gesture.
    endInversionGesture();

    // The old attachment goes only once the new one holds the knob.
    auto attachment = std::make_unique<SliderAttachment> (processor.apvts, "inversion", voicingKnob.slider);
    inversionAttachment = std::move (attachment);
}

void VoicingPanel::setSelectedSlot (int index)
{
    // An index outside the strip means no selection: with 4 slots, 0 to 3 are kept and 4 becomes
    // -1.
    const auto slot = index >= 0 && index < slotCount() ? index : -1;
    if (slot == selectedSlot)
    {
        // The handlers already fit this slot, but its override may have changed since, so the
        // display is refreshed.
        updateOverrideUi();
        return;
    }

    // The handlers below read this member when they run, not a captured index, so they follow a
    // move from one slot to another.
    selectedSlot = slot;
    if (slot < 0)
    {
        attachVoicing();
    }
    else
    {
        // The knob stops following and writing the parameter; turning it
        // now writes the slot's own inversion.
        inversionAttachment.reset();
        voicingKnob.slider.onValueChange = [this] { writeSlotInversion(); };
        // A turn of the knob is one undo step, however many values it passes.
        voicingKnob.slider.onDragStart = [this]
        {
            // Closes a gesture still open, so that each beginGesture is paired with one
            // endGesture.
            endInversionGesture();
            processor.history.beginGesture();
            inversionGestureOpen = true;
        };
        voicingKnob.slider.onDragEnd = [this] { endInversionGesture(); };

        // Back to the default means back to the global inversion, not an
        // override of Root; so alt-click no longer jumps to Root either.
        voicingKnob.slider.setDoubleClickReturnValue (false, 0.0);
        voicingKnob.slider.onDoubleClick = [this] { resetSlotInversion(); };
    }
    updateOverrideUi();
}

// The history belongs to the processor and outlives the panel, so a drag cut short must not leave
// its gesture open there.
VoicingPanel::~VoicingPanel()
{
    endInversionGesture();
}

// May be called with no gesture open: the flag lets the drag's end, attachVoicing and the
// destructor all call it, yet ends each gesture once.
void VoicingPanel::endInversionGesture()
{
    if (! inversionGestureOpen)
        return;
    inversionGestureOpen = false;
    processor.history.endGesture();
}

void VoicingPanel::writeSlotInversion()
{
    if (selectedSlot < 0)
        return;

    // The strip may have become shorter since the slot was selected; then nothing is written, but
    // the display is still refreshed.
    if (selectedSlot < slotCount())
    {
        // The change is made on a copy, and the history gets the whole new strip.
        auto after = processor.strip;
        after.slots[(size_t) selectedSlot].inversionOverride = juce::jlimit (0, 3, nearest (voicingKnob.slider.getValue()));
        processor.history.editStrip (after);
    }

    updateOverrideUi();
    if (onChanged)
        onChanged();
}

void VoicingPanel::resetSlotInversion()
{
    if (selectedSlot < 0)
        return;

    if (selectedSlot < slotCount())
    {
        auto after = processor.strip;
        // Emptied rather than set to 0, which would be an override of Root.
        after.slots[(size_t) selectedSlot].inversionOverride.reset();
        processor.history.editStrip (after);
    }

    // The slot no longer exists, such as index 3 in a strip of 3, so the selection is dropped and
    // the knob returns to the global parameter.
    if (selectedSlot >= slotCount())
    {
        selectedSlot = -1;
        attachVoicing();
    }
    updateOverrideUi();

    if (onChanged)
        onChanged();
}

void VoicingPanel::updateOverrideUi()
{
    voicingKnob.slider.setTitle (selectedSlot < 0 ? juce::String ("Voicing")
                                                  : "Voicing of chord " + juce::String (selectedSlot + 1));
    if (selectedSlot < 0)
    {
        // The knob's value is left alone here, since the attachment keeps it equal to the
        // parameter.
        voicingKnob.label.set (voicingCaption, true);
        voicingKnob.highlight.target = 0.0f;
        resetButton.shown.target = 0.0f;
        resetButton.setInterceptsMouseClicks (false, false);
        return;
    }

    const auto* slot = selectedSlot < slotCount() ? &processor.strip.slots[(size_t) selectedSlot] : nullptr;
    const auto hasOverride = slot != nullptr && slot->inversionOverride.has_value();
    const auto globalInversion = juce::jlimit (0, 3, nearest (processor.apvts.getRawParameterValue ("inversion")->load()));
    // With a global inversion of 0, a slot with override 2 shows 2, and one without an override
    // shows 0.
    const auto shownValue = hasOverride ? (int) *slot->inversionOverride : globalInversion;

    // Without notification, so that merely selecting a slot writes no override.
    if (nearest (voicingKnob.slider.getValue()) != shownValue)
        voicingKnob.slider.setValue (shownValue, juce::dontSendNotification);

    voicingKnob.label.set (slotCaptionPrefix + juce::String (selectedSlot + 1), true);
    voicingKnob.highlight.target = 1.0f;
    resetButton.shown.target = hasOverride ? 1.0f : 0.0f;
    // Clicks are switched at once, while the fade takes several frames, so a button fading out no
    // longer takes them.
    resetButton.setInterceptsMouseClicks (hasOverride, false);
}

void VoicingPanel::paint (juce::Graphics& g)
{
    Theme::drawPanel (g, getLocalBounds().toFloat(), "SHAPE");
}

void VoicingPanel::resized()
{
    // Leaves 16 pixels at each side: a width of 672 gives 640 inside and columns of 160, starting
    // at 16, 176, 336 and 496.
    const auto innerWidth = juce::jmax (0, getWidth() - 32);
    const auto column = innerWidth / 4;

    for (auto* knob : { &voicingKnob, &spreadKnob, &octaveKnob, &complexityKnob })
    {
        knob->knobSize = knobSize;
        // Called directly because setBounds calls resized() only when the size changes, and
        // knobSize may have changed without it.
        knob->resized();
    }

    // The inversion knob is wider than its column, centred on it, so that
    // the chord caption fits; only its transparent caption area overhangs.
    voicingKnob.setBounds (innerWidth / 8 - 59, knobTop, voicingKnobWidth, knobHeight);
    spreadKnob.setBounds (column + 16, knobTop, column, knobHeight);
    octaveKnob.setBounds (2 * column + 16, knobTop, column, knobHeight);
    complexityKnob.setBounds (3 * column + 16, knobTop, column, knobHeight);
    // The 48 is the 16 pixel margin plus 32, so the button starts 32 pixels right of the first
    // column's centre.
    resetButton.setBounds (innerWidth / 8 + 48, knobTop - 2, resetSize, resetSize);
    // In the header, right-aligned like the style panel's TOP LINE.
    voiceLeadingButton.setBounds (getWidth() - 16 - toggleWidth, 10, toggleWidth, 26);
}

//==============================================================================
bool VoicingPanel::ResetButton::tickAnimations (float dt)
{
    // The first tick jumps to the target, so a button that starts hidden does not fade out on
    // opening.
    if (! initialised)
        shown.value = shown.target;
    initialised = true;

    hover.target = isMouseOver (false) ? 1.0f : 0.0f;
    // Both are ticked before the results are combined; inside the || a moving fade would keep the
    // hover from advancing.
    const auto shownMoved = shown.tick (dt);
    const auto hoverMoved = hover.tick (dt);
    return shownMoved || hoverMoved;
}

void VoicingPanel::ResetButton::mouseUp (const juce::MouseEvent& e)
{
    // A release outside the button cancels the click.
    const auto inside = e.x >= 0 && e.x < getWidth() && e.y >= 0 && e.y < getHeight();
    // A button less than half faded in ignores the click.
    if (shown.value > 0.5f && inside && onClick)
        onClick();
}

void VoicingPanel::ResetButton::paint (juce::Graphics& g)
{
    const auto a = shown.value;
    if (a <= 0.001f)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (withAlpha (Theme::surface2, a));
    g.fillEllipse (1.0f, 1.0f, w - 2.0f, h - 2.0f);

    g.setColour (withAlpha (Theme::line.interpolatedWith (Theme::accent, 0.6f * hover.value), a));
    // A 1 pixel line inset by 1.5 has its outer edge at 1, flush with the disc.
    g.drawEllipse (1.5f, 1.5f, juce::jmax (0.0f, w - 3.0f), juce::jmax (0.0f, h - 3.0f), 1.0f);

    // Half the cross's width: 0.18 * 16 = 2.88 for a button 18 wide, so its arms run from 6.12 to
    // 11.88.
    const auto s = 0.18f * (w - 2.0f);
    const auto cx = w / 2.0f;
    const auto cy = h / 2.0f;
    juce::Path cross;
    cross.startNewSubPath (cx - s, cy - s);
    cross.lineTo (cx + s, cy + s);
    cross.startNewSubPath (cx + s, cy - s);
    cross.lineTo (cx - s, cy + s);
    g.setColour (withAlpha (Theme::dim.interpolatedWith (Theme::text, hover.value), a));
    g.strokePath (cross, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

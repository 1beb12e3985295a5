/*
 * Turns a press into at most one onDragStart call, and an unmodified Return or Space into
 * onExportKey, both only while enabled. tickAnimations translates the enabled and mouse state into
 * two amounts, hover and enabledAmount. paint reads just those amounts and the size, so a new
 * state shows in the drawing only as the ticks move them.
 */
#include "ui/strip/StripDragButton.h"

#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"

namespace
{
constexpr int dragThreshold = 4; // pixels before a press becomes a drag
}

StripDragButton::StripDragButton()
{
    setTitle ("Drag MIDI");
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    // Called by hand because a component starts out enabled, so no change would come to set the
    // first cursor.
    enablementChanged();
}

bool StripDragButton::keyPressed (const juce::KeyPress& key)
{
    const auto press = key == juce::KeyPress (juce::KeyPress::returnKey) || key == juce::KeyPress (juce::KeyPress::spaceKey);
    if (! press || ! isEnabled() || ! onExportKey)
        return false;
    onExportKey();
    return true;
}

void StripDragButton::mouseDown (const juce::MouseEvent&)
{
    dragStarted = false;
}

void StripDragButton::mouseDrag (const juce::MouseEvent& e)
{
    // A move of 3 pixels is still a press; one of 4 starts the drag.
    if (! isEnabled() || dragStarted || juce::roundToInt (e.getDistanceFromDragStart()) < dragThreshold)
        return;
    dragStarted = true; // once per press
    if (onDragStart)
        onDragStart();
}

void StripDragButton::enablementChanged()
{
    setMouseCursor (isEnabled() ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

bool StripDragButton::tickAnimations (float dt)
{
    const auto enabled = isEnabled();
    // The button test keeps the highlight while a drag has carried the pointer off the component.
    hover.target = enabled && (isMouseOver (false) || isMouseButtonDown (false)) ? 1.0f : 0.0f;
    enabledAmount.target = enabled ? 1.0f : 0.0f;
    // The first tick takes the enabled amount over at once, so the starting state is not shown as
    // a fade.
    if (! ticked)
        enabledAmount.value = enabledAmount.target;
    ticked = true;

    auto changed = hover.tick (dt);
    // Joined with |= so that both amounts advance each frame; a || would hold the second back
    // while the first moves.
    changed |= enabledAmount.tick (dt);
    return changed;
}

void StripDragButton::paint (juce::Graphics& g)
{
    // As a product, the highlight goes out with the fade to disabled even if hover has not settled
    // yet.
    const auto hot = hover.value * enabledAmount.value;
    // Opacity runs from 0.35 when disabled to 1 when enabled; halfway, 0.65 * 0.5 + 0.35 gives
    // 0.675.
    const auto e = 0.65f * enabledAmount.value + 0.35f;
    const auto frameH = juce::jmax ((float) getHeight() - 12.0f, 0.0f);
    const juce::Rectangle<float> frame (6.0f, 6.0f, juce::jmax ((float) getWidth() - 12.0f, 0.0f), frameH);

    juce::Path outline;
    outline.addRoundedRectangle (frame, 6.0f);
    ChordLookAndFeel::drawGlow (g, outline, Theme::accent, hot, 1.0f);

    g.setColour (Theme::surface2.interpolatedWith (Theme::accent, 0.08f * hot).withMultipliedAlpha (e));
    g.fillPath (outline);
    g.setColour (Theme::line.interpolatedWith (Theme::accent, hot).withMultipliedAlpha (e));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    const auto ink = Theme::dim.interpolatedWith (Theme::text, 0.8f * enabledAmount.value)
                         .interpolatedWith (Theme::accent, hot)
                         .withMultipliedAlpha (e);
    g.setColour (ink);

    // The grip: two columns of three dots.
    const auto cy = 6.0f + frameH / 2.0f;
    constexpr float dot = 2.2f;
    for (const auto dx : { 20.0f, 24.0f })
        for (const auto dy : { -4.0f, 0.0f, 4.0f })
            g.fillEllipse (dx - dot / 2.0f, cy + dy - dot / 2.0f, dot, dot);

    g.setFont (Theme::uiFont (10.5f, "Semibold", 0.14f));
    g.drawText ("DRAG MIDI", juce::Rectangle<float> (28.0f, 6.0f, juce::jmax ((float) getWidth() - 34.0f, 0.0f), frameH),
                juce::Justification::centred, false);
}

/*
 * Runs a round button whose look follows four animated amounts. tickAnimations sets their targets
 * from playing, the mouse and the enabled state and moves them on; paint only reads the values. A
 * click or Return calls onClick and leaves playing alone, so the icon changes only after the owner
 * has written the new state.
 */
#include "ui/strip/StripPlayButton.h"

#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"

StripPlayButton::StripPlayButton()
{
    setTitle ("Play");
    setWantsKeyboardFocus (true);
    // Tab can reach the button, but a click does not move the keyboard focus to it.
    setMouseClickGrabsKeyboardFocus (false);
}

bool StripPlayButton::keyPressed (const juce::KeyPress& key)
{
    // The comparison includes modifiers, so Shift+Return is not taken; an unused key is returned
    // as such for others to handle.
    if (key != juce::KeyPress (juce::KeyPress::returnKey) || ! isEnabled() || ! onClick)
        return false;
    onClick();
    return true;
}

void StripPlayButton::mouseUp (const juce::MouseEvent& e)
{
    // Acting on release lets a press be cancelled by dragging off the component.
    if (isEnabled() && getLocalBounds().contains (e.position.roundToInt()) && onClick)
        onClick();
}

bool StripPlayButton::tickAnimations (float dt)
{
    const auto enabled = isEnabled();
    playAmount.target = playing ? 1.0f : 0.0f;
    hover.target = enabled && isMouseOver (false) ? 1.0f : 0.0f;
    press.target = enabled && isMouseButtonDown (false) ? 1.0f : 0.0f;
    enabledAmount.target = enabled ? 1.0f : 0.0f;
    // The first tick jumps to the enabled state, so a new button does not fade in from a wrong
    // one.
    if (! ticked)
        enabledAmount.value = enabledAmount.target;
    ticked = true;

    auto changed = false;
    // The |= runs every tick; a short-circuiting || would stall the later amounts once one had
    // moved.
    for (auto* a : { &playAmount, &hover, &press, &enabledAmount })
        changed |= a->tick (dt);
    return changed;
}

juce::Rectangle<float> StripPlayButton::focusRingArea() const
{
    return getLocalBounds().toFloat().withSizeKeepingCentre (diameter, diameter);
}

void StripPlayButton::paint (juce::Graphics& g)
{
    // A disabled button stays at 35 % opacity.
    const auto e = 0.65f * enabledAmount.value + 0.35f;
    const auto circle = focusRingArea();
    const auto corner = circle.getTopLeft();

    juce::Path ring;
    ring.addEllipse (corner.x + 0.5f, corner.y + 0.5f, 39.0f, 39.0f);
    ChordLookAndFeel::drawGlow (g, ring, Theme::accent, 0.8f * playAmount.value * e, 1.0f);

    g.setColour (Theme::surface2.brighter (0.08f * hover.value).darker (0.15f * press.value).withMultipliedAlpha (e));
    g.fillEllipse (circle);

    // The accent is mixed in last, so a playing button's ring hides the hover tint.
    g.setColour (Theme::line.interpolatedWith (Theme::dim, 0.4f * hover.value)
                     .interpolatedWith (Theme::accent, playAmount.value)
                     .withMultipliedAlpha (e));
    g.strokePath (ring, juce::PathStrokeType (1.0f));

    // The play triangle cross-fades into a stop square while the strip plays.
    const auto icon = Theme::text.interpolatedWith (Theme::accent, playAmount.value);
    const auto centre = circle.getCentre();
    // Both shapes are drawn midway through the fade, and the one that has practically vanished is
    // skipped.
    if (playAmount.value < 0.999f)
    {
        juce::Path triangle;
        triangle.addTriangle (centre.x - 4.0f, centre.y - 6.5f, centre.x - 4.0f, centre.y + 6.5f, centre.x + 7.0f, centre.y);
        g.setColour (icon.withMultipliedAlpha ((1.0f - playAmount.value) * e));
        g.fillPath (triangle);
    }
    if (playAmount.value > 0.001f)
    {
        g.setColour (icon.withMultipliedAlpha (playAmount.value * e));
        g.fillRoundedRectangle (centre.x - 5.5f, centre.y - 5.5f, 11.0f, 11.0f, 1.5f);
    }
}

/*
 * A button and a volume slider in one component, holding its own on/off state and volume. User
 * input goes through toggle() and changeVolume(), which update the state, repaint and then call
 * the owner's callback; setState() changes the same fields silently, so an owner can mirror its
 * state here without an echo. A press becomes either a switch or a volume drag, settled by how far
 * the mouse moves vertically before release.
 */
#include "ui/widgets/SoundControl.h"

#include "ui/theme/Theme.h"
#include "ui/widgets/ReadOnlyTextValue.h"

namespace
{
// Dragging this many pixels covers the whole range from 0 to 1.
constexpr float pixelsPerFullVolume = 120.0f;
constexpr int dragThreshold = 3; // pixels before a press becomes a volume drag
constexpr float keyStep = 0.05f;
} // namespace

SoundControl::SoundControl()
{
    setTitle ("Sound");
    setDescription ("The built-in sound: click to switch it on or off, drag up or down for its volume");
    setTooltip ("Built-in sound: click to switch, drag up or down for the volume");
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setRepaintsOnMouseActivity (true);
}

void SoundControl::setState (bool shouldBeOn, float newVolume)
{
    on = shouldBeOn;
    volume = juce::jlimit (0.0f, 1.0f, newVolume);
    repaint();
}

juce::String SoundControl::valueText() const
{
    return juce::String (on ? "On" : "Off") + ", volume " + juce::String (juce::roundToInt (volume * 100.0f)) + " %";
}

void SoundControl::toggle()
{
    // Stored before the callback, so an owner that asks isOn() from within onSwitch sees the new
    // state.
    on = ! on;
    repaint();
    if (onSwitch)
        onSwitch (on);
}

void SoundControl::changeVolume (float newVolume)
{
    // Clamped before comparing, so pushing on at either limit does not call onVolume again. The
    // on/off state is left alone: the volume can be set while the sound is off.
    newVolume = juce::jlimit (0.0f, 1.0f, newVolume);
    if (newVolume == volume)
        return;
    volume = newVolume;
    repaint();
    if (onVolume)
        onVolume (volume);
}

bool SoundControl::tickAnimations (float dt)
{
    onAnim.target = on ? 1.0f : 0.0f;
    hoverAnim.target = isMouseOver (true) ? 1.0f : 0.0f;
    // The first tick takes over the current state without a fade; later switches ease.
    if (! initialised)
        onAnim.value = onAnim.target;
    initialised = true;
    // Both are ticked before the || so that a running switch fade does not hold up the hover fade.
    const auto switched = onAnim.tick (dt);
    const auto hovered = hoverAnim.tick (dt);
    const auto moved = switched || hovered;
    if (moved)
        repaint();
    return moved;
}

void SoundControl::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    const auto lit = onAnim.value;
    g.setColour (Theme::surface2.brighter (0.06f * hoverAnim.value));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (Theme::line.interpolatedWith (Theme::accent, 0.55f * lit));
    g.drawRoundedRectangle (bounds, 6.0f, 1.0f);

    g.setColour (Theme::dim.interpolatedWith (Theme::text, juce::jmax (lit, hoverAnim.value)));
    g.setFont (Theme::uiFont (10.5f, "Semibold", 0.14f));
    g.drawText ("SOUND", getLocalBounds().withTrimmedBottom (3), juce::Justification::centred, false);

    // The volume, along the bottom edge inside the outline.
    const auto track = bounds.reduced (7.0f, 0.0f).withTop (bounds.getBottom() - 5.0f).withHeight (2.0f);
    g.setColour (Theme::line);
    g.fillRoundedRectangle (track, 1.0f);
    // The bar keeps its length when the sound is off and merely fades from accent to dim.
    g.setColour (Theme::dim.interpolatedWith (Theme::accent, lit));
    g.fillRoundedRectangle (track.withWidth (track.getWidth() * volume), 1.0f);
}

void SoundControl::mouseDown (const juce::MouseEvent&)
{
    // The drag measures from this volume, not from the current one, so successive drag events do
    // not add up.
    volumeAtPress = volume;
    dragging = false;
}

void SoundControl::mouseDrag (const juce::MouseEvent& e)
{
    // Tested until the drag has begun; after that, small distances count too, and moving back to
    // the start restores the volume at the press.
    if (! dragging && std::abs (e.getDistanceFromDragStartY()) < dragThreshold)
        return;
    dragging = true;
    // Upward distances are negative, hence the minus: from 0.3, a drag 60 pixels up gives 0.3 + 60
    // / 120 = 0.8.
    changeVolume (volumeAtPress - (float) e.getDistanceFromDragStartY() / pixelsPerFullVolume);
}

void SoundControl::mouseUp (const juce::MouseEvent& e)
{
    // Releasing outside the control abandons the click, and a release that ends a drag does not
    // switch.
    if (! dragging && getLocalBounds().contains (e.getPosition()))
        toggle();
    dragging = false;
}

void SoundControl::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A wheel delta of 0.2 moves the volume by 0.1.
    changeVolume (volume + wheel.deltaY * 0.5f);
}

bool SoundControl::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::spaceKey || key == juce::KeyPress::returnKey)
        toggle();
    else if (key == juce::KeyPress::upKey)
        changeVolume (volume + keyStep);
    else if (key == juce::KeyPress::downKey)
        changeVolume (volume - keyStep);
    else
        return false;
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> SoundControl::createAccessibilityHandler()
{
    // The press action runs the same toggle() as a click, so onSwitch is called for screen reader
    // users too; the value text is built when it is read.
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::toggleButton,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this] { toggle(); }),
        juce::AccessibilityHandler::Interfaces { std::make_unique<ReadOnlyTextValue> ([this] { return valueText(); }) });
}

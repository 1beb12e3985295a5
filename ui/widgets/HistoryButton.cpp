/*
 * Draws a button with a curved arrow for undo or redo and keeps its enabled state in step with a
 * callback. tickAnimations polls isAvailable, switches the button to match and eases two values,
 * hover and enablement, which paintButton turns into colours. The direction, fixed at
 * construction, picks the texts and whether the arrow is mirrored.
 */
#include "ui/widgets/HistoryButton.h"

#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"

HistoryButton::HistoryButton (Direction arrowDirection)
    : juce::Button (arrowDirection == Direction::undo ? "Undo" : "Redo"),
      direction (arrowDirection)
{
    const auto undo = direction == Direction::undo;
    setTitle (undo ? "Undo" : "Redo");
    setDescription (undo ? "Undoes the last edit (Ctrl+Z)" : "Redoes the last undone edit (Ctrl+Shift+Z or Ctrl+Y)");
    setMouseClickGrabsKeyboardFocus (false);
    // Stays disabled until a tick finds isAvailable set and returning true.
    setEnabled (false);
}

bool HistoryButton::tickAnimations (float dt)
{
    if (isAvailable)
    {
        const auto available = isAvailable();
        if (available != isEnabled())
            setEnabled (available);
    }

    // Read after the poll, so a change of availability reaches both targets in the same frame.
    const auto enabled = isEnabled();
    hoverAnim.target = enabled && isMouseOver (true) ? 1.0f : 0.0f;
    enabledAnim.target = enabled ? 1.0f : 0.0f;
    if (! initialised)
        enabledAnim.value = enabledAnim.target;
    initialised = true;

    const auto hoverMoved = hoverAnim.tick (dt);
    const auto enabledMoved = enabledAnim.tick (dt);
    return hoverMoved || enabledMoved;
}

bool HistoryButton::keyPressed (const juce::KeyPress& key)
{
    // Comparing with a bare key code matches only without modifiers, so Ctrl+Space goes on to the
    // base class, as does Return, which juce::Button handles itself.
    if (key == juce::KeyPress::spaceKey && isEnabled())
    {
        triggerClick();
        return true;
    }
    return juce::Button::keyPressed (key);
}

void HistoryButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto bounds = getLocalBounds().toFloat().reduced (1.0f);
    const auto factor = ChordLookAndFeel::enabledFactor (enabledAnim.value);
    const auto hover = hoverAnim.value;

    // Holding the button down takes the fill all the way to the line colour; hovering goes at most
    // half way.
    g.setColour (ChordLookAndFeel::fade (Theme::surface2.interpolatedWith (Theme::line, down ? 1.0f : 0.5f * hover), factor));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (ChordLookAndFeel::fade (Theme::line.interpolatedWith (Theme::accent, 0.6f * hover), factor));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.0f);

    // A hook-shaped arrow: a half turn ending in a head, mirrored for redo.
    const auto c = bounds.getCentre();
    // The arrow's points are multiples of r from the centre, so it scales with the button: a 26 px
    // square leaves bounds of 24 and an r of 4.8.
    const auto r = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.2f;
    juce::Path arrow;
    arrow.startNewSubPath (c.x - r, c.y - r * 0.6f);
    arrow.lineTo (c.x + r * 0.3f, c.y - r * 0.6f);
    arrow.cubicTo (c.x + r * 1.5f, c.y - r * 0.6f, c.x + r * 1.5f, c.y + r * 1.3f, c.x + r * 0.3f, c.y + r * 1.3f);
    arrow.lineTo (c.x - r * 0.4f, c.y + r * 1.3f);
    // The head is a separate stroke whose middle point repeats the shaft's start, so moving one
    // means moving the other.
    arrow.startNewSubPath (c.x - r * 0.35f, c.y - r * 1.25f);
    arrow.lineTo (c.x - r, c.y - r * 0.6f);
    arrow.lineTo (c.x - r * 0.35f, c.y + r * 0.05f);
    // Scaling x by -1 about the centre moves the tip from c.x - r to c.x + r and leaves the
    // heights alone.
    if (direction == Direction::redo)
        arrow.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, c.x, c.y));

    g.setColour (ChordLookAndFeel::fade (Theme::dim.interpolatedWith (Theme::text, hover), factor));
    g.strokePath (arrow, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

/*
 * A three-way switch that does not store which segment is chosen: the subclass holds that and
 * answers chosenSegment(). Presses and arrow keys go through ask(), which passes a request to
 * segmentChosen(). tickAnimations() then reads the choice back and eases the underline and the
 * text tints towards it, and paint() draws from those eased values.
 */
#include "ui/widgets/SegmentSwitch.h"

#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/ReadOnlyTextValue.h"

#include <cmath>

SegmentSwitch::SegmentSwitch (const std::array<const char*, segments>& segmentLabels) : labels (segmentLabels)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Tab gives it the focus, where the focus ring shows it; clicks do not.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

// For the subclass to call once its choice has changed: the accessible value is fetched through
// chosenName() when read, so an earlier call could announce the old name.
void SegmentSwitch::notifyChosenChanged()
{
    repaint();
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void SegmentSwitch::ask (int segment)
{
    // Clamping before comparing makes a step past either end a no-op: Right on segment 2 asks for
    // 3, becomes 2 again and calls nothing.
    const auto clamped = juce::jlimit (0, segments - 1, segment);
    if (clamped != chosenSegment())
        segmentChosen (clamped);
}

int SegmentSwitch::segmentAt (float x) const
{
    const auto segmentWidth = (float) getWidth() / (float) segments;
    // At a width of 300, x = 150 gives segment 1, and x = 300 gives 3, clamped to 2. The width
    // test avoids dividing by zero.
    return segmentWidth > 0.0f ? juce::jlimit (0, segments - 1, (int) std::floor (x / segmentWidth)) : 0;
}

void SegmentSwitch::mouseDown (const juce::MouseEvent& e)
{
    if (getWidth() > 0)
        ask (segmentAt (e.position.x));
}

void SegmentSwitch::mouseMove (const juce::MouseEvent&)
{
    repaint();
}

void SegmentSwitch::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

bool SegmentSwitch::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if ((code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey) || key.getModifiers().isAnyModifierKeyDown())
        return false;
    // The key counts as handled even at an end, where ask() does nothing.
    ask (chosenSegment() + (code == juce::KeyPress::leftKey ? -1 : 1));
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> SegmentSwitch::createAccessibilityHandler()
{
    auto value = std::make_unique<ReadOnlyTextValue> ([this] { return chosenName(); });
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::comboBox, juce::AccessibilityActions(),
                                                         juce::AccessibilityHandler::Interfaces { std::move (value) });
}

bool SegmentSwitch::tickAnimations (float dt)
{
    const auto chosen = chosenSegment();
    indicator.target = (float) chosen;
    // The first tick jumps straight to the chosen segment, so the switch does not appear with its
    // underline sliding in from elsewhere.
    if (! initialised)
        indicator.value = indicator.target;
    auto changed = indicator.tick (dt);

    const auto over = isMouseOver (false);
    const auto mouse = over ? getMouseXYRelative() : juce::Point<int>();
    // -1 matches no segment, so all hover amounts ease back to 0.
    const auto hoveredSegment = over && mouse.y >= 0 && mouse.y < getHeight() ? segmentAt ((float) mouse.x) : -1;

    for (int i = 0; i < segments; ++i)
    {
        auto& amount = chosenAmounts[(size_t) i];
        amount.target = chosen == i ? 1.0f : 0.0f;
        if (! initialised)
            amount.value = amount.target;
        hoverAmounts[(size_t) i].target = hoveredSegment == i ? 1.0f : 0.0f;

        // Both ticks run before their results are combined; inside the || expression,
        // short-circuiting would freeze some animations while others move.
        const auto chosenMoved = amount.tick (dt);
        const auto hoverMoved = hoverAmounts[(size_t) i].tick (dt);
        changed = changed || chosenMoved || hoverMoved;
    }

    initialised = true;
    return changed;
}

void SegmentSwitch::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto s = w / (float) segments;

    g.setColour (Theme::line);
    g.fillRect (0.0f, h - 1.0f, w, 1.0f);

    g.setFont (Theme::uiFont (10.5f, "Semibold", 0.14f));
    for (int i = 0; i < segments; ++i)
    {
        // Hovering lifts a label to at most 0.6 of the way to full text colour, so the chosen one
        // stays the brightest.
        const auto amount = juce::jmax (chosenAmounts[(size_t) i].value, 0.6f * hoverAmounts[(size_t) i].value);
        g.setColour (Theme::dim.interpolatedWith (Theme::text, amount));
        g.drawText (labels[(size_t) i], juce::Rectangle<float> ((float) i * s, 0.0f, s, juce::jmax (h - 3.0f, 0.0f)),
                    juce::Justification::centred, false);
    }

    // The underline slides between the segments with the common easing.
    juce::Path underline;
    // The margins of 0.22 on both sides centre the bar: with segments 100 wide and the indicator
    // at 1, it runs from 122 to 178.
    underline.addRoundedRectangle (s * indicator.value + 0.22f * s, h - 2.0f, 0.56f * s, 2.0f, 1.0f);
    ChordLookAndFeel::drawGlow (g, underline, Theme::accent, 0.7f, 1.0f);
    g.setColour (Theme::accent);
    g.fillPath (underline);
}

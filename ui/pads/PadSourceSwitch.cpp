#include "ui/pads/PadSourceSwitch.h"

#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"

#include <cmath>

PadSourceSwitch::PadSourceSwitch()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle ("Pads");
    setDescription ("Which chords the pads offer");
    // Tab gives it the focus, where the focus ring shows it; clicks do not.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

juce::String PadSourceSwitch::nameOf (cb::PadSource source)
{
    switch (source)
    {
        case cb::PadSource::next:   return "Next";
        case cb::PadSource::colour: return "Colour";
        case cb::PadSource::inKey:
        default:                    return "In key";
    }
}

void PadSourceSwitch::setSelected (cb::PadSource source)
{
    if (source == chosen)
        return;
    chosen = source;
    repaint();
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void PadSourceSwitch::choose (int segment)
{
    const auto source = static_cast<cb::PadSource> (juce::jlimit (0, segments - 1, segment));
    if (source == chosen)
        return;
    setSelected (source);
    if (onChange)
        onChange (source);
}

int PadSourceSwitch::segmentAt (float x) const
{
    const auto segmentWidth = (float) getWidth() / (float) segments;
    return segmentWidth > 0.0f ? juce::jlimit (0, segments - 1, (int) std::floor (x / segmentWidth)) : 0;
}

void PadSourceSwitch::mouseDown (const juce::MouseEvent& e)
{
    if (getWidth() > 0)
        choose (segmentAt (e.position.x));
}

void PadSourceSwitch::mouseMove (const juce::MouseEvent&)
{
    repaint();
}

void PadSourceSwitch::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

bool PadSourceSwitch::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if ((code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey) || key.getModifiers().isAnyModifierKeyDown())
        return false;
    choose (static_cast<int> (chosen) + (code == juce::KeyPress::leftKey ? -1 : 1));
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> PadSourceSwitch::createAccessibilityHandler()
{
    class Value : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit Value (PadSourceSwitch& owner) : sourceSwitch (owner) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return nameOf (sourceSwitch.selected()); }
        void setValueAsString (const juce::String&) override {}

    private:
        PadSourceSwitch& sourceSwitch;
    };

    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::comboBox, juce::AccessibilityActions(),
                                                         juce::AccessibilityHandler::Interfaces { std::make_unique<Value> (*this) });
}

bool PadSourceSwitch::tickAnimations (float dt)
{
    indicator.target = (float) static_cast<int> (chosen);
    if (! initialised)
        indicator.value = indicator.target;
    auto changed = indicator.tick (dt);

    const auto over = isMouseOver (false);
    const auto mouse = over ? getMouseXYRelative() : juce::Point<int>();
    const auto hoveredSegment = over && mouse.y >= 0 && mouse.y < getHeight() ? segmentAt ((float) mouse.x) : -1;

    for (int i = 0; i < segments; ++i)
    {
        auto& amount = chosenAmounts[(size_t) i];
        amount.target = static_cast<int> (chosen) == i ? 1.0f : 0.0f;
        if (! initialised)
            amount.value = amount.target;
        hoverAmounts[(size_t) i].target = hoveredSegment == i ? 1.0f : 0.0f;

        const auto chosenMoved = amount.tick (dt);
        const auto hoverMoved = hoverAmounts[(size_t) i].tick (dt);
        changed = changed || chosenMoved || hoverMoved;
    }

    initialised = true;
    return changed;
}

void PadSourceSwitch::paint (juce::Graphics& g)
{
    static const char* const labels[segments] { "IN KEY", "NEXT", "COLOUR" };

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto s = w / (float) segments;

    g.setColour (Theme::line);
    g.fillRect (0.0f, h - 1.0f, w, 1.0f);

    g.setFont (Theme::uiFont (10.5f, "Semibold", 0.14f));
    for (int i = 0; i < segments; ++i)
    {
        const auto amount = juce::jmax (chosenAmounts[(size_t) i].value, 0.6f * hoverAmounts[(size_t) i].value);
        g.setColour (Theme::dim.interpolatedWith (Theme::text, amount));
        g.drawText (labels[i], juce::Rectangle<float> ((float) i * s, 0.0f, s, juce::jmax (h - 3.0f, 0.0f)),
                    juce::Justification::centred, false);
    }

    // The underline slides between the segments with the common easing.
    juce::Path underline;
    underline.addRoundedRectangle (s * indicator.value + 0.22f * s, h - 2.0f, 0.56f * s, 2.0f, 1.0f);
    ChordLookAndFeel::drawGlow (g, underline, Theme::accent, 0.7f, 1.0f);
    g.setColour (Theme::accent);
    g.fillPath (underline);
}

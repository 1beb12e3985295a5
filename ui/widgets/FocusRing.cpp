#include "ui/widgets/FocusRing.h"

#include "ui/theme/Theme.h"

namespace
{
const juce::Identifier noRing ("focusRingHidden");
}

FocusRing::FocusRing (juce::Component& rootComponent) : root (rootComponent)
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setAlwaysOnTop (true);
    setAccessible (false);
}

void FocusRing::hideFor (juce::Component& component)
{
    component.getProperties().set (noRing, true);
}

juce::Component* FocusRing::ringFor (juce::Component* focused) const
{
    // A component that was never marked yields a void var here, which converts to false.
    if (focused == nullptr || focused == &root || ! root.isParentOf (focused) || (bool) focused->getProperties()[noRing])
        return nullptr;

    // Visible all the way up to the root (which may itself be off screen).
    for (auto* c = focused; c != &root; c = c->getParentComponent())
        if (! c->isVisible())
            return nullptr;
    return focused;
}

bool FocusRing::tickAnimations (float dt)
{
    follow (juce::Component::getCurrentlyFocusedComponent(), dt);
    return false; // only the ring's own area is repainted
}

void FocusRing::follow (juce::Component* focusedComponent, float dt)
{
    auto* focused = ringFor (focusedComponent);
    ringed = focused;
    shown.target = focused != nullptr ? 1.0f : 0.0f;

    if (focused != nullptr)
    {
        // A control at the window's edge keeps its whole ring, drawn inside.
        const auto* part = dynamic_cast<const FocusRingArea*> (focused);
        const auto outlined = part != nullptr ? part->focusRingArea() : focused->getLocalBounds().toFloat();
        const auto bounds = getLocalArea (focused, outlined).expanded (gap)
                                .getIntersection (getLocalBounds().toFloat().reduced (thickness / 2.0f));
        if (bounds != area)
        {
            // A new control appears at once; the ring does not fly across the window.
            if (shown.value > 0.0f)
                repaintRing();
            area = bounds;
            corner = juce::jmin (6.0f, juce::jmin (area.getWidth(), area.getHeight()) / 2.0f);
            shown.value = juce::jmin (shown.value, 0.35f);
            repaintRing();
        }
    }

    if (shown.tick (dt))
        repaintRing();
}

void FocusRing::repaintRing()
{
    // The stroke is centred on the outline and reaches 1 px outside it; the 3 px margin covers
    // that and the smoothed edge.
    repaint (area.expanded (thickness + 1.0f).getSmallestIntegerContainer());
}

void FocusRing::paint (juce::Graphics& g)
{
    if (shown.value <= 0.001f || area.isEmpty())
        return;

    g.setColour (Theme::accent.withAlpha (shown.value));
    g.drawRoundedRectangle (area, corner, thickness);
}

/*
 * Steps an animation and uses the stored property as the record of what was last published.
 */
#include "ui/anim/AnimUtil.h"

#include <cmath>

namespace AnimUtil
{
bool tickProperty (juce::Component& c, cb::Anim& a, const juce::Identifier& id, float dt)
{
    a.advance (dt);
    const auto distance = std::abs (a.target - a.value);
    if (distance <= cb::Anim::settleDistance)
        a.value = a.target;

    auto& properties = c.getProperties();
    // A float survives the trip through double exactly, so equality is reliable here.
    if (const auto* stored = properties.getVarPointer (id); stored != nullptr && (float) (double) *stored == a.value)
        return distance > cb::Anim::settleDistance;

    properties.set (id, (double) a.value);
    return true;
}
} // namespace AnimUtil

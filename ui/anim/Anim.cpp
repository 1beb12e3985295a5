/*
 * Steps an exponential ease; tick adds the exact landing that advance leaves out.
 */
#include "ui/anim/Anim.h"

#include <cmath>

namespace cb
{
void Anim::advance (float dt)
{
    if (dt > 0.0f)
        value += (target - value) * (1.0f - std::exp (-dt / timeConstant));
}

bool Anim::tick (float dt)
{
    const auto old = value;
    advance (dt);
    if (std::abs (target - value) > settleDistance)
        return true;
    value = target;
    // True on the landing step, false once at rest.
    return old != target;
}
} // namespace cb

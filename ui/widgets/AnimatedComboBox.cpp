#include "ui/widgets/AnimatedComboBox.h"

#include "ui/anim/AnimUtil.h"
#include "ui/theme/LnfProps.h"

AnimatedComboBox::AnimatedComboBox (const juce::String& prefix)
{
    getProperties().set (LnfProps::prefix, prefix);
    getProperties().set (LnfProps::hover, 0.0);
}

bool AnimatedComboBox::tickAnimations (float dt)
{
    hoverAnim.target = isMouseOver (true) || isPopupActive() ? 1.0f : 0.0f;
    return AnimUtil::tickProperty (*this, hoverAnim, LnfProps::hover, dt);
}

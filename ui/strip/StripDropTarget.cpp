/*
 * Turns a hovering pad's target into an insert index, a replace index and animation targets, which
 * the two tick methods then approach. When hover returns true, the caller follows with
 * openPhantomAt to give the phantom its starting place.
 */
#include "ui/strip/StripDropTarget.h"

bool StripDropTarget::hover (CardLayout::DropTarget target, const juce::String& padName)
{
    replaceAt = target.replace;
    hoveringName = padName;

    // Over a full strip's gaps: the outline flashes once and a notice stays.
    const auto refused = target.replace < 0 && target.insert < 0;
    // Only the change to refused flashes; later refused calls find the target already at 1.
    if (refused && fullAmount.target < 1.0f)
        reject();
    fullAmount.target = refused ? 1.0f : 0.0f;

    // Going from one gap to another is no opening, so the phantom keeps its shape and moves on.
    const auto opening = insertAt < 0 && target.insert >= 0;
    insertAt = target.insert;
    phantomCard.appear.target = insertAt >= 0 ? 1.0f : 0.0f;
    if (opening)
    {
        phantomCard.name.set (padName, false);
        phantomCard.lengthBars = 1.0;
    }
    return opening;
}

void StripDropTarget::openPhantomAt (float x)
{
    // Value and target are set together, so nothing slides in from the phantom's last place.
    phantomCard.x.value = phantomCard.x.target = x;
    phantomCard.w.value = phantomCard.w.target = 0.0f;
}

void StripDropTarget::clear()
{
    insertAt = -1;
    replaceAt = -1;
    phantomCard.appear.target = 0.0f;
    fullAmount.target = 0.0f;
}

void StripDropTarget::dropped()
{
    clear();
    phantomCard.appear.value = 0.0f;
}

void StripDropTarget::reject()
{
    flashTimer = rejectSeconds;
    flash.target = 1.0f;
}

void StripDropTarget::showFullNotice()
{
    reject();
    fullAmount.target = 1.0f;
    fullNoticeTimer = fullNoticeSeconds;
}

bool StripDropTarget::tickNotices (float dt)
{
    if (flashTimer > 0.0f)
    {
        flashTimer -= dt;
        if (flashTimer <= 0.0f)
            flash.target = 0.0f;
    }
    // Ticked without a running timer too, since the fade out begins when the timer ends.
    auto changed = flash.tick (dt);

    if (fullNoticeTimer > 0.0f)
    {
        fullNoticeTimer -= dt;
        if (fullNoticeTimer <= 0.0f && insertAt < 0 && replaceAt < 0)
            fullAmount.target = 0.0f;
    }
    changed |= fullAmount.tick (dt);
    return changed;
}

bool StripDropTarget::tickPhantom (float dt)
{
    auto changed = false;
    for (auto* a : { &phantomCard.x, &phantomCard.w, &phantomCard.appear, &phantomCard.name.mix })
        changed |= a->tick (dt);
    return changed;
}

#pragma once

#include "ui/anim/Anim.h"
#include "ui/strip/CardLayout.h"
#include "ui/strip/CardRecord.h"

#include <juce_core/juce_core.h>

/** What a pad hovering the chord strip shows and where it would land: the
    place a card would be inserted (with the phantom card opening there),
    the card whose chord it would replace, and, over a full strip, the
    outline's flash and the "strip is full" notice. */
class StripDropTarget
{
public:
    static constexpr float rejectSeconds = 0.14f;
    static constexpr float fullNoticeSeconds = 3.0f;

    /** The pad named padName hovers over target. Returns whether the
        phantom opens now (it then wants openPhantomAt). */
    bool hover (CardLayout::DropTarget target, const juce::String& padName);

    /** The phantom opens from zero width at x. */
    void openPhantomAt (float x);

    /** No pad hovers any more; the phantom closes. */
    void clear();

    /** The pad was dropped: the phantom is gone at once. */
    void dropped();

    /** The outline flashes once, as for a refused drop. */
    void reject();

    /** "The strip is full" for a few seconds, with the outline's flash. */
    void showFullNotice();

    /** The timers and notices of one frame; true when something moved. */
    bool tickNotices (float dt);

    /** The phantom's motion of one frame; true when it moved. */
    bool tickPhantom (float dt);

    int insertIndex() const noexcept { return insertAt; }
    int replaceIndex() const noexcept { return replaceAt; }
    const juce::String& padName() const noexcept { return hoveringName; }
    CardRecord& phantom() noexcept { return phantomCard; }
    const CardRecord& phantom() const noexcept { return phantomCard; }
    const cb::Anim& fullNotice() const noexcept { return fullAmount; }
    const cb::Anim& rejectFlash() const noexcept { return flash; }

private:
    int insertAt = -1;
    int replaceAt = -1;          // the card a hovering pad would replace
    juce::String hoveringName;   // the hovering pad's chord name
    CardRecord phantomCard;
    cb::Anim flash;
    float flashTimer = 0.0f;
    cb::Anim fullAmount;         // "the strip is full", while a pad hovers a full strip
    float fullNoticeTimer = 0.0f; // seconds left of a notice that no drag holds
};

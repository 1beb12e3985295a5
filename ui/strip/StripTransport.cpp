#include "ui/strip/StripTransport.h"

#include "plugin/VantorChordsProcessor.h"

StripTransport::StripTransport (VantorChordsProcessor& owner) : processor (owner) {}

bool StripTransport::stripPlays() const
{
    if (processor.isFollowingHost())
        return true;
    return processor.engine.isPlaying() && ! (otherPreviewPlays && otherPreviewPlays());
}

void StripTransport::playClicked()
{
    // While the strip follows the host, the host's transport starts and stops it.
    if (processor.strip.slots.empty() || processor.isFollowingHost())
        return;
    if (beforePlay)
        beforePlay();
    // Ending a library preview stops the engine, so a click during a preview
    // starts the strip.
    if (processor.engine.isPlaying())
        processor.engine.stop();
    else
        processor.engine.play();
}

bool StripTransport::update()
{
    const auto playingNow = stripPlays();
    const auto now = processor.engine.playPosition();
    const auto changed = playingNow != playing || (playingNow && now != lastPosition);

    playing = playingNow;
    playingAmount.target = playingNow ? 1.0f : 0.0f;
    lastPosition = now;
    return changed;
}

bool StripTransport::tick (float dt)
{
    return playingAmount.tick (dt);
}

int StripTransport::playingSlot() const
{
    if (! playing)
        return -1;
    auto start = 0.0;
    for (const auto& slot : processor.strip.slots)
    {
        const auto length = slot.lengthBars * 4.0;
        if (start <= lastPosition && lastPosition < start + length)
            return (int) (&slot - processor.strip.slots.data());
        start += length;
    }
    return -1;
}

#include "plugin/ChordCapture.h"

#include "engine/ChordDetection.h"

#include <utility>

namespace cb
{

std::optional<ChordCapture::Played> ChordCapture::update (const std::vector<int>& heldPitches, double beat)
{
    if (heldPitches.empty())
    {
        // A chord let go before it was seen to last counts when it did.
        if (candidate.has_value() && beat - candidateSince >= shortestBeats)
        {
            auto ended = finish (candidateSince);
            currentChord = candidate;
            currentSince = candidateSince;
            candidate.reset();
            if (ended.has_value())
            {
                pendingEnd = finish (beat);
                return ended;
            }
        }
        candidate.reset();
        return finish (beat);
    }

    std::vector<SoundingNote> notes;
    for (const int p : heldPitches)
        notes.push_back ({ p, 1.0 });
    const auto heard = detectChord (notes);

    // Fewer than two pitch classes: not a chord of its own, and not the end
    // of the one before.
    if (! heard.has_value() || heard == currentChord)
    {
        candidate.reset();
        return std::nullopt;
    }

    if (candidate != heard)
    {
        candidate = heard;
        candidateSince = beat;
    }
    if (beat - candidateSince < shortestBeats)
        return std::nullopt;

    std::optional<Played> ended;
    if (currentChord.has_value())
        ended = Played { *currentChord, candidateSince - currentSince };
    currentChord = candidate;
    currentSince = candidateSince;
    candidate.reset();
    return ended;
}

std::optional<ChordCapture::Played> ChordCapture::takePending()
{
    return std::exchange (pendingEnd, std::nullopt);
}

std::optional<ChordCapture::Played> ChordCapture::finish (double beat)
{
    candidate.reset();
    if (! currentChord.has_value())
        return std::nullopt;

    const Played ended { *currentChord, beat - currentSince };
    currentChord.reset();
    return ended;
}

} // namespace cb

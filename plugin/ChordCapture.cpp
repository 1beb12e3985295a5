/*
 * Turns repeated looks at the held notes into finished chords by way of two slots: a newly heard
 * chord waits as candidate and becomes currentChord once it has lasted. update calls
 * promoteIfLasted before it changes either slot. A release can end two chords at once, and the
 * second waits in pendingEnd for takePending.
 */
#include "plugin/ChordCapture.h"

#include "engine/ChordDetection.h"

#include <utility>

namespace cb
{

namespace
{
    std::optional<Chord> chordOf (const std::vector<int>& pitches)
    {
        std::vector<SoundingNote> notes;
        notes.reserve (pitches.size());
        for (const int p : pitches)
            notes.push_back ({ p, 1.0 });
        return detectChord (notes);
    }
}

std::optional<ChordCapture::Played> ChordCapture::promoteIfLasted (double beat)
{
    // Seen unchanged until now, the candidate has lasted from when it started.
    if (! candidate.has_value() || beat - candidateSince < shortestBeats)
        return std::nullopt;

    // The old chord ends where the new one began, not when that was noticed: held since 2, with a
    // candidate from 4 promoted at 4.25, it gets 2 beats.
    std::optional<Played> ended;
    if (currentChord.has_value())
        ended = Played { *currentChord, candidateSince - currentSince };
    currentChord = candidate;
    currentSince = candidateSince;
    candidate.reset();
    return ended;
}

std::optional<ChordCapture::Played> ChordCapture::update (const std::vector<int>& heldPitches, double beat)
{
    if (heldPitches.empty())
    {
        // Must come before finish, which drops the candidate; a chord promoted here is then ended
        // by finish at the same beat.
        auto ended = promoteIfLasted (beat);
        auto last = finish (beat);
        if (! ended.has_value())
            return last;
        pendingEnd = last;
        return ended;
    }

    const auto heard = chordOf (heldPitches);
    if (heard.has_value() && heard == candidate)
        return promoteIfLasted (beat);

    auto ended = promoteIfLasted (beat);
    // Fewer than two pitch classes, or the chord already held: nothing new
    // starts, and nothing ends.
    if (! heard.has_value() || heard == currentChord)
    {
        candidate.reset();
    }
    else
    {
        candidate = heard;
        candidateSince = beat;
    }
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

#pragma once

#include "engine/Chord.h"

#include <optional>
#include <vector>

namespace cb
{

/** Turns what is held, seen again and again as time goes on, into chords
    played one after the other. A chord ends when the next one starts or all
    keys are up; a set of notes held for less than a sixteenth (a chord
    struck in passing, fingers moving between chords) makes no chord, and
    one or two stray keys left down do not end one. Message thread; plain
    logic, no JUCE. */
class ChordCapture
{
public:
    /** A sixteenth note, in beats. */
    static constexpr double shortestBeats = 0.25;

    struct Played
    {
        Chord chord;
        double beats = 0.0; // how long it was held
    };

    /** The pitches held at the beat; a chord that ended by then, if any. */
    std::optional<Played> update (const std::vector<int>& heldPitches, double beat);

    /** Ends the take: the chord still held, if it was held long enough. */
    std::optional<Played> finish (double beat);

    /** A second chord that ended at the same update as the one it
        returned (two chords let go at once); take it right after update. */
    std::optional<Played> takePending();

    /** The chord being held now, once it counts. */
    const std::optional<Chord>& current() const noexcept { return currentChord; }

private:
    std::optional<Played> promoteIfLasted (double beat);

    std::optional<Chord> currentChord;
    double currentSince = 0.0;
    std::optional<Chord> candidate;
    double candidateSince = 0.0;
    std::optional<Played> pendingEnd;
};

} // namespace cb

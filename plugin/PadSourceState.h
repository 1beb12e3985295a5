#pragma once

#include "engine/ParamValues.h"
#include "engine/ShownPad.h"
#include "library/NextChordCorpus.h"
#include "library/Strip.h"

#include <atomic>
#include <optional>
#include <vector>

/** Which chords the pads offer and the pads that makes: the grid shows
    them, and keys in Pads mode play them. The source is saved with the
    project; the card the Next pads follow is the editor's selection. */
class PadSourceState
{
public:
    explicit PadSourceState (const cb::NextChordCorpus& corpusToUse) : corpus (corpusToUse) {}

    /** Any thread (a save reads it, a load sets it); lock-free. A value
        outside the sources reads as In key. */
    cb::PadSource source() const noexcept;
    void setSource (cb::PadSource newSource) noexcept;

    /** The card the Next pads follow (its index), or none for the last card. Message thread. */
    void setFollowedSlot (std::optional<int> slot) { followedSlot = slot; }
    std::optional<int> followed() const { return followedSlot; }

    /** Recomputes the pads from the parameters and the strip. Message thread; allocates. */
    void update (const cb::ParamValues& values, const cb::Strip& strip);

    /** The pads of the last update. Message thread. */
    const std::vector<cb::ShownPad>& pads() const noexcept { return shown; }

    /** The chords the Next pads follow: the strip up to the followed card,
        or all of it. */
    std::vector<cb::RelChord> chordsSoFar (const cb::Strip& strip) const;

private:
    const cb::NextChordCorpus& corpus;
    std::atomic<int> sourceValue { 0 };
    std::optional<int> followedSlot;
    std::vector<cb::ShownPad> shown;
};

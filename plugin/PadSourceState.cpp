/*
 * Holds the chosen pad source and rebuilds the shown pads from it. Setting the source or the
 * followed slot leaves the pads as they were until update runs.
 */
#include "plugin/PadSourceState.h"

#include "library/PadSourcePads.h"

cb::PadSource PadSourceState::source() const noexcept
{
    // Loaded once, so the range test and the cast see the same value even while another thread
    // stores.
    const auto value = sourceValue.load();
    return value >= 0 && value < cb::numPadSources ? static_cast<cb::PadSource> (value) : cb::PadSource::inKey;
}

void PadSourceState::setSource (cb::PadSource newSource) noexcept
{
    sourceValue.store (static_cast<int> (newSource));
}

std::vector<cb::RelChord> PadSourceState::chordsSoFar (const cb::Strip& strip) const
{
    const auto count = (int) strip.slots.size();
    // With five cards, followed slot 2 gives the chords 0 to 2; an index left over from a longer
    // strip, say 7, gives all five.
    const auto end = followedSlot.has_value() && *followedSlot >= 0 && *followedSlot < count ? *followedSlot + 1 : count;

    std::vector<cb::RelChord> chords;
    for (int i = 0; i < end; ++i)
        chords.push_back (strip.slots[(size_t) i].chord);
    return chords;
}

void PadSourceState::update (const cb::ParamValues& values, const cb::Strip& strip)
{
    shown = cb::padsFor (source(), static_cast<cb::Scale> (values.scale), values.complexity, corpus, chordsSoFar (strip));
}

#pragma once

#include <vector>

namespace cb
{
class PreviewEngine;
}

/** The strip's sounds outside playback: a held card sounds its chord until
    it is let go, and a chord editor choice sounds for a moment (or until the
    next). Message thread only. */
class CardAudition
{
public:
    static constexpr float choiceSeconds = 0.8f; // a chord editor choice sounds this long

    explicit CardAudition (cb::PreviewEngine& engine);

    /** Sounds the notes of card index while it is held, over a playing strip too. */
    void holdCard (int index, const std::vector<int>& notes);

    /** Lets go of the held card, if one sounds. */
    void releaseCard();

    /** Sounds a chord editor choice for choiceSeconds. */
    void soundChoice (const std::vector<int>& notes);

    /** Ends a choice's sound at once (the chord editor closed). */
    void endChoice();

    /** Counts down a choice's sound; every frame. */
    void tick (float dt);

    int heldCard() const noexcept { return heldIndex; }

private:
    cb::PreviewEngine& engine;
    int heldIndex = -1;       // the held card that sounds
    float choiceTimer = 0.0f; // seconds left of a chord editor choice's sound
};

/*
 * Shares one preview engine between a held card and a timed chord editor choice, with heldIndex
 * and choiceTimer recording which sound is still due a release.
 */
#include "ui/strip/CardAudition.h"

#include "plugin/PreviewEngine.h"

CardAudition::CardAudition (cb::PreviewEngine& previewEngine) : engine (previewEngine) {}

void CardAudition::holdCard (int index, const std::vector<int>& notes)
{
    heldIndex = index;
    choiceTimer = 0.0f;
    engine.audition (notes);
}

void CardAudition::releaseCard()
{
    if (heldIndex < 0)
        return;
    heldIndex = -1;
    engine.releaseAudition();
}

void CardAudition::soundChoice (const std::vector<int>& notes)
{
    engine.audition (notes);
    choiceTimer = choiceSeconds;
}

void CardAudition::endChoice()
{
    // While a card is held, its own release ends the sound, so only the timer is cleared.
    if (choiceTimer > 0.0f && heldIndex < 0)
        engine.releaseAudition();
    choiceTimer = 0.0f;
}

void CardAudition::tick (float dt)
{
    if (choiceTimer <= 0.0f)
        return;

    choiceTimer -= dt;
    if (choiceTimer <= 0.0f && heldIndex < 0)
        engine.releaseAudition();
}

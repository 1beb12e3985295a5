/*
 * Turns detected chords into strip cards, splitting long chords and counting the cards that do not
 * fit, then combines the imported strip with the current one.
 */
#include "library/ImportedStrip.h"

#include <cmath>

namespace cb
{

namespace
{
    constexpr double longestCardBars = 2.0;
    // What is left of a long chord after its 2-bar cards is dropped when
    // shorter than this: it is loose timing, not a card.
    constexpr double shortestRestBars = 0.25;
}

std::vector<double> cardLengthsFor (double beats)
{
    // Four beats make a bar. An infinite length would keep the loop below running forever; it
    // counts as 0 bars, which still yields one card.
    double bars = std::isfinite (beats) && beats > 0.0 ? beats / 4.0 : 0.0;
    std::vector<double> lengths;
    // Up to 2.25 bars stay for the last card: 18 beats give 2, 2 and ½, while 17 beats give 2 and
    // a 2.25 that snaps to 2.
    while (bars > longestCardBars + shortestRestBars)
    {
        lengths.push_back (longestCardBars);
        bars -= longestCardBars;
    }
    if (lengths.empty() || bars >= shortestRestBars)
        lengths.push_back (snapLengthBars (bars));
    return lengths;
}

ImportedStrip importedStrip (const std::vector<DetectedChord>& chords, const MusicalKey& key, int maxCards)
{
    ImportedStrip result;
    int cards = 0;
    for (const auto& detected : chords)
    {
        for (const double bars : cardLengthsFor (detected.length))
        {
            // Carries on past the limit so that cardsLeftOut counts every remaining card.
            if (cards >= maxCards)
            {
                ++result.cardsLeftOut;
                continue;
            }
            StripSlot slot;
            slot.chord = chordInKey (detected.chord, key);
            slot.lengthBars = bars;
            result.strip.add (slot);
            ++cards;
        }
    }
    return result;
}

} // namespace cb

namespace cb
{

Strip stripAfterImport (const Strip& current, const Strip& imported, bool append)
{
    if (! append)
        return imported;
    auto after = current;
    // Stops at the first refused card, so those appended are an unbroken run from the import's
    // start.
    for (const auto& slot : imported.slots)
        if (! after.add (slot))
            break;
    return after;
}

} // namespace cb

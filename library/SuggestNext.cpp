#include "library/SuggestNext.h"

#include "engine/ChordNumeral.h"
#include "engine/HarmonicMoves.h"
#include "engine/PitchClass.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace cb
{

namespace
{
    // The weight of each source. The corpus and the pull of the last chord
    // decide; colours from outside the key follow unless the corpus likes
    // them too; the scale's own triads come last.
    constexpr double corpusWeight = 10.0;
    constexpr double pairShare = 0.7;          // of the corpus weight, when two chords of context are known
    constexpr double resolveWeight = 8.0;
    constexpr double tonicFirst = 100.0;
    constexpr double inKeyWeight = 0.5;
    constexpr double borrowedWeight = 1.0;
    constexpr double secondaryWeight = 0.8;
    constexpr double fillWeight = 0.2;
    constexpr double rankStep = 0.05;          // each later chord of a fixed list counts a little less
    constexpr double targetShare = 0.3;        // of its target's score, for a secondary dominant
    constexpr double substituteShare = 0.35;   // of the original's score, for a substitute ...
    constexpr double substituteCap = 1.2;      // ... as much as a borrowed chord at most
    constexpr int substitutedLeaders = 3;

    const char* enDash = "\xE2\x80\x93";

    /** Offers added by key in the order they come, each key's scores summed;
        a key keeps the suggestion of its largest single score. */
    class Tally
    {
    public:
        explicit Tally (Scale scaleToUse) : scale (scaleToUse) {}

        void add (const Suggestion& suggestion, double score)
        {
            const auto key = offerKeyOf (suggestion.chord, scale);
            const auto found = std::find (keys.begin(), keys.end(), key);
            if (found == keys.end())
            {
                keys.push_back (key);
                entries.push_back ({ suggestion, score, score });
                return;
            }
            auto& entry = entries[(size_t) (found - keys.begin())];
            entry.total += score;
            if (score > entry.best)
            {
                entry.best = score;
                entry.suggestion = suggestion;
            }
        }

        bool has (const RelChord& chord) const
        {
            return std::find (keys.begin(), keys.end(), offerKeyOf (chord, scale)) != keys.end();
        }

        double scoreOf (const RelChord& chord) const
        {
            const auto found = std::find (keys.begin(), keys.end(), offerKeyOf (chord, scale));
            return found == keys.end() ? 0.0 : entries[(size_t) (found - keys.begin())].total;
        }

        /** The suggestions by total score, the first added first among equals. */
        std::vector<Suggestion> ranked (const std::vector<OfferKey>& left) const
        {
            std::vector<size_t> order (entries.size());
            std::iota (order.begin(), order.end(), size_t { 0 });
            std::stable_sort (order.begin(), order.end(), [this] (size_t a, size_t b)
            {
                return entries[a].total > entries[b].total;
            });

            std::vector<Suggestion> result;
            for (const auto i : order)
                if (std::find (left.begin(), left.end(), keys[i]) == left.end())
                    result.push_back (entries[i].suggestion);
            return result;
        }

    private:
        struct Entry
        {
            Suggestion suggestion;
            double best = 0.0;
            double total = 0.0;
        };

        Scale scale;
        std::vector<OfferKey> keys;
        std::vector<Entry> entries;
    };

    RelChord chordOf (const NextChordCorpus::Numeral& numeral, Scale scale)
    {
        return writtenChord (numeral.root, kindQuality (numeral.kind), scale);
    }

    double totalOf (const NextChordCorpus::Counts& counts)
    {
        double total = 0.0;
        for (const auto& [numeral, n] : counts)
            total += n;
        return total;
    }

    std::vector<NextChordCorpus::Numeral> contextOf (const std::vector<RelChord>& chords)
    {
        std::vector<NextChordCorpus::Numeral> numerals;
        for (const auto& chord : chords)
            if (const auto n = numeralOf (chord); numerals.empty() || ! (numerals.back() == n))
                numerals.push_back (n);
        if (numerals.size() > 2)
            numerals.erase (numerals.begin(), numerals.end() - 2);
        return numerals;
    }

    void addCommon (Tally& tally, const std::vector<RelChord>& chordsSoFar, Scale scale, const NextChordCorpus& corpus)
    {
        const auto context = contextOf (chordsSoFar);
        const auto& last = context.back();
        const auto& single = corpus.following (scale, { last });

        const NextChordCorpus::Counts* pair = nullptr;
        if (context.size() == 2)
            if (const auto& counts = corpus.following (scale, context); totalOf (counts) >= minContextCases)
                pair = &counts;

        const auto lastText = numeralFor (last.root, kindQuality (last.kind), scale);
        const auto pairText = context.size() == 2
            ? numeralFor (context[0].root, kindQuality (context[0].kind), scale) + enDash + lastText
            : lastText;

        // What the pair knows first, then what only the last chord knows.
        if (pair != nullptr)
        {
            const auto total = totalOf (*pair);
            const auto singleTotal = totalOf (single);
            for (const auto& [numeral, n] : *pair)
            {
                const auto alone = single.count (numeral) != 0 ? single.at (numeral) / singleTotal : 0.0;
                const auto score = corpusWeight * (pairShare * n / total + (1.0 - pairShare) * alone);
                tally.add ({ chordOf (numeral, scale), "common after " + pairText }, score);
            }
        }

        const auto share = pair != nullptr ? 1.0 - pairShare : 1.0;
        const auto total = totalOf (single);
        for (const auto& [numeral, n] : single)
            if (pair == nullptr || pair->count (numeral) == 0)
                tally.add ({ chordOf (numeral, scale), "common after " + lastText }, corpusWeight * share * n / total);
    }

    void addStarts (Tally& tally, Scale scale, const NextChordCorpus& corpus)
    {
        tally.add ({ diatonicTriads (scale).front(), "tonic" }, tonicFirst);

        const auto& starts = corpus.starts[isMinorType (scale) ? 1 : 0];
        const auto total = totalOf (starts);
        for (const auto& [numeral, n] : starts)
            tally.add ({ chordOf (numeral, scale), "common start" }, corpusWeight * n / total);
    }

    void addColours (Tally& tally, Scale scale)
    {
        for (const auto& triad : diatonicTriads (scale))
            tally.add ({ triad, "in key" }, inKeyWeight);

        const auto borrowed = borrowedChords (scale);
        for (size_t i = 0; i < borrowed.size(); ++i)
            tally.add (borrowed[i], borrowedWeight - rankStep * (double) i);

        // Scored against the targets as they stand before any of them is added.
        const auto dominants = secondaryDominants (scale);
        std::vector<double> scores;
        for (size_t i = 0; i < dominants.size(); ++i)
        {
            const auto target = resolutionOf (dominants[i].chord, scale);
            const auto pull = target.has_value() ? targetShare * tally.scoreOf (target->chord) : 0.0;
            scores.push_back (secondaryWeight - rankStep * (double) i + pull);
        }
        for (size_t i = 0; i < dominants.size(); ++i)
            tally.add (dominants[i], scores[i]);

        // The rest of the key's colours, so that the list never runs short.
        const auto colours = colourChords (scale, std::numeric_limits<int>::max());
        for (size_t i = 0; i < colours.size(); ++i)
            if (! tally.has (colours[i].chord))
                tally.add (colours[i], fillWeight - 0.01 * (double) i);
    }

    void addSubstitutes (Tally& tally, Scale scale, const std::vector<OfferKey>& left)
    {
        auto leaders = tally.ranked (left);
        leaders.resize (std::min (leaders.size(), (size_t) substitutedLeaders));

        for (const auto& leader : leaders)
        {
            const auto score = std::min (substituteCap, substituteShare * tally.scoreOf (leader.chord));
            // Only the V's: the tritone away from a secondary dominant reads as noise.
            if (const auto sub = tritoneSubstitute (leader.chord, scale); sub.has_value() && leader.chord.rootOffset == 7)
                tally.add (*sub, score);
            if (const auto relative = relativeChord (leader.chord, scale))
                tally.add (*relative, score);
        }
    }
}

std::vector<Suggestion> suggestNext (const std::vector<RelChord>& chordsSoFar, Scale scale,
                                     const NextChordCorpus& corpus, int count)
{
    if (count <= 0)
        return {};

    Tally tally (scale);
    std::vector<OfferKey> left;

    if (chordsSoFar.empty())
    {
        addStarts (tally, scale, corpus);
    }
    else
    {
        // Staying on the last chord is no next chord, with or without its extensions.
        const auto& last = chordsSoFar.back();
        left.push_back (offerKeyOf (last, scale));
        left.push_back (offerKeyOf (writtenChord (last.rootOffset, kindQuality (chordKind (last.quality)), scale), scale));

        addCommon (tally, chordsSoFar, scale, corpus);
        if (const auto resolution = resolutionOf (last, scale))
            tally.add (*resolution, resolveWeight);
    }

    addColours (tally, scale);
    addSubstitutes (tally, scale, left);

    auto ranked = tally.ranked (left);
    if ((int) ranked.size() > count)
        ranked.resize ((size_t) count);
    return ranked;
}

} // namespace cb

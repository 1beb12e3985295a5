/*
 * Counts which numeral follows which in a library's progressions and looks those counts up.
 * corpusOf() reduces each entry to numerals without repeats, then walks them as a ring and files
 * each step under a one-numeral and a two-numeral context. Building and lookup share familyOf()
 * and numeralOf(), so both must keep reducing scales and chords in the same way.
 */
#include "library/NextChordCorpus.h"

#include "engine/PitchClass.h"

namespace cb
{

namespace
{
    int familyOf (Scale scale)
    {
        return isMinorType (scale) ? 1 : 0;
    }

    std::vector<NextChordCorpus::Numeral> withoutRepeats (const std::vector<RelChord>& chords)
    {
        std::vector<NextChordCorpus::Numeral> numerals;
        for (const auto& chord : chords)
            if (const auto n = numeralOf (chord); numerals.empty() || ! (numerals.back() == n))
                numerals.push_back (n);
        // Around the loop, too: "I V I" is the change I - V, and back.
        while (numerals.size() > 1 && numerals.back() == numerals.front())
            numerals.pop_back();
        return numerals;
    }
}

NextChordCorpus::Numeral numeralOf (const RelChord& chord)
{
    return { mod12 (chord.rootOffset), chordKind (chord.quality) };
}

const NextChordCorpus::Counts& NextChordCorpus::following (Scale scale, const std::vector<Numeral>& context) const
{
    // Static, because a miss returns a reference that must outlive the call.
    static const Counts none;
    const auto& table = after[familyOf (scale)];
    const auto found = table.find (context);
    return found == table.end() ? none : found->second;
}

int NextChordCorpus::count (Scale scale, const std::vector<RelChord>& context, const RelChord& next) const
{
    std::vector<Numeral> numerals;
    for (const auto& chord : context)
        numerals.push_back (numeralOf (chord));
    const auto& counts = following (scale, numerals);
    const auto found = counts.find (numeralOf (next));
    return found == counts.end() ? 0 : found->second;
}

NextChordCorpus corpusOf (const Library& library)
{
    NextChordCorpus corpus;
    for (const auto& entry : library.entries)
    {
        const auto family = familyOf (entry.scale);
        const auto numerals = withoutRepeats (entry.chords);
        if (numerals.empty())
            continue;

        // Counted before the length check, so a one-chord progression still counts as a start.
        ++corpus.starts[family][numeralOf (entry.chords.front())];

        const auto n = numerals.size();
        if (n < 2)
            continue;
        for (size_t i = 0; i < n; ++i)
        {
            const auto& previous = numerals[(i + n - 1) % n];
            const auto& current = numerals[i];
            const auto& next = numerals[(i + 1) % n];
            ++corpus.after[family][{ current }][next];
            ++corpus.after[family][{ previous, current }][next];
        }
    }
    return corpus;
}

} // namespace cb

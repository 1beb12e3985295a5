#pragma once

#include "engine/HarmonicMoves.h"
#include "engine/RelChord.h"
#include "engine/Scale.h"
#include "library/Library.h"

#include <map>
#include <vector>

namespace cb
{

/** What follows what in a collection of progressions: every change of chord
    counted by numeral (the root and the kind of chord, so V7 counts as V),
    apart for the major-type and the minor-type scales. A progression loops,
    so its last chord leads back to its first; a chord repeated in a row
    counts once. Built by corpusOf(); a plain value. */
struct NextChordCorpus
{
    struct Numeral
    {
        int32_t root = 0;
        ChordKind kind = ChordKind::major;

        bool operator== (const Numeral& o) const { return root == o.root && kind == o.kind; }
        bool operator< (const Numeral& o) const { return root != o.root ? root < o.root : kind < o.kind; }
    };

    using Counts = std::map<Numeral, int>;

    /** By family (0 major-type, 1 minor-type) and context (one or two
        numerals, oldest first): how often each numeral came next. */
    std::map<std::vector<Numeral>, Counts> after[2];

    /** By family: how often each numeral opened a progression. */
    Counts starts[2];

    /** The counts after the context in the scale's family; empty when the
        corpus never saw it. */
    const Counts& following (Scale scale, const std::vector<Numeral>& context) const;

    /** How often next followed the context (one or two chords) in the scale's family. */
    int count (Scale scale, const std::vector<RelChord>& context, const RelChord& next) const;
};

NextChordCorpus::Numeral numeralOf (const RelChord& chord);

/** Counts the transitions of every progression of the library. */
NextChordCorpus corpusOf (const Library& library);

} // namespace cb

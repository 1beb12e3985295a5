#pragma once

#include "engine/Quality.h"
#include "engine/RelChord.h"
#include "engine/Scale.h"
#include "engine/Suggestion.h"

#include <optional>
#include <vector>

namespace cb
{

/** What a chord is as a sound on its root, whatever its extensions: the
    triad it is built on (a V7 and a V9 are both a major chord on V, an
    iiø7 is a diminished chord on ii), or its suspension. */
enum class ChordKind : int32_t
{
    major = 0,
    minor = 1,
    diminished = 2,
    augmented = 3,
    sus2 = 4,
    sus4 = 5
};

ChordKind chordKind (Quality quality);

/** The plain chord of a kind: Major, Minor, Diminished, Augmented, Sus2, Sus4. */
Quality kindQuality (ChordKind kind);

/** Whether the quality has a major third and a minor seventh (7, 9, 11, 13, 7♭9). */
bool isDominantSeventh (Quality quality);

/** A chord as written by the chord editor: the root, the quality and the
    numeral numeralFor() gives them, no slash bass. */
RelChord writtenChord (int rootOffset, Quality quality, Scale scale);

/** The seven triads of the scale in degree order, written as writtenChord() does. */
std::vector<RelChord> diatonicTriads (Scale scale);

/** Whether the triad of that kind on the root is one of the scale's own. */
bool isDiatonic (int rootOffset, ChordKind kind, Scale scale);

/** Two offered chords that sound alike in the key are offered once: the
    same root and kind, except that a dominant seventh on a root whose major
    triad belongs to the scale is a chord of its own (V/IV is not I, while
    V/V and the major chord on II are the same offer). */
struct OfferKey
{
    int32_t root = 0;
    int32_t kind = 0;

    bool operator== (const OfferKey& o) const { return root == o.root && kind == o.kind; }
    bool operator< (const OfferKey& o) const { return root != o.root ? root < o.root : kind < o.kind; }
};

OfferKey offerKeyOf (const RelChord& chord, Scale scale);

/** Whether the chord pulls towards a chord a fifth below (or, as a tritone
    substitute on bII, a semitone below): a dominant seventh, the major V,
    or a major chord from outside the scale. */
bool actsAsDominant (const RelChord& chord, Scale scale);

/** Where the chord wants to go, when it has a pull of its own: a dominant
    to its tonic or a secondary dominant to its target, a leading-tone chord
    up a semitone, a suspended chord to the chord of the scale on its root.
    The reason is "resolves". Nothing for chords at rest. */
std::optional<Suggestion> resolutionOf (const RelChord& chord, Scale scale);

/** The triads of the parallel scale (natural minor for a major-type scale,
    major for a minor-type one) that the scale lacks, the most used first
    (in major iv, bVI, bVII, bIII …; in minor IV, V, I …), then those of the
    plain major or minor scale of its own family that a mode lacks (V in
    Mixolydian, bVII in harmonic minor). Reason "from minor" or "from major". */
std::vector<Suggestion> borrowedChords (Scale scale);

/** The dominant sevenths of the scale's major and minor triads other than
    the tonic, the most used first (V/V, V/vi, V/ii … in major; V/iv, V/v,
    V/bVI … in minor), leaving out those whose notes are all in the scale
    (they are chords of the key). The reason is the function: "V/vi". */
std::vector<Suggestion> secondaryDominants (Scale scale);

/** The dominant seventh a tritone away from a chord that acts as a
    dominant, which resolves to the same chord ("tritone for V"). */
std::optional<Suggestion> tritoneSubstitute (const RelChord& chord, Scale scale);

/** The relative minor of a major chord or the relative major of a minor one
    (vi for I, ii for IV, I for vi): "relative of I". */
std::optional<Suggestion> relativeChord (const RelChord& chord, Scale scale);

/** The colour chords of a key for the pads: the borrowed chords, then the
    secondary dominants, the leading-tone seventh of V ("vii°/V") and the
    tritone substitute of V, then the leading-tone sevenths of the other
    targets ("vii°/iv"); no chord twice, none that sounds as a triad of the
    scale (offerKeyOf), at most maxCount. */
std::vector<Suggestion> colourChords (Scale scale, int maxCount);

} // namespace cb

/*
 * Turns a list of voiced slots into timed notes in two stages. The generators for chords, rhythms
 * and arpeggios first append RawEvents, with starts relative to their own slot and without regard
 * to notes that overrun it. generateEvents then humanises these in the order they were made, trims
 * them to the slot, shifts them to absolute beats and sorts them. Because the random draws follow
 * the generation order, changing the order or number of raw events changes the result for a given
 * seed.
 */
#include "engine/PatternGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace cb
{
namespace
{

struct Hit
{
    double start;  // beats from the start of a 4-beat bar
    double length; // beats
};

// An event before humanising and trimming. It carries its slot's length so that the second stage
// can keep it inside the slot, and the slot's index to look up the absolute start.
struct RawEvent
{
    double start;  // beats from the start of its slot
    double length;
    int32_t pitch;
    int32_t velocity;
    double slotLength;
    size_t slotIndex;
};

using RawList = std::vector<RawEvent>;

// Events are only generated at positions strictly before the slot end minus
// this margin, so rounding in step sums never adds a note at the very end.
constexpr double endMargin = 1e-9;

// The lists are function-local statics, so the returned reference stays valid. Unknown rhythm
// values also play eighths.
const std::vector<Hit>& hitsFor (int32_t rhythm)
{
    static const std::vector<Hit> stabs { { 0.0, 0.5 }, { 1.5, 0.5 }, { 3.0, 0.5 } };
    static const std::vector<Hit> offbeat { { 0.5, 0.5 }, { 1.5, 0.5 }, { 2.5, 0.5 }, { 3.5, 0.5 } };
    static const std::vector<Hit> charleston { { 0.0, 1.0 }, { 1.5, 0.5 } };
    static const std::vector<Hit> eighths = []
    {
        std::vector<Hit> hits;
        for (int k = 0; k < 8; ++k)
            hits.push_back ({ k * 0.5, 0.5 });
        return hits;
    }();

    switch (rhythm)
    {
        case 0:  return stabs;
        case 1:  return offbeat;
        case 3:  return charleston;
        default: return eighths; // Pulse 8ths and Push
    }
}

// Step size in beats; rates 2 and 4 are triplet steps. An unknown rate falls back to sixteenths
// but does not swing, since genStepArp tests the rate itself.
double stepLength (int32_t rate)
{
    switch (rate)
    {
        case 0:  return 1.0;
        case 1:  return 0.5;
        case 2:  return 1.0 / 3.0;
        case 3:  return 0.25;
        case 4:  return 1.0 / 6.0;
        default: return 0.25;
    }
}

// Drops notes outside the MIDI range 0..127 and returns the rest in ascending order, duplicates
// included. The generators rely on this order for "lowest" and "upper" notes.
std::vector<int> sortedNotes (const VoicedSlot& slot)
{
    std::vector<int> notes;
    notes.reserve (slot.notes.size());

    for (auto n : slot.notes)
        if (n >= 0 && n <= 127)
            notes.push_back (n);

    std::sort (notes.begin(), notes.end());
    return notes;
}

void add (RawList& events, size_t slotIndex, int pitch, double slotLength,
          double start, double length, int32_t velocity = 100)
{
    // Written as a negated comparison so that a NaN length is rejected together with zero and
    // negative ones.
    if (! (length > 0.0) || pitch < 0 || pitch > 127)
        return;

    events.push_back ({ start, length, pitch, velocity, slotLength, slotIndex });
}

// Plays a note sequence in equal steps of the rate; only the straight eighth
// and sixteenth rates swing their odd steps.
void genStepArp (RawList& events, size_t slotIndex, const std::vector<int>& sequence,
                 const StyleParams& style, double slotLength)
{
    const double endLimit = slotLength - endMargin;

    if (sequence.empty() || endLimit <= 0.0)
        return;

    const double step = stepLength (style.rate);
    const bool swung = style.rate == 1 || style.rate == 3;
    const double swingOffset = static_cast<double> (style.swing) * step * 0.5;
    const double length = static_cast<double> (style.gate) * step;

    // Each start is computed from k instead of being summed up, so rounding errors do not
    // accumulate. A 4-beat slot at rate 3 gives k = 0..15: the next position, 4.0, is no longer
    // below the limit.
    for (size_t k = 0;; ++k)
    {
        double start = static_cast<double> (k) * step;

        // With swing 0.6 and step 0.25 the offset is 0.075, so step 1 starts at 0.325. The loop
        // end is tested on the unswung grid, so swing never changes the number of notes.
        if (swung && k % 2 == 1)
            start += swingOffset;

        add (events, slotIndex, sequence[k % sequence.size()], slotLength, start, length);

        if (! (static_cast<double> (k + 1) * step < endLimit))
            break;
    }
}

// Every index must be below pool.size(); there is no check here. The index builders guarantee it
// when given the pool's own size, and an empty pool gives an empty sequence.
std::vector<int> mapToPool (const std::vector<size_t>& indices, const std::vector<int>& pool)
{
    std::vector<int> sequence;
    sequence.reserve (indices.size());

    for (auto i : indices)
        sequence.push_back (pool[i]);

    return sequence;
}

// Falling groups of three, each starting one note lower: n = 5 gives 4 3 2, 3 2 1, 2 1 0. Smaller
// pools simply run downwards.
std::vector<size_t> cascadeIndices (size_t n)
{
    std::vector<size_t> indices;

    if (n >= 3)
    {
        for (size_t t = n - 1; t >= 2; --t)
            indices.insert (indices.end(), { t, t - 1, t - 2 });
    }
    else
    {
        for (size_t i = n; i-- > 0;)
            indices.push_back (i);
    }

    return indices;
}

// Starts in the middle and alternates above and below with growing distance. n = 5 gives 2 3 1 4
// 0, then 4 1 3 on the way back; the first and last entries are left out of the return so they are
// not struck twice in a row.
std::vector<size_t> pendulumIndices (size_t n)
{
    std::vector<size_t> indices;

    if (n == 0)
        return indices;

    const auto middle = static_cast<long> (n / 2);
    const auto count = static_cast<long> (n);
    indices.push_back (static_cast<size_t> (middle));

    // For even n one side runs out first, so candidates outside the pool are skipped. With n = 4
    // the order is 2 3 1 0.
    for (long d = 1; indices.size() < n; ++d)
    {
        for (auto candidate : { middle + d, middle - d })
            if (indices.size() < n && candidate >= 0 && candidate < count)
                indices.push_back (static_cast<size_t> (candidate));
    }

    // Swing back through the inner indices so the pattern loops smoothly.
    if (n > 2)
        for (size_t pos = n - 2; pos >= 1; --pos)
            indices.push_back (indices[pos]);

    return indices;
}

// Pairs two pool positions apart, first rising and then falling: n = 5 gives 0 2, 1 3, 2 4, then 4
// 2, 3 1, 2 0. The distance is counted in chord notes, not semitones.
std::vector<size_t> brokenThirdsIndices (size_t n)
{
    std::vector<size_t> indices;

    if (n >= 3)
    {
        for (size_t i = 2; i < n; ++i)
            indices.insert (indices.end(), { i - 2, i });

        for (size_t k = n - 1; k >= 2; --k)
            indices.insert (indices.end(), { k, k - 2 });
    }
    else
    {
        for (size_t i = 0; i < n; ++i)
            indices.push_back (i);
    }

    return indices;
}

// Held for the whole slot; gate and swing have no effect in this mode.
void genChords (RawList& events, size_t slotIndex, const VoicedSlot& slot, double slotLength)
{
    for (auto n : sortedNotes (slot))
        events.push_back ({ 0.0, slotLength, n, 100, slotLength, slotIndex });
}

void genRhythm (RawList& events, size_t slotIndex, const std::vector<VoicedSlot>& slots,
                const StyleParams& style, double slotLength)
{
    const auto& hits = hitsFor (style.rhythm);
    const auto own = sortedNotes (slots[slotIndex]);
    // The last slot takes the first one as its successor, so a looped progression anticipates its
    // own beginning. With a single slot both chords are the same.
    const auto next = sortedNotes (slots[(slotIndex + 1) % slots.size()]);
    const double endLimit = slotLength - endMargin;
    const bool push = style.rhythm == 4;

    int bar = 0;

    do
    {
        for (const auto& hit : hits)
        {
            const double t = 4.0 * bar + hit.start;

            // A slot may end inside a bar; hits beyond its end are left out.
            if (t >= endLimit)
                continue;

            // Doubling the start counts in half beats, so 0.5 and 1.5 become the odd numbers 1 and
            // 3 and are delayed, while 3.0 becomes 6 and stays. The delay of swing * 0.25 equals
            // that of the arpeggio's eighth rate.
            const bool offbeat = std::lround (hit.start * 2.0) % 2 != 0;
            const double swingOffset = offbeat ? static_cast<double> (style.swing) * 0.25 : 0.0;

            // Push anticipates the next chord in the slot's last half beat.
            const auto& notes = (push && endLimit <= t + 0.5) ? next : own;
            const double length = static_cast<double> (style.gate) * hit.length;

            if (length > 0.0)
                for (auto n : notes)
                    events.push_back ({ t + swingOffset, length, n, 100, slotLength, slotIndex });
        }

        ++bar;
    } while (endLimit > 4.0 * bar);
}

// One long and two short steps per beat. Rhythm and pool advance on the same counter but wrap
// separately, so a pool of four notes meets the three lengths in a new way until twelve hits have
// passed. Rate and swing are not used.
void genGallop (RawList& events, size_t slotIndex, const std::vector<int>& pool,
                const StyleParams& style, double slotLength)
{
    static constexpr std::array<double, 3> lengths { 0.5, 0.25, 0.25 };

    if (pool.empty())
        return;

    const double endLimit = slotLength - endMargin;
    double t = 0.0;
    size_t k = 0;

    do
    {
        const double d = lengths[k % lengths.size()];
        add (events, slotIndex, pool[k % pool.size()], slotLength, t,
             static_cast<double> (style.gate) * d);
        // Summing is exact here, because the lengths are multiples of a quarter, which binary
        // floating point represents without error.
        t += d;
        ++k;
    } while (endLimit > t);
}

void genSyncopated (RawList& events, size_t slotIndex, const std::vector<int>& pool,
                    const StyleParams& style, double slotLength)
{
    // Hit positions in sixteenths of a 4-beat bar.
    static constexpr std::array<int, 6> positions { 0, 3, 6, 9, 12, 14 };

    if (pool.empty())
        return;

    const double endLimit = slotLength - endMargin;
    const size_t n = pool.size();

    for (int bar = 0; endLimit > 4.0 * bar; ++bar)
    {
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const int p = positions[i];
            const double t = 4.0 * bar + p * 0.25;

            if (t >= endLimit)
                continue;

            // Each note lasts until the next hit, scaled by the gate; 16 is the bar's end. The hit
            // at 12 thus spans 2 sixteenths, which at gate 0.8 is 0.4 beats.
            const int nextPosition = i + 1 < positions.size() ? positions[i + 1] : 16;
            const double length = static_cast<double> (style.gate) * (nextPosition - p) * 0.25;

            if (! (length > 0.0))
                continue;

            // Odd hits walk through the upper notes, the others sit on the lowest.
            const size_t k = static_cast<size_t> (bar) * positions.size() + i;
            // k runs on across bars, so the walk does not restart with each bar. With four notes,
            // k = 1, 3, 5 pick pool[1], pool[2], pool[3], and k = 7 returns to pool[1]. A pool of
            // one note has no upper notes and must skip the modulo by n - 1.
            const int pitch = (k % 2 == 1 && n > 1) ? pool[1 + ((k / 2) % (n - 1))] : pool[0];
            // The mask is zero only for i = 0 and 2, so the hits at positions 0 and 6 are
            // accented.
            const int32_t velocity = (i & 5) == 0 ? 112 : 100;

            add (events, slotIndex, pitch, slotLength, t, length, velocity);
        }
    }
}

// Strums every two beats, lowest note first at the start of a bar and highest first on its third
// beat. It takes the chord's own notes, so the octave setting has no effect, and each strum rings
// until the next one, regardless of gate.
void genStrum (RawList& events, size_t slotIndex, const std::vector<int>& notes, double slotLength)
{
    if (notes.empty())
        return;

    const double endLimit = slotLength - endMargin;
    std::vector<double> onsets;

    for (int bar = 0;; ++bar)
    {
        const double first = 4.0 * bar;
        if (! (first < endLimit))
            break;
        onsets.push_back (first);

        const double second = first + 2.0;
        if (! (second < endLimit))
            break;
        onsets.push_back (second);
    }

    for (size_t o = 0; o < onsets.size(); ++o)
    {
        const double onset = onsets[o];
        // The notes of a strum share this end, so later ones are shorter: the third note starts
        // 0.06 beats late and lasts 1.94 of 2 beats. add drops a note whose delay leaves no
        // length.
        const double end = o + 1 < onsets.size() ? onsets[o + 1] : slotLength;
        const bool upward = std::fmod (onset, 4.0) < 1.0;

        for (size_t i = 0; i < notes.size(); ++i)
        {
            const int pitch = upward ? notes[i] : notes[notes.size() - 1 - i];
            // Product and sum in separate statements so no compiler fuses
            // them into one multiply-add and shifts the result by a bit.
            const double delay = 0.03 * static_cast<double> (i);
            const double start = onset + delay;
            add (events, slotIndex, pitch, slotLength, start, end - start);
        }
    }
}

void genArpeggio (RawList& events, size_t slotIndex, const VoicedSlot& slot,
                  const StyleParams& style, double slotLength)
{
    const auto notes = sortedNotes (slot);

    if (notes.empty())
        return;

    const int octaves = std::clamp (style.arpOctaves, 1, 3);
    std::vector<int> pool;

    // Octave copies above 127 are dropped, not folded back, so the pool can be smaller than notes
    // times octaves.
    for (int o = 0; o < octaves; ++o)
        for (auto n : notes)
            if (n + 12 * o <= 127)
                pool.push_back (n + 12 * o);

    // The copies were appended octave by octave. A chord wider than an octave, such as 60 and 76,
    // would otherwise give 60 76 72 88.
    std::sort (pool.begin(), pool.end());

    switch (style.arp)
    {
        case 0:
            genStepArp (events, slotIndex, mapToPool (cascadeIndices (pool.size()), pool), style, slotLength);
            break;

        case 1:
            genStepArp (events, slotIndex, mapToPool (pendulumIndices (pool.size()), pool), style, slotLength);
            break;

        case 2:
            genStepArp (events, slotIndex, mapToPool (brokenThirdsIndices (pool.size()), pool), style, slotLength);
            break;

        case 3:
        {
            // Each chord note and its octave, from the chord itself so the
            // octave setting does not stack on top.
            std::vector<int> sequence;
            // 115 + 12 is 127, the highest MIDI note; above 115 the note itself is repeated, which
            // keeps the pairs intact.
            for (auto n : notes)
                sequence.insert (sequence.end(), { n, n > 115 ? n : n + 12 });
            genStepArp (events, slotIndex, sequence, style, slotLength);
            break;
        }

        case 4:
            genGallop (events, slotIndex, pool, style, slotLength);
            break;

        case 5:
            genSyncopated (events, slotIndex, pool, style, slotLength);
            break;

        case 6:
            genStrum (events, slotIndex, notes, slotLength);
            break;

        default:
            break;
    }
}

// Four generator outputs per event, combined by hand rather than through
// std::uniform_real_distribution, whose results differ between libraries.
double nextUnit (std::mt19937& rng)
{
    // Two separate statements fix the order of the draws; as function arguments their evaluation
    // order would be unspecified.
    const auto x1 = static_cast<uint32_t> (rng());
    const auto x2 = static_cast<uint32_t> (rng());
    return unitFromOutputs (x1, x2);
}

} // namespace

double unitFromOutputs (uint32_t x1, uint32_t x2)
{
    constexpr double twoTo32 = 4294967296.0;
    constexpr double twoTo64 = twoTo32 * twoTo32;
    // The second output is the high word: x1 = 0 with x2 = 2147483648 gives 0.5.
    const double u = (static_cast<double> (x1) + static_cast<double> (x2) * twoTo32) / twoTo64;
    return u < 1.0 ? u : std::nextafter (1.0, 0.0);
}

NoteList generateEvents (const std::vector<VoicedSlot>& slots, const StyleParams& style)
{
    RawList raw;
    std::vector<double> slotStarts;
    slotStarts.reserve (slots.size());

    double runningStart = 0.0;

    for (size_t i = 0; i < slots.size(); ++i)
    {
        // Stored even for slots skipped below, so that slotStarts stays aligned with slotIndex.
        slotStarts.push_back (runningStart);
        const double slotLength = slots[i].lengthBeats;
        runningStart += slotLength;

        if (! (slotLength > 0.0))
            continue;

        switch (style.mode)
        {
            case 0:  genChords (raw, i, slots[i], slotLength); break;
            case 1:  genRhythm (raw, i, slots, style, slotLength); break;
            case 2:  genArpeggio (raw, i, slots[i], style, slotLength); break;
            default: break;
        }
    }

    std::mt19937 rng (style.seed);
    // NaN or infinity turns humanising off. With h at zero or below, no random numbers are drawn
    // and the seed has no effect.
    const double h = std::isfinite (style.humanize) ? static_cast<double> (style.humanize) : 0.0;

    NoteList out;
    out.reserve (raw.size());

    for (const auto& e : raw)
    {
        double start = e.start;
        double velocity = e.velocity;

        if (h > 0.0)
        {
            // Both draws happen before the length test, so an event dropped later still uses up
            // its share and does not alter the notes after it.
            const double u1 = nextUnit (rng);
            const double u2 = nextUnit (rng);

            // Every product gets its own statement: a fused multiply-add
            // would round differently on some platforms.
            const double timingRange = 0.06 * h;
            const double timingCentre = 0.03 * h;
            const double timingScaled = u1 * timingRange;
            start += timingScaled - timingCentre;
            // Keeps the note in its slot. At h = 1 the shift lies between -0.03 and 0.03 beats, so
            // a note on the slot's first beat that is moved early lands on 0 again.
            start = start < 0.0 ? 0.0 : std::min (start, e.slotLength - 1e-6);

            const double velocityRange = 30.0 * h;
            const double velocityCentre = 15.0 * h;
            const double velocityScaled = u2 * velocityRange;
            velocity = std::round (velocity + velocityScaled - velocityCentre);
        }

        // Trims overhang from swing, humanising or a slot ending mid-hit. A 4-beat chord delayed
        // by 0.02 lasts 3.98 beats.
        const double length = std::min (e.length, e.slotLength - start);

        if (! (length > 0.0))
            continue;

        // The lower bound is 1 because a MIDI note-on with velocity 0 means note-off.
        const auto v = static_cast<int32_t> (std::clamp (velocity, 1.0, 127.0));
        out.push_back ({ slotStarts[e.slotIndex] + start, length, e.pitch, v });
    }

    // Stability matters for equal start and pitch: such notes keep their generation order, where
    // std::sort could order them differently from one library to another.
    std::stable_sort (out.begin(), out.end(), [] (const NoteEvent& a, const NoteEvent& b)
    {
        if (a.start != b.start)
            return a.start < b.start;
        return a.pitch < b.pitch;
    });

    return out;
}

} // namespace cb

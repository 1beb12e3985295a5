/*
 * Renders scheduled MIDI events through PreviewInstrument and judges the samples that come out:
 * pitch, level, clicks, release times, aliasing, voice stealing and switching. Small builders make
 * lists of timed messages, play cuts the render into blocks and feeds the instrument its share of
 * the messages, and the measuring helpers boil the audio down to a peak, a step, a silence
 * position or the power at a frequency. Voices, level and the on/off state live in the instrument
 * from one render call to the next, so comparisons between renders start from separate instruments
 * given the same events.
 */
#include "plugin/PreviewInstrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using cb::PreviewInstrument;

namespace
{
constexpr double twoPi = 6.283185307179586;

/** A MIDI message at a sample of the whole render. */
struct Timed
{
    int sample = 0;
    juce::MidiMessage message;
};

Timed noteOn (int sample, int note, int velocity = 100, int channel = 1)
{
    // The cast selects JUCE's overload for raw velocities of 0 to 127; the float overload would
    // expect 0 to 1. A velocity of 0 is passed through, which by MIDI convention means note-off.
    return { sample, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity) };
}

Timed noteOff (int sample, int note, int channel = 1)
{
    return { sample, juce::MidiMessage::noteOff (channel, note) };
}

Timed controller (int sample, int number, int channel = 1)
{
    return { sample, juce::MidiMessage::controllerEvent (channel, number, 0) };
}

// Taking a by value leaves the caller's list alone. The result need not be in time order, because
// juce::MidiBuffer sorts by position; messages at the same sample keep their order in the list.
std::vector<Timed> operator+ (std::vector<Timed> a, const std::vector<Timed>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

int samplesOf (double seconds, double sampleRate)
{
    // Rounds instead of cutting off: 0.01 s at 22050 Hz is 220.5 samples and gives 221.
    return (int) std::lround (seconds * sampleRate);
}

/** Plays the events into a cleared stereo buffer of numSamples, handing the
    instrument blocks of the given sizes in turn, each with its own MIDI
    buffer in block time as a host would. beforeBlock runs before each
    block with the block's first sample. */
juce::AudioBuffer<float> play (PreviewInstrument& instrument, const std::vector<Timed>& events, int numSamples,
                               const std::vector<int>& blockSizes = { 512 },
                               const std::function<void (int)>& beforeBlock = {})
{
    juce::AudioBuffer<float> out (2, numSamples);
    // Needed because render adds to what the buffer already holds, and a new juce::AudioBuffer of
    // this kind has undefined contents.
    out.clear();
    size_t b = 0;
    for (int start = 0; start < numSamples;)
    {
        // Sizes are taken in a circle and the last block is cut to fit: 4800 samples in blocks of
        // 512 give nine full blocks and one of 192. The list must not be empty, and its sizes must
        // be positive or start would not advance.
        const auto n = std::min (blockSizes[b++ % blockSizes.size()], numSamples - start);
        juce::MidiBuffer midi;
        // The half-open range puts an event on a block edge into the later block, never into both.
        // Events at or beyond numSamples are not delivered.
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.message, e.sample - start);
        if (beforeBlock)
            beforeBlock (start);
        // This buffer refers to out's own memory, offset by start, so rendering into it fills out
        // without a copy.
        juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, n);
        instrument.render (block, midi, 0, n);
        start += n;
    }
    return out;
}

// Uses a fresh instrument prepared for the given rate, so no voice or level from another render
// leaks in. Tests that must set something up or inspect the instrument afterwards use the overload
// above.
juce::AudioBuffer<float> play (const std::vector<Timed>& events, int numSamples, double sampleRate = 48000.0)
{
    PreviewInstrument instrument;
    instrument.prepare (sampleRate);
    return play (instrument, events, numSamples);
}

/** The largest absolute sample in [from, to) of either channel. */
float peak (const juce::AudioBuffer<float>& b, int from = 0, int to = -1)
{
    // A negative end stands for the end of the buffer. An empty range or a buffer without channels
    // gives 0.
    to = to < 0 ? b.getNumSamples() : to;
    float p = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = from; i < to; ++i)
            p = std::max (p, std::abs (b.getSample (ch, i)));
    return p;
}

/** The largest change from one sample to the next in [from, to): a click is
    a jump far beyond what the partials' own slopes allow. */
float largestStep (const juce::AudioBuffer<float>& b, int from = 1, int to = -1)
{
    to = to < 0 ? b.getNumSamples() : to;
    float step = 0.0f;
    // Starting no earlier than 1 keeps i - 1 inside the buffer. The step into sample from is
    // included, so a jump exactly at the start of a range is seen, but a jump into sample 0 is
    // not.
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = std::max (1, from); i < to; ++i)
            step = std::max (step, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
    return step;
}

/** The first sample from which both channels stay exactly zero. */
int silentFrom (const juce::AudioBuffer<float>& b)
{
    // Searches backwards, so the result is one past the last non-zero sample: if that is sample 9,
    // the answer is 10. A render that sounds to its end gives its full length, and a wholly silent
    // one gives 0.
    for (int i = b.getNumSamples(); i > 0; --i)
        if (b.getSample (0, i - 1) != 0.0f || b.getSample (1, i - 1) != 0.0f)
            return i;
    return 0;
}

/** The mono mix of [from, from + length) under a Hann window. */
std::vector<double> windowedMono (const juce::AudioBuffer<float>& b, int from, int length)
{
    std::vector<double> x ((size_t) length);
    // The window falls to 0 at both ends, which keeps a strong partial from leaking across the
    // spectrum and hiding the weak ones looked for. Length must be at least 2, since it divides by
    // length - 1.
    for (int n = 0; n < length; ++n)
        x[(size_t) n] = 0.5 * (b.getSample (0, from + n) + b.getSample (1, from + n))
                        * (0.5 - 0.5 * std::cos (twoPi * n / (length - 1)));
    return x;
}

/** Power at one frequency (Goertzel). */
double powerAt (const std::vector<double>& x, double frequency, double sampleRate)
{
    const auto coefficient = 2.0 * std::cos (twoPi * frequency / sampleRate);
    double s1 = 0.0, s2 = 0.0;
    for (const auto v : x)
    {
        const auto s = v + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude, not scaled by the length of x. It is meaningful as a ratio between
    // frequencies measured on the same x, which is how the tests use it.
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

double frequencyOf (int note)
{
    // Equal temperament from A at note 69: note 60 is nine semitones lower, 440 * 2^(-9/12), about
    // 261.6 Hz.
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

/** Expects the chord's fundamentals to stand out from every other semitone
    between the note below its lowest and the note above its highest. */
void expectFundamentals (const juce::AudioBuffer<float>& b, const std::vector<int>& chord, double sampleRate)
{
    // Covers 0.1 to 0.5 s, so the chord must be held that long. A Hann window of 0.4 s resolves
    // about 5 Hz to either side, while notes 59 and 60 lie about 15 Hz apart.
    const auto x = windowedMono (b, samplesOf (0.1, sampleRate), samplesOf (0.4, sampleRate));
    double weakestChordNote = 1.0e30, strongestOther = 0.0;
    // The chord must be in ascending order, as its ends set the range. For 60, 64, 67 the loop
    // visits 59 to 68, and the seven notes outside the chord compete for strongestOther.
    for (int note = chord.front() - 1; note <= chord.back() + 1; ++note)
    {
        const auto power = powerAt (x, frequencyOf (note), sampleRate);
        if (std::find (chord.begin(), chord.end(), note) != chord.end())
            weakestChordNote = std::min (weakestChordNote, power);
        else
            strongestOther = std::max (strongestOther, power);
    }
    EXPECT_GT (weakestChordNote, 1000.0 * strongestOther) << "30 dB between the chord and its neighbours";
}

const std::vector<int> cMajor { 60, 64, 67 };
// The click tests use this lower chord because its waveform moves slowly, which leaves a sudden
// jump standing out from the natural slopes.
const std::vector<int> lowCMajor { 48, 52, 55 };

std::vector<Timed> hold (const std::vector<int>& chord, int sample = 0, int velocity = 100)
{
    std::vector<Timed> out;
    for (const auto n : chord)
        out.push_back (noteOn (sample, n, velocity));
    return out;
}

std::vector<Timed> letGo (const std::vector<int>& chord, int sample)
{
    std::vector<Timed> out;
    for (const auto n : chord)
        out.push_back (noteOff (sample, n));
    return out;
}
} // namespace

TEST (PreviewInstrument, ChordSoundsAtItsFundamentals)
{
    const auto out = play (hold (cMajor), samplesOf (0.6, 48000.0));
    expectFundamentals (out, cMajor, 48000.0);
}

TEST (PreviewInstrument, OutputStaysLinearAtNormalLevelsAndWithinFullScaleAtAny)
{
    // A realistic chord never reaches the saturator: half the level is
    // exactly half the output.
    const auto chord = hold ({ 60, 64, 67, 72 });
    const auto numSamples = samplesOf (1.0, 48000.0);
    PreviewInstrument half;
    // Set before the first render, the level has to apply from the first sample; a glide down from
    // 1 would break the exact comparison below.
    half.setLevel (0.5f);
    half.prepare (48000.0);
    const auto full = play (chord, numSamples);
    const auto halved = play (half, chord, numSamples);
    EXPECT_LT (peak (full), 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (halved.getSample (ch, i), 0.5f * full.getSample (ch, i)) << "channel " << ch << " sample " << i;

    // Sixteen notes over four octaves at full velocity with a top line of
    // eighths above them.
    std::vector<int> sixteen;
    // Notes 36, 39 and so on up to 81, all below the top line, which moves between 86 and 97.
    for (int i = 0; i < 16; ++i)
        sixteen.push_back (36 + i * 3);
    auto loudest = hold (sixteen, 0, 127);
    for (int i = 0; i < 16; ++i)
    {
        // Steps of 5 modulo 12 give 86, 91, 96, 89 and so on, so neighbouring notes differ. Each
        // lasts 5990 samples and leaves a gap of 10 before the next; sixteen times 6000 samples
        // fill the 2 s render.
        const auto top = 86 + (i * 5) % 12;
        loudest.push_back (noteOn (i * 6000, top, 127));
        loudest.push_back (noteOff (i * 6000 + 5990, top));
    }
    for (const auto level : { 1.0f, 4.0f })
    {
        SCOPED_TRACE (level);
        PreviewInstrument instrument;
        instrument.setLevel (level);
        const auto out = play (instrument, loudest, samplesOf (2.0, 48000.0));
        EXPECT_LE (peak (out), 1.0f);
        // The lower bound keeps an instrument that merely turns itself down from passing the limit
        // above.
        EXPECT_GT (peak (out), 0.5f);
        // peak would miss a NaN, because std::max keeps the old value when a comparison with NaN
        // is false, so finiteness needs its own check.
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (out.getSample (0, i)) && std::isfinite (out.getSample (1, i)));
    }
}

TEST (PreviewInstrument, EndingsAreClickFreeAndReachExactSilence)
{
    constexpr double sr = 48000.0;
    const auto end = samplesOf (0.5, sr);
    struct Case
    {
        const char* what;
        std::vector<Timed> ending;
        double earliestSilence; // seconds after the ending; negative: keeps sounding
        double latestSilence;
    };
    // Note-offs must match the channel of the note, while controllers 120 and 123 end the notes
    // whatever channel they arrive on, and do so with a much shorter fade. The last case lets go
    // 4800 samples, or 0.1 s, after the ending begins, which moves its usual 0.2 to 0.4 s to 0.3
    // to 0.5 s.
    const Case cases[] {
        { "note-offs", letGo (lowCMajor, end), 0.2, 0.4 },
        { "velocity-0 note-ons", { noteOn (end, 48, 0), noteOn (end, 52, 0), noteOn (end, 55, 0) }, 0.2, 0.4 },
        { "note-offs on another channel", { noteOff (end, 48, 2), noteOff (end, 52, 2), noteOff (end, 55, 2) }, -1.0, -1.0 },
        { "all notes off", { controller (end, 123) }, 0.005, 0.015 },
        { "all sound off", { controller (end, 120) }, 0.005, 0.015 },
        { "all notes off on another channel", { controller (end, 123, 9) }, 0.005, 0.015 },
        { "the chord again, then note-offs", hold (lowCMajor, end, 60) + letGo (lowCMajor, end + 4800), 0.3, 0.5 },
    };
    // Each ending lands at several points of the waveform: a cut anywhere
    // but at a zero crossing would jump.
    for (const auto& c : cases)
        for (const auto shift : { 0, 37, 74, 111, 148 })
        {
            SCOPED_TRACE (std::string (c.what) + ", shifted by " + std::to_string (shift));
            auto events = hold (lowCMajor, 0, 127);
            for (auto e : c.ending)
            {
                e.sample += shift;
                events.push_back (e);
            }
            PreviewInstrument instrument;
            instrument.prepare (sr);
            // The latest silence allowed is about 1.0 s into the render, so 1.2 s leaves a silent
            // tail to find.
            const auto out = play (instrument, events, samplesOf (1.2, sr));

            // The partials' own slopes stay below 6% of the peak per
            // sample for this low chord; a jump at an edge would not.
            EXPECT_LT (largestStep (out), 0.08f * peak (out));
            const auto silence = silentFrom (out);
            if (c.earliestSilence < 0.0)
            {
                // Still sounding at the last sample: the three notes must have ignored the other
                // channel's note-offs.
                EXPECT_EQ (silence, out.getNumSamples());
                EXPECT_EQ (instrument.activeVoices(), 3);
                continue;
            }
            // With end at 24000 and a shift of 37, silence from sample 36037 gives 12000 / 48000 =
            // 0.25 s.
            const auto silentAfter = (silence - end - shift) / sr;
            EXPECT_GE (silentAfter, c.earliestSilence);
            EXPECT_LE (silentAfter, c.latestSilence);
            EXPECT_EQ (instrument.activeVoices(), 0);
        }
}

TEST (PreviewInstrument, StartsWithoutAClick)
{
    // Notes starting alone, in a chord, at once and one after another, at
    // the softest and hardest.
    for (const auto velocity : { 1, 64, 127 })
        for (const auto spacing : { 0, 53 })
        {
            SCOPED_TRACE ("velocity " + std::to_string (velocity) + ", spacing " + std::to_string (spacing));
            // The first note comes at sample 100 so that the step out of silence lies inside the
            // range largestStep examines.
            std::vector<Timed> events;
            for (size_t i = 0; i < lowCMajor.size(); ++i)
                events.push_back (noteOn (100 + (int) i * spacing, lowCMajor[i], velocity));
            const auto out = play (events, samplesOf (0.2, 48000.0));
            // Relative to the peak, so velocity 1 is held to the same standard as 127.
            EXPECT_LT (largestStep (out), 0.08f * peak (out));
        }
}

TEST (PreviewInstrument, SameOutputWhateverTheBlockSizes)
{
    constexpr double sr = 48000.0;
    const auto numSamples = samplesOf (1.6, sr);
    // Chords, a top line, a retriggered pitch, velocity-0 note-offs, all
    // notes off and the start of a new chord.
    auto events = hold ({ 48, 55, 60, 64 }, 3) + hold ({ 72 }, 777);
    // None of the event times is a multiple of 512, so in blocks of 512 they fall inside a block:
    // 9001 is offset 297 of the block starting at 8704.
    events.push_back (noteOn (9001, 76, 90));
    events.push_back (noteOn (15000, 72, 0));
    events.push_back (noteOn (20000, 64, 110));
    events.push_back (noteOff (30011, 76));
    events = events + letGo ({ 48, 55, 60 }, 40000);
    // Note 64 was struck again at 20000 and has had no note-off, so it is still held when this
    // arrives.
    events.push_back (controller (52345, 123));
    events = events + hold ({ 50, 57, 62, 65 }, 53000) + letGo ({ 50, 57, 62, 65 }, 64001);

    PreviewInstrument whole;
    const auto reference = play (whole, events, numSamples, { numSamples });
    // Two silent renders would also match, so the reference must first be shown to sound.
    ASSERT_GT (peak (reference), 0.1f);

    struct Case
    {
        const char* what;
        std::vector<int> blockSizes;
    };
    const Case cases[] {
        { "single samples", { 1 } },
        { "7", { 7 } },
        { "512", { 512 } },
        { "4096", { 4096 } },
        { "1, 7, 512 and 4096 mixed", { 1, 7, 512, 4096, 7, 1, 4096, 512, 1 } },
    };
    // Equality is exact, so anything that advanced once per block instead of once per sample would
    // show up here.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreviewInstrument instrument;
        const auto out = play (instrument, events, numSamples, c.blockSizes);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (out.getSample (ch, i), reference.getSample (ch, i)) << "channel " << ch << " sample " << i;
    }

    // Ranges of one buffer with the whole render's MIDI, in the buffer's time.
    juce::MidiBuffer midi;
    // Unlike in play, positions stay relative to the whole buffer. Each render call sees the full
    // list and must act on just the events in its own range, or the notes would be struck again
    // and again.
    for (const auto& e : events)
        midi.addEvent (e.message, e.sample);
    juce::AudioBuffer<float> out (2, numSamples);
    out.clear();
    PreviewInstrument ranges;
    const int sizes[] { 7, 4096, 1, 512 };
    for (int start = 0, b = 0; start < numSamples; ++b)
    {
        const auto n = std::min (sizes[b % 4], numSamples - start);
        ranges.render (out, midi, start, n);
        start += n;
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (out.getSample (ch, i), reference.getSample (ch, i)) << "ranges, channel " << ch << " sample " << i;
}

TEST (PreviewInstrument, SoundsAlikeAtEverySampleRate)
{
    // Level over the held chord, and when the release ends, in seconds.
    auto measure = [] (double sr)
    {
        const auto out = play (hold (cMajor) + letGo (cMajor, samplesOf (0.5, sr)), samplesOf (1.0, sr), sr);
        double sum = 0.0;
        const auto from = samplesOf (0.1, sr), to = samplesOf (0.5, sr);
        for (int i = from; i < to; ++i)
            sum += out.getSample (0, i) * out.getSample (0, i);
        return std::make_tuple (out, std::sqrt (sum / (to - from)), silentFrom (out) / sr - 0.5);
    };
    const auto reference = std::get<1> (measure (48000.0));

    for (const auto sr : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (sr);
        const auto [out, rms, releaseSeconds] = measure (sr);
        expectFundamentals (out, cMajor, sr);
        // A tolerance of 3% in amplitude, about 0.26 dB.
        EXPECT_NEAR (rms / reference, 1.0, 0.03);
        EXPECT_GE (releaseSeconds, 0.2);
        EXPECT_LE (releaseSeconds, 0.4);
    }
}

TEST (PreviewInstrument, HighNotesDoNotAlias)
{
    // Notes whose bright inharmonic partial (and for C8 at 22050 Hz the
    // third harmonic too) lies above half the rate: folded back, it would
    // sound between the harmonics.
    struct Case
    {
        double sampleRate;
        int note;
    };
    for (const auto c : { Case { 22050.0, 96 }, Case { 22050.0, 108 }, Case { 44100.0, 108 }, Case { 48000.0, 108 } })
    {
        const auto sr = c.sampleRate;
        SCOPED_TRACE (std::to_string (sr) + " Hz, note " + std::to_string (c.note));
        const auto out = play (hold ({ c.note }, 0, 127), samplesOf (0.5, sr), sr);
        const auto f = frequencyOf (c.note);
        const auto x = windowedMono (out, samplesOf (0.01, sr), samplesOf (0.2, sr));
        const auto fundamental = powerAt (x, f, sr);
        // Probes lie 5 Hz apart, closer than the roughly 20 Hz width that a 0.2 s Hann window
        // gives a pure tone, so a folded partial cannot slip between two of them.
        for (double probe = 100.0; probe < sr / 2; probe += 5.0)
        {
            // Probes within 40 Hz of a true harmonic are skipped. For note 108 (4186 Hz) at 22050
            // Hz, the third harmonic, 12558 Hz, would fold to 9492 Hz; the nearest harmonic there
            // is 8372 Hz, so the probes around it are checked.
            const auto harmonic = std::round (probe / f);
            if (harmonic >= 1.0 && std::abs (probe - harmonic * f) < 40.0)
                continue;
            ASSERT_LT (powerAt (x, probe, sr), 1.0e-6 * fundamental) << probe << " Hz";
        }
    }
}

TEST (PreviewInstrument, StealingKeepsVoicesBoundedAndClickFree)
{
    constexpr double sr = 48000.0;
    // 80 held notes over two octaves on four channels, one every 2 ms or
    // all at once.
    for (const auto spacing : { 96, 0 })
    {
        SCOPED_TRACE ("spacing " + std::to_string (spacing));
        std::vector<Timed> events;
        // The pairs of note and channel are all different, so nothing here is a retrigger: i = 30
        // gives note 41 on channel 2. At a spacing of 96 the last note starts at sample 7684, well
        // before the voices are counted.
        for (int i = 0; i < 80; ++i)
            events.push_back (noteOn (100 + i * spacing, 36 + i % 25, 80, 1 + i / 25));
        PreviewInstrument instrument;
        const auto out = play (instrument, events, samplesOf (1.0, sr));

        EXPECT_EQ (instrument.activeVoices(), PreviewInstrument::maxPolyphony);
        EXPECT_LE (peak (out), 1.0f);
        EXPECT_GT (peak (out, samplesOf (0.9, sr)), 0.05f) << "the newest notes still sound";
        EXPECT_LT (largestStep (out), 0.08f * peak (out));
    }
}

TEST (PreviewInstrument, LevelChangesGlide)
{
    constexpr double sr = 48000.0;
    const auto numSamples = samplesOf (0.6, sr);
    const auto change = samplesOf (0.3, sr);
    const auto chord = hold (lowCMajor);
    PreviewInstrument steady, changed;
    const auto reference = play (steady, chord, numSamples);
    const auto out = play (changed, chord, numSamples, { 512 }, [&] (int start)
                           {
                               // The first block starting at or after 14400 starts at 14848, so
                               // the glide begins there. Later blocks set the same value again,
                               // which must not disturb it.
                               if (start >= change)
                                   changed.setLevel (0.25f);
                           });

    // The gain, seen where the reference is loud enough to divide by.
    const auto loudEnough = 0.2f * peak (reference);
    double previous = 1.0;
    int previousAt = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto r = reference.getSample (0, i);
        if (std::abs (r) < loudEnough)
            continue;
        const auto g = out.getSample (0, i) / r;
        // Between the two branches lies the glide, judged by the direction and speed checks below.
        // Begun at 14848 and lasting 20 ms, it ends near 15808, before the settled check starts
        // after 16800.
        if (i < change)
        {
            ASSERT_NEAR (g, 1.0, 1.0e-6) << i;
        }
        else if (i > change + samplesOf (0.05, sr))
        {
            ASSERT_NEAR (g, 0.25, 1.0e-4) << i;
        }
        ASSERT_LE (g, previous + 1.0e-5) << i;
        // No faster than from 1 to 0.25 in 20 ms.
        ASSERT_LE (previous - g, (i - previousAt) * 0.75 / samplesOf (0.02, sr) + 1.0e-5) << i;
        // Quiet samples are skipped, so the position is kept with the gain and the allowance grows
        // with the gap: 0.75 / 960 is about 0.00078 per sample, or 0.0078 across ten.
        previous = g;
        previousAt = i;
    }
}

TEST (PreviewInstrument, SwitchedOffItFadesOutAndIgnoresNotesUntilOnAgain)
{
    constexpr double sr = 48000.0;
    const auto offAt = samplesOf (0.3, sr), onAt = samplesOf (0.7, sr), nextNote = samplesOf (0.8, sr);
    PreviewInstrument instrument;
    // Stays at -1, and fails the check below, if no block starts exactly at the moment of
    // sampling.
    int voicesWhileOff = -1;
    const auto events = hold (lowCMajor) + hold ({ 60 }, samplesOf (0.5, sr)) + hold ({ 67 }, nextNote);
    // Blocks of 480 put 0.3, 0.6 and 0.7 s on block starts (blocks 30, 60 and 70). With 512 the
    // equality test for 0.6 s would never hold.
    const auto out = play (instrument, events, samplesOf (1.0, sr), { 480 }, [&] (int start)
                           {
                               instrument.setEnabled (start < offAt || start >= onAt);
                               if (start == samplesOf (0.6, sr))
                                   voicesWhileOff = instrument.activeVoices();
                           });

    EXPECT_LT (largestStep (out, offAt, onAt), largestStep (out, 1, offAt));
    EXPECT_EQ (voicesWhileOff, 0);
    // Sound in the first 10 ms shows a fade instead of a cut.
    EXPECT_GT (peak (out, offAt, offAt + samplesOf (0.01, sr)), 0.0f);
    // The range runs past onAt, so it also shows that neither the chord, which never got its
    // note-offs, nor the ignored note returns when the instrument is switched on.
    EXPECT_EQ (peak (out, offAt + samplesOf (0.05, sr), nextNote), 0.0f) << "faded out; the note played while off is silent";
    EXPECT_GT (peak (out, nextNote + samplesOf (0.05, sr)), 0.02f) << "plays again once on";
}

TEST (PreviewInstrument, AddsToTheBufferWhateverItsChannels)
{
    const auto numSamples = samplesOf (0.2, 48000.0);
    const auto stereo = play (hold (cMajor), numSamples);
    for (const auto channels : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (std::to_string (channels) + " channels");
        PreviewInstrument instrument;
        juce::AudioBuffer<float> out (channels, numSamples);
        // A non-zero background tells adding from overwriting.
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (out.getWritePointer (ch), 0.25f, numSamples);
        juce::MidiBuffer midi;
        for (const auto& e : hold (cMajor))
            midi.addEvent (e.message, e.sample);
        instrument.render (out, midi, 0, numSamples);

        EXPECT_EQ (instrument.activeVoices(), 3) << "the voices follow the MIDI even with nowhere to play";
        for (int i = 0; i < numSamples; ++i)
        {
            const auto l = stereo.getSample (0, i), r = stereo.getSample (1, i);
            if (channels == 1)
            {
                // Mono receives the average of left and right.
                ASSERT_EQ (out.getSample (0, i), 0.25f + 0.5f * (l + r)) << i;
            }
            if (channels >= 2)
            {
                ASSERT_EQ (out.getSample (0, i), 0.25f + l) << i;
                ASSERT_EQ (out.getSample (1, i), 0.25f + r) << i;
            }
            if (channels == 3)
            {
                // Channels beyond the first two are left as they were.
                ASSERT_EQ (out.getSample (2, i), 0.25f) << i;
            }
        }
    }
}

TEST (PreviewInstrument, ResetSilencesAtOnce)
{
    PreviewInstrument instrument;
    // No note-offs are sent, so the chord is still held when reset comes.
    const auto before = play (instrument, hold (cMajor), 4800);
    ASSERT_GT (peak (before), 0.05f);
    instrument.reset();
    EXPECT_EQ (instrument.activeVoices(), 0);
    EXPECT_EQ (peak (play (instrument, {}, 4800)), 0.0f);
}

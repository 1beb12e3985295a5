#include "plugin/PreviewVoice.h"

#include <algorithm>
#include <cmath>

namespace cb
{

namespace
{
constexpr double twoPi = 6.283185307179586;

// A 2048-point table with linear interpolation is within 1.2e-6 of a sine,
// far below anything audible, at a few operations per sample.
constexpr int tableBits = 11;
constexpr uint32_t tableSize = 1u << tableBits;
constexpr int fractionBits = 32 - tableBits;
constexpr uint32_t fractionMask = (1u << fractionBits) - 1;
constexpr float fractionScale = 1.0f / (float) (1u << fractionBits);

struct SineTable
{
    SineTable()
    {
        for (uint32_t i = 0; i <= tableSize; ++i)
            values[i] = (float) std::sin (twoPi * (double) i / (double) tableSize);
    }

    std::array<float, tableSize + 1> values {}; // one extra point for the interpolation
};

const SineTable sineTable;

inline float sineAt (uint32_t phase) noexcept
{
    const auto index = phase >> fractionBits;
    const auto fraction = (float) (phase & fractionMask) * fractionScale;
    const auto a = sineTable.values[index];
    return a + (sineTable.values[index + 1] - a) * fraction;
}

// The tone. Partials above 45% of the sample rate are left out rather than
// aliased.
constexpr std::array<double, 4> partialRatios { 1.0, 2.0, 3.0, 6.92 };
constexpr double highestPartial = 0.45;
// Fraction of each partial's peak it decays towards while the key is held.
constexpr std::array<float, 4> sustainFloors { 0.4f, 0.12f, 0.0f, 0.0f };
// Decay times relative to the fundamental's; the tine's is absolute.
constexpr std::array<double, 3> relativeDecays { 1.0, 0.55, 0.35 };
constexpr double tineDecaySeconds = 0.09;

// Peak level of one voice at full velocity before the partials add up: a
// four-note chord at velocity 100 peaks near 0.3, and only chords of a dozen
// notes and more at full velocity reach the output saturator.
constexpr float voiceGain = 0.14f;

constexpr double releaseSeconds = 0.3;
constexpr double quickFadeSeconds = 0.01;
// The release follows exp (-t / tau) from 1 down to exp (-releaseDepth),
// rescaled so that it ends at exactly zero after releaseSeconds.
constexpr double releaseDepth = 4.0;
const float releaseEnd = (float) std::exp (-releaseDepth);
const float releaseScale = 1.0f / (1.0f - releaseEnd);

constexpr double maxPan = 0.35; // of the way to either side, for the lowest and highest notes

double frequencyOf (int note) noexcept
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

/** Time constant of the fundamental's decay: about 2.4 s at middle C,
    halving every two octaves up. */
double fundamentalDecaySeconds (int note) noexcept
{
    return std::clamp (2.4 * std::pow (2.0, -(note - 60) / 24.0), 0.35, 5.0);
}
} // namespace

PreviewVoice::Timing PreviewVoice::Timing::forSampleRate (double sampleRate) noexcept
{
    Timing t;
    t.sampleRate = sampleRate;
    t.releaseCoefficient = (float) std::exp (-releaseDepth / (releaseSeconds * sampleRate));
    t.quickFadeSamples = (float) (quickFadeSeconds * sampleRate);
    return t;
}

void PreviewVoice::start (int note, int channel, int velocity, uint32_t seed, uint32_t startIndex, const Timing& timing) noexcept
{
    const auto v = std::clamp (velocity, 1, 127) / 127.0;
    // 12% of full level at the softest, a gentle curve up to the hardest.
    const auto loud = 0.12 + 0.88 * std::pow (v, 1.6);
    // High notes are darker, as on the real instrument.
    const auto track = std::clamp (1.0 - (note - 60) / 60.0, 0.35, 1.0);
    // The overtones grow with velocity, the tine fastest: harder is brighter as well as louder.
    const std::array<double, partialCount> peaks { 1.0,
                                                   (0.15 + 0.3 * v) * track,
                                                   (0.03 + 0.14 * v) * track,
                                                   (0.02 + 0.28 * v * v) * track };
    const auto fundamentalDecay = fundamentalDecaySeconds (note);
    const auto sr = timing.sampleRate;
    const auto f = frequencyOf (note);

    for (size_t k = 0; k < partialCount; ++k)
    {
        const auto cyclesPerSample = f * partialRatios[k] / sr;
        const auto audible = cyclesPerSample < highestPartial;
        const auto peak = audible ? (double) voiceGain * loud * peaks[k] : 0.0;
        const auto decaySeconds = k < relativeDecays.size() ? fundamentalDecay * relativeDecays[k] : tineDecaySeconds;
        increment[k] = audible ? (uint32_t) (cyclesPerSample * 4294967296.0) : 0u; // 2^32 per cycle
        phase[k] = seed * (uint32_t) (2 * k + 1);
        floor[k] = (float) (peak * sustainFloors[k]);
        above[k] = (float) (peak * (1.0 - sustainFloors[k]));
        decay[k] = (float) std::exp (-1.0 / (decaySeconds * sr));
    }

    // Harder notes speak faster: 4 ms at the softest, 2 ms at the hardest.
    attackStep = (float) (1.0 / ((0.004 - 0.002 * v) * sr));
    releaseCoefficient = timing.releaseCoefficient;
    const auto pan = std::clamp ((note - 64) / 48.0, -1.0, 1.0) * maxPan;
    const auto angle = twoPi / 8.0 * (1.0 + pan); // constant power: pi/4 is the centre
    panLeft = (float) std::cos (angle);
    panRight = (float) std::sin (angle);

    noteNumber = note;
    midiChannel = channel;
    order = startIndex;
    gate = 0.0f;
    stage = Stage::Attack;
}

void PreviewVoice::release() noexcept
{
    if (! isKeyDown())
        return;
    releaseFrom = gate;
    releaseCurve = 1.0f;
    stage = Stage::Releasing;
}

void PreviewVoice::fadeOut (const Timing& timing) noexcept
{
    if (! isActive() || isFading())
        return;
    if (gate <= 0.0f)
    {
        stop(); // not yet heard
        return;
    }
    fadeStep = gate / std::max (1.0f, timing.quickFadeSamples);
    stage = Stage::Fading;
}

float PreviewVoice::loudness() const noexcept
{
    float sum = 0.0f;
    for (size_t k = 0; k < partialCount; ++k)
        sum += floor[k] + above[k];
    return gate * sum;
}

float PreviewVoice::nextGate() noexcept
{
    switch (stage)
    {
        case Stage::Attack:
            gate += attackStep;
            if (gate >= 1.0f)
            {
                gate = 1.0f;
                stage = Stage::Held;
            }
            break;
        case Stage::Releasing:
            releaseCurve *= releaseCoefficient;
            gate = releaseCurve > releaseEnd ? releaseFrom * (releaseCurve - releaseEnd) * releaseScale : 0.0f;
            break;
        case Stage::Fading:
            gate = std::max (0.0f, gate - fadeStep);
            break;
        case Stage::Held:
        case Stage::Idle:
            break;
    }
    if (gate <= 0.0f && (stage == Stage::Releasing || stage == Stage::Fading))
        stop();
    return gate;
}

void PreviewVoice::render (float* left, float* right, int numSamples) noexcept
{
    // Worked on as locals: for all the compiler knows, left and right could
    // point into the members, which would reload them after every store.
    auto phases = phase;
    auto decaying = above;
    const auto steps = increment;
    const auto floors = floor;
    const auto factors = decay;
    const auto toLeft = panLeft;
    const auto toRight = panRight;
    auto nextSample = [&]
    {
        float sum = 0.0f;
        for (size_t k = 0; k < partialCount; ++k)
        {
            decaying[k] *= factors[k];
            sum += (floors[k] + decaying[k]) * sineAt (phases[k]);
            phases[k] += steps[k]; // wraps around the cycle
        }
        return sum;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        if (stage == Stage::Held)
        {
            // Most of the time: the gate is open, so nothing else changes.
            for (; i < numSamples; ++i)
            {
                const auto s = nextSample();
                left[i] += s * toLeft;
                right[i] += s * toRight;
            }
            break;
        }

        const auto g = nextGate();
        if (! isActive())
            break;
        const auto s = nextSample() * g;
        left[i] += s * toLeft;
        right[i] += s * toRight;
    }

    phase = phases;
    above = decaying;
}

} // namespace cb

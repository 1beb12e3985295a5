#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cb
{

/** One note of the preview instrument: a soft electric-piano tone made of
    four sine partials (fundamental, second and third harmonic and a slightly
    inharmonic "tine" partial) under a gate envelope.

    Harder notes are louder and brighter; every partial decays exponentially
    while the key is held, the upper ones faster, towards a quiet sustain so
    that long chords stay audible. The gate opens with a short ramp, releases
    along a curve that ends at exactly zero, and can fade out within a few
    milliseconds when the voice is stolen or retriggered. Envelope times are
    in seconds, so the tone is the same at every sample rate.

    Audio thread only: a plain value, no allocation. */
class PreviewVoice
{
public:
    /** The sample-rate dependent constants every voice shares. */
    struct Timing
    {
        double sampleRate = 48000.0;
        float releaseCoefficient = 1.0f; // per-sample factor of the release curve
        float quickFadeSamples = 1.0f;   // length of a steal / retrigger / all-off fade

        static Timing forSampleRate (double sampleRate) noexcept;
    };

    /** Starts the note from silence; seed picks the partials' start phases. */
    void start (int note, int channel, int velocity, uint32_t seed, uint32_t order, const Timing& timing) noexcept;

    /** Key up: releases from wherever the gate is. */
    void release() noexcept;

    /** Fades to silence within Timing::quickFadeSamples. */
    void fadeOut (const Timing& timing) noexcept;

    /** Silent at once. */
    void stop() noexcept { stage = Stage::Idle; }

    /** Adds numSamples of the voice to left and right; stops the voice once
        it has reached silence. */
    void render (float* left, float* right, int numSamples) noexcept;

    bool isActive() const noexcept { return stage != Stage::Idle; }
    bool isFading() const noexcept { return stage == Stage::Fading; }
    bool isReleasing() const noexcept { return stage == Stage::Releasing; }
    bool isKeyDown() const noexcept { return stage == Stage::Attack || stage == Stage::Held; }
    bool plays (int note, int channel) const noexcept { return noteNumber == note && midiChannel == channel; }

    /** Roughly how loud the voice is now, to choose which one to steal. */
    float loudness() const noexcept;

    /** The order of its note-on among all notes started, oldest lowest. */
    uint32_t startOrder() const noexcept { return order; }

private:
    enum class Stage : uint8_t
    {
        Idle,
        Attack,
        Held,
        Releasing,
        Fading
    };

    static constexpr std::size_t partialCount = 4;

    float nextGate() noexcept;

    // Each partial is floor + above, with above decaying exponentially.
    std::array<uint32_t, partialCount> phase {};
    std::array<uint32_t, partialCount> increment {};
    std::array<float, partialCount> floor {};
    std::array<float, partialCount> above {};
    std::array<float, partialCount> decay {};

    Stage stage = Stage::Idle;
    float gate = 0.0f;
    float attackStep = 0.0f;
    float releaseFrom = 0.0f;
    float releaseCurve = 1.0f;
    float releaseCoefficient = 1.0f;
    float fadeStep = 0.0f;
    float panLeft = 0.0f;
    float panRight = 0.0f;
    int noteNumber = -1;
    int midiChannel = -1;
    uint32_t order = 0;
};

} // namespace cb

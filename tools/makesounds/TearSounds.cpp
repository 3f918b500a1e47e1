/*
 * Synthesises three short mono effects from two building blocks, a gliding sine and filtered
 * noise. Each effect takes a zeroed buffer, adds one or two voices to it and passes the sum
 * through Limit before returning it. Voices run from their start time to the end of the buffer, so
 * the buffer length also sets how fast a glide moves.
 */
#include "TearSounds.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = 22050;

class Noise
{
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    float Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t m_state;
};

Pcm Buffer(double seconds)
{
    Pcm pcm;
    pcm.channels = 1;
    pcm.rate = kRate;
    pcm.samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
    return pcm;
}

// A sine gliding from one pitch to another, fading at the rate given.
void AddGlide(Pcm& pcm, double from, double to, float level, double fade, double start = 0.0)
{
    double phase = 0.0;
    const size_t first = static_cast<size_t>(start * pcm.rate);
    for (size_t i = first; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i - first) / pcm.rate;
        const double length = static_cast<double>(pcm.Frames() - first) / pcm.rate;
        // Moves in a straight line over the time left after start: 900 to 420 Hz passes 660 Hz
        // halfway. The phase is summed because the pitch changes.
        const double frequency = from + (to - from) * (t / length);
        phase += kTwoPi * frequency / pcm.rate;
        pcm.samples[i] += level * static_cast<float>(std::sin(phase) * std::exp(-t * fade));
    }
}

// Noise through a one-pole filter (smoothing 0 bright, near 1 dull), fading at the rate given.
void AddNoise(Pcm& pcm, uint32_t seed, float smoothing, float level, double fade, double start = 0.0)
{
    Noise noise(seed);
    float smooth = 0.0f;
    const size_t first = static_cast<size_t>(start * pcm.rate);
    for (size_t i = first; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i - first) / pcm.rate;
        smooth = smooth * smoothing + noise.Next() * (1.0f - smoothing);
        pcm.samples[i] += smooth * level * static_cast<float>(std::exp(-t * fade));
    }
}

void Limit(Pcm& pcm)
{
    for (float& sample : pcm.samples)
        sample = std::tanh(sample);
}

} // namespace

Pcm MakeTearFire()
{
    Pcm pcm = Buffer(0.12);
    AddGlide(pcm, 900.0, 420.0, 0.6f, 30.0);
    Limit(pcm);
    return pcm;
}

Pcm MakeTearCrack()
{
    Pcm pcm = Buffer(0.1);
    // The level of 1.2 can exceed full scale, so this relies on Limit.
    AddNoise(pcm, 9, 0.1f, 1.2f, 60.0);
    Limit(pcm);
    return pcm;
}

Pcm MakeTearKnock()
{
    Pcm pcm = Buffer(0.16);
    AddGlide(pcm, 520.0, 500.0, 0.5f, 50.0);
    // By 0.07 s the first knock has decayed to exp(-3.5), about 3 %, so the two are heard apart.
    AddGlide(pcm, 620.0, 600.0, 0.4f, 50.0, 0.07);
    Limit(pcm);
    return pcm;
}

/*
 * Synthesises a bank of short waveforms and drum sounds as signed 8-bit samples. It is built in
 * full on the first call to Get and only read afterwards. The wave number selects a family of
 * shapes, and each wave is scaled to a common peak. Drums lie end to end in one store and are
 * found by slot through their offsets and lengths.
 */
#include "Sound/OrgBank.h"

#include <cmath>

namespace ZIRK::Sound {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Small deterministic noise so the bank is identical on every run.
class NoiseSource
{
public:
    explicit NoiseSource(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    // Uniform in [-1, 1].
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        // The upper 24 bits are used: 0 gives -1, 8388608 gives 0, and the largest value falls
        // just short of 1.
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    uint32_t m_state;
};

double BasicWave(int wave, double x)
{
    switch (wave)
    {
    case 0: return std::sin(kTwoPi * x);
    case 1: return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
    case 2: return 2.0 * x - 1.0;
    default: return x < 0.5 ? 1.0 : -1.0;
    }
}

double PulseWave(int wave, double x)
{
    // The high part of the cycle widens with the wave number: 0.05 at wave 4, 0.5 at wave 12.
    const double duty = 0.05 + 0.9 * (wave - 4) / 16.0;
    return x < duty ? 1.0 : -1.0;
}

double HarmonicWave(int wave, double x)
{
    double sum = 0.0;
    for (int harmonic = 1; harmonic <= 8; ++harmonic)
    {
        // The product wraps at 32 bits before the shift, and each harmonic then reads its own
        // three bits as a weight from 0 to 7.
        const uint32_t bits = static_cast<uint32_t>(wave) * 2654435761u >> (harmonic * 3);
        const double weight = static_cast<double>(bits & 7u) / static_cast<double>(harmonic);
        sum += weight * std::sin(kTwoPi * harmonic * x);
    }
    // The added fundamental keeps the wave from being silent when all the weights are 0.
    return sum + std::sin(kTwoPi * x);
}

double BentSineWave(int wave, double x)
{
    // Wave 60 has depth 0 and is a plain sine; wave 64 has depth 1, and higher numbers bend it
    // further.
    const double depth = (wave - 60) / 4.0;
    return std::sin(kTwoPi * x + depth * std::sin(kTwoPi * x));
}

void Normalise(const double* values, int count, int peak, int8_t* out)
{
    // Starting above zero avoids a division by zero when all values are 0. Results stay within
    // peak, which must itself fit in an int8_t.
    double largest = 1e-9;
    for (int i = 0; i < count; ++i)
        largest = std::fmax(largest, std::fabs(values[i]));
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<int8_t>(std::lround(values[i] / largest * peak));
}

} // namespace

const OrgBank& OrgBank::Get()
{
    // The language makes this initialisation run once even if several threads arrive together.
    static const OrgBank bank;
    return bank;
}

OrgBank::OrgBank()
{
    MakeWaves();
    MakeDrums();
}

void OrgBank::MakeWaves()
{
    for (int wave = 0; wave < kWaveCount; ++wave)
    {
        double values[kWaveLength];
        NoiseSource noise(static_cast<uint32_t>(wave));
        // Carries filtered noise from sample to sample for waves from 80 up: wave 80 keeps none of
        // the previous value, wave 90 keeps half.
        double smooth = 0.0;
        for (int i = 0; i < kWaveLength; ++i)
        {
            const double x = i / static_cast<double>(kWaveLength);
            if (wave < 4)
                values[i] = BasicWave(wave, x);
            else if (wave < 20)
                values[i] = PulseWave(wave, x);
            else if (wave < 60)
                values[i] = HarmonicWave(wave, x);
            else if (wave < 80)
                values[i] = BentSineWave(wave, x);
            else
                values[i] = smooth = smooth * (wave - 80) / 20.0 + noise.Next();
        }
        Normalise(values, kWaveLength, kWavePeak, m_waves[wave]);
    }
}

void OrgBank::MakeDrums()
{
    uint32_t offset = 0;
    for (int drum = 0; drum < kDrumCount; ++drum)
    {
        m_drumOffset[drum] = offset;
        const uint32_t length = kDrumLengths[drum];
        NoiseSource noise(1000u + static_cast<uint32_t>(drum));
        double phase = 0.0;
        for (uint32_t i = 0; i < length; ++i)
        {
            const double t = i / 22050.0;
            double value = 0.0;
            switch (drum)
            {
            case 0: // low thump with a falling pitch
                // Phase is summed in cycles because the pitch changes: it falls from 170 Hz
                // towards 50 Hz, and multiplying time by the current pitch would distort the
                // sweep.
                phase += (50.0 + 120.0 * std::exp(-t * 40.0)) / 22050.0;
                value = std::sin(kTwoPi * phase) * std::exp(-t * 12.0);
                break;
            case 1: // snare: noise over a short tone
                phase += 190.0 / 22050.0;
                value = (0.7 * noise.Next() + 0.4 * std::sin(kTwoPi * phase)) * std::exp(-t * 14.0);
                break;
            case 2: // closed hat
                value = noise.Next() * std::exp(-t * 90.0);
                break;
            case 3: // tom
                phase += (110.0 + 40.0 * std::exp(-t * 20.0)) / 22050.0;
                value = std::sin(kTwoPi * phase) * std::exp(-t * 8.0);
                break;
            default: // long cymbal wash
                value = noise.Next() * std::exp(-t * 4.0);
                break;
            }
            // The snare can reach 0.7 + 0.4 = 1.1, which scales to 121 and still fits; a larger
            // factor must keep that below 128.
            m_drumStore[offset + i] = static_cast<int8_t>(std::lround(value * 110.0));
        }
        offset += length;
    }
}

OrgBank::Drum OrgBank::GetSlot(int slot) const
{
    const int index = slot - kFirstDrumSlot;
    // A slot outside the drums gives an empty Drum.
    if (index < 0 || index >= kDrumCount)
        return {};
    return {m_drumStore + m_drumOffset[index], kDrumLengths[index]};
}

// Waves 2, 4, 5 and 6 have slots of their own, not in numeric order; other numbers share 150.
int OrgBank::DrumSlotForWave(int wave)
{
    switch (wave)
    {
    case 2: return 151;
    case 5: return 152;
    case 6: return 153;
    case 4: return 154;
    default: return 150;
    }
}

} // namespace ZIRK::Sound

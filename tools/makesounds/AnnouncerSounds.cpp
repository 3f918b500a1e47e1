#include "AnnouncerSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSyllableSeconds = 0.16;
constexpr double kGapSeconds = 0.04;

// The first two resonances of a handful of vowels, in hertz.
struct Vowel
{
    double first;
    double second;
};
constexpr Vowel kVowels[] = {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {300, 870}, {660, 1720}};

// The card lines, the pill lines and the later cards' lines.
struct IdRange
{
    int first;
    int last;
};
constexpr IdRange kLineRanges[] = {{324, 391}, {399, 412}, {443, 450}, {452, 457}};

// A two-pole resonator: rings at its frequency, so a buzz through it takes on a vowel.
class Resonator
{
public:
    Resonator(double hz, double bandwidth)
    {
        const double r = std::exp(-std::numbers::pi * bandwidth / kRate);
        m_a1 = 2.0 * r * std::cos(kTwoPi * hz / kRate);
        m_a2 = -r * r;
        m_gain = 1.0 - r;
    }

    double Step(double input)
    {
        const double out = m_gain * input + m_a1 * m_y1 + m_a2 * m_y2;
        m_y2 = m_y1;
        m_y1 = out;
        return out;
    }

private:
    double m_a1 = 0, m_a2 = 0, m_gain = 0;
    double m_y1 = 0, m_y2 = 0;
};

// One syllable: a falling buzz shaped into a vowel, fading in and out.
void AddSyllable(std::vector<float>& samples, double pitch, const Vowel& vowel)
{
    Resonator first(vowel.first, 90.0);
    Resonator second(vowel.second, 120.0);
    const size_t count = static_cast<size_t>(kSyllableSeconds * kRate);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double along = static_cast<double>(i) / static_cast<double>(count);
        phase += pitch * (1.0 - 0.15 * along) / kRate;
        const double buzz = 2.0 * (phase - std::floor(phase)) - 1.0;
        const double envelope = std::sin(std::numbers::pi * along);
        const double voiced = first.Step(buzz) + 0.6 * second.Step(buzz);
        samples.push_back(static_cast<float>(voiced * envelope));
    }
    samples.insert(samples.end(), static_cast<size_t>(kGapSeconds * kRate), 0.0f);
}

// Scales the line so its loudest sample reaches peak.
void Normalise(std::vector<float>& samples, float peak)
{
    float loudest = 0.0f;
    for (const float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    if (loudest <= 0.0f)
        return;
    for (float& sample : samples)
        sample *= peak / loudest;
}

} // namespace

std::vector<int> AnnouncerLineIds()
{
    std::vector<int> ids;
    for (const IdRange& range : kLineRanges)
        for (int id = range.first; id <= range.last; ++id)
            ids.push_back(id);
    return ids;
}

Pcm MakeAnnouncerLine(int id)
{
    Pcm pcm;
    pcm.rate = kRate;
    const int syllables = 2 + id % 3;
    const double basePitch = 110.0 + id * 7 % 40;
    for (int syllable = 0; syllable < syllables; ++syllable)
    {
        // The phrase rises on its first syllable and falls to its end, as a name is called out.
        const double contour = syllable == 0 ? 1.15 : 1.0 - 0.08 * syllable;
        const Vowel& vowel = kVowels[static_cast<size_t>(id * 5 + syllable * 3) % std::size(kVowels)];
        AddSyllable(pcm.samples, basePitch * contour, vowel);
    }
    Normalise(pcm.samples, 0.7f);
    return pcm;
}

bool WriteAnnouncerLines(const std::string& resources)
{
    bool ok = true;
    char file[32];
    for (const int id : AnnouncerLineIds())
    {
        std::snprintf(file, sizeof(file), "/sfx/voice_%03d.wav", id);
        ok = WriteWav(resources + file, MakeAnnouncerLine(id), 16) && ok;
    }
    return ok;
}

/*
 * Synthesises short effects and a two-part stereo piece as sample buffers, and composes small
 * songs as lists of notes on a step grid. An effect takes a zeroed mono buffer from MakeBuffer and
 * fills it frame by frame from sines, squares or seeded noise under exponential decays. The stereo
 * piece adds its voices into one buffer and calls Limit last. Its intro and loop share one running
 * pad phase, so their lengths and the rounding of note frequencies depend on each other.
 */
#include "Synth.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = 22050;
// Music voices use frequencies with whole cycles in the intro and in the loop,
// so the intro runs into the loop and the loop into itself without a click.
constexpr double kIntroSeconds = 2.4;
// Twice kIntroSeconds, so whole cycles in the intro are whole cycles here too.
constexpr double kLoopSeconds = 4.8;

class Noise
{
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    float Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator. The other 24 fit
        // a float exactly: 0 maps to -1, 2^23 to 0, and the result stays below 1.
        return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t m_state;
};

Pcm MakeBuffer(int channels, double seconds, int rate = kRate)
{
    Pcm pcm;
    pcm.channels = channels;
    pcm.rate = rate;
    // Cuts to whole frames before multiplying by channels. The zeros matter because voices are
    // added with +=.
    pcm.samples.assign(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels), 0.0f);
    return pcm;
}

// Rounds to a multiple of 1 / 2.4 Hz. 261.63 Hz makes 627.9 cycles in the intro, which become 628,
// or about 261.67 Hz.
double WholeCycles(double frequency)
{
    const double unit = 1.0 / kIntroSeconds;
    return std::round(frequency / unit) * unit;
}

double NoteFrequency(int semitonesFromA4)
{
    return WholeCycles(440.0 * std::pow(2.0, semitonesFromA4 / 12.0));
}

// Adds a decaying voice starting at time start (seconds) to a stereo buffer.
void AddPluck(Pcm& pcm, double start, double length, double frequency, float gain, float pan)
{
    const size_t first = static_cast<size_t>(start * pcm.rate);
    const size_t count = static_cast<size_t>(length * pcm.rate);
    // The buffer must be stereo, as samples are written in pairs. The second bound drops the part
    // of a note that would run past the end.
    for (size_t i = 0; i < count && first + i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        // The ramp reaches 1 after 1/400 s = 2.5 ms, so a note rises from silence instead of
        // starting with a step.
        const double envelope = std::exp(-t * 9.0) * std::fmin(1.0, t * 400.0);
        const double tone = std::sin(kTwoPi * frequency * t) + 0.3 * std::sin(kTwoPi * 2.0 * frequency * t);
        const float value = static_cast<float>(tone * envelope) * gain;
        pcm.samples[(first + i) * 2] += value * (1.0f - pan);
        pcm.samples[(first + i) * 2 + 1] += value * (1.0f + pan);
    }
}

// The sustained chord under the whole piece; time offset keeps its phase running from intro to loop.
void AddPad(Pcm& pcm, double timeOffset, float fadeInSeconds)
{
    const double chord[3] = {NoteFrequency(-12), NoteFrequency(-9), NoteFrequency(-5)};
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        const double clock = t + timeOffset;
        double value = 0.0;
        for (int v = 0; v < 3; ++v)
            value += std::sin(kTwoPi * chord[v] * clock) + 0.2 * std::sin(kTwoPi * 2.0 * chord[v] * clock);
        // A fade of 0 means full level at once and skips the division. The intro's 2 s fade ends
        // before its 2.4 s do, so the pad meets the loop at full level.
        const double fade = fadeInSeconds > 0.0f ? std::fmin(1.0, t / fadeInSeconds) : 1.0;
        const float sample = static_cast<float>(value * 0.07 * fade);
        pcm.samples[i * 2] += sample;
        pcm.samples[i * 2 + 1] += sample;
    }
}

void AddArpeggio(Pcm& pcm, double seconds)
{
    const int pattern[8] = {-12, -9, -5, 0, -5, -9, -12, -5};
    const double eighth = 0.3;
    int index = 0;
    // start is a running sum of 0.3, which binary can't hold exactly. The 1e-9 keeps a sum just
    // short of the end from starting an extra note: 2.4 s gets 8 notes, 4.8 s gets 16.
    for (double start = 0.0; start + 1e-9 < seconds; start += eighth, ++index)
        AddPluck(pcm, start, 0.6, NoteFrequency(pattern[index % 8]), 0.12f, index % 2 == 0 ? -0.3f : 0.3f);
}

void AddBass(Pcm& pcm, double seconds)
{
    const int line[4] = {-36, -36, -40, -38};
    const double beat = 1.2;
    int index = 0;
    for (double start = 0.0; start + 1e-9 < seconds; start += beat, ++index)
        AddPluck(pcm, start, beat, NoteFrequency(line[index % 4]), 0.25f, 0.0f);
}

// Bends mixed peaks back into [-1, 1]; 0.5 becomes about 0.46. It belongs after the last voice,
// since a second pass would bend the sound again.
void Limit(Pcm& pcm)
{
    for (float& sample : pcm.samples)
        sample = static_cast<float>(std::tanh(sample));
}

} // namespace

Pcm MakeTone(double frequency, double seconds, int channels)
{
    Pcm pcm = MakeBuffer(channels, seconds);
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        // The frequency is not rounded here: the tone ends on a whole cycle if frequency * seconds
        // is whole, as in 440 * 0.5 = 220.
        const float value = static_cast<float>(0.5 * std::sin(kTwoPi * frequency * static_cast<double>(i) / pcm.rate));
        for (int c = 0; c < channels; ++c)
            pcm.samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = value;
    }
    return pcm;
}

Pcm MakeBlip()
{
    Pcm pcm = MakeBuffer(1, 0.12);
    double phase = 0.0;
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        // phase counts cycles and carries on across the jump at 0.05 s, so the new pitch doesn't
        // restart the wave.
        phase += (t < 0.05 ? 880.0 : 1320.0) / pcm.rate;
        const double square = std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0;
        pcm.samples[i] = static_cast<float>(square * 0.35 * std::exp(-t * 12.0));
    }
    return pcm;
}

Pcm MakeThud()
{
    Pcm pcm = MakeBuffer(1, 0.25);
    double phase = 0.0;
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        // Falls from 100 Hz towards 40 Hz. With a moving pitch the phase has to be summed frame by
        // frame; frequency * t would give other pitches.
        phase += (40.0 + 60.0 * std::exp(-t * 25.0)) / pcm.rate;
        pcm.samples[i] = static_cast<float>(std::sin(kTwoPi * phase) * 0.8 * std::exp(-t * 14.0));
    }
    return pcm;
}

Pcm MakeSplat()
{
    Pcm pcm = MakeBuffer(1, 0.2, 11025);
    Noise noise(7);
    float smooth = 0.0f;
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        // A one-pole low-pass filter. The weights add up to 1, so smooth stays within the range of
        // the noise.
        smooth = smooth * 0.6f + noise.Next() * 0.4f;
        pcm.samples[i] = smooth * static_cast<float>(1.4 * std::exp(-t * 18.0));
    }
    return pcm;
}

Pcm MakeCrumble()
{
    Pcm pcm = MakeBuffer(1, 0.4);
    Noise noise(11);
    for (int grain = 0; grain < 9; ++grain)
    {
        // Grains start 0.04 s apart but last 0.06 s, so neighbours overlap and are added. They
        // draw on one generator, so their noise differs.
        const size_t start = static_cast<size_t>(grain * 0.04 * pcm.rate);
        for (size_t i = 0; i < static_cast<size_t>(0.06 * pcm.rate) && start + i < pcm.Frames(); ++i)
            pcm.samples[start + i] += noise.Next() * 0.5f * std::exp(-static_cast<float>(i) / 300.0f);
    }
    Limit(pcm);
    return pcm;
}

Pcm MakeBombDrop()
{
    // A low knock with a short metal ring over it.
    Pcm pcm = MakeBuffer(1, 0.22);
    double phase = 0.0;
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        phase += (70.0 + 90.0 * std::exp(-t * 40.0)) / pcm.rate;
        // The pitch is fixed, so t alone gives the phase. Knock and ring peak at 0.75 + 0.15 =
        // 0.9, within range without Limit.
        const double ring = std::sin(kTwoPi * 910.0 * t) * 0.15 * std::exp(-t * 30.0);
        pcm.samples[i] = static_cast<float>(std::sin(kTwoPi * phase) * 0.75 * std::exp(-t * 22.0) + ring);
    }
    return pcm;
}

Pcm MakeShotPop()
{
    // A wet pop: a falling blip wrapped in a burst of soft noise.
    Pcm pcm = MakeBuffer(1, 0.15, 22050);
    Noise noise(19);
    double phase = 0.0;
    float smooth = 0.0f;
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        phase += (520.0 * std::exp(-t * 30.0) + 120.0) / pcm.rate;
        smooth = smooth * 0.5f + noise.Next() * 0.5f;
        pcm.samples[i] = static_cast<float>((std::sin(kTwoPi * phase) * 0.6 + smooth * 0.5) * std::exp(-t * 35.0));
    }
    return pcm;
}

Pcm MakeShotSplat()
{
    Pcm pcm = MakeBuffer(1, 0.18, 11025);
    Noise noise(23);
    float smooth = 0.0f;
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        smooth = smooth * 0.75f + noise.Next() * 0.25f;
        pcm.samples[i] = smooth * static_cast<float>(1.6 * std::exp(-t * 24.0));
    }
    return pcm;
}

Pcm MakeBoom()
{
    // A deep falling thump under a long crackle of noise.
    Pcm pcm = MakeBuffer(1, 0.9);
    Noise noise(31);
    double phase = 0.0;
    float smooth = 0.0f;
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / pcm.rate;
        phase += (35.0 + 80.0 * std::exp(-t * 8.0)) / pcm.rate;
        smooth = smooth * 0.85f + noise.Next() * 0.15f;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t * 5.0);
        // The noise fades more slowly than the body and outlasts it. Its gain of 2.2 can push the
        // sum past 1, hence the Limit below.
        pcm.samples[i] = static_cast<float>(body * 0.7 + smooth * 2.2 * std::exp(-t * 3.5));
    }
    Limit(pcm);
    return pcm;
}

Pcm MakeDescentIntro()
{
    Pcm pcm = MakeBuffer(2, kIntroSeconds);
    AddPad(pcm, 0.0, 2.0f);
    AddArpeggio(pcm, kIntroSeconds);
    Limit(pcm);
    return pcm;
}

Pcm MakeDescentLoop()
{
    Pcm pcm = MakeBuffer(2, kLoopSeconds);
    // Picks up the pad's phase where the intro leaves it, with no second fade.
    AddPad(pcm, kIntroSeconds, 0.0f);
    AddArpeggio(pcm, kLoopSeconds);
    AddBass(pcm, kLoopSeconds);
    Limit(pcm);
    return pcm;
}

OrgSongData MakeTune()
{
    OrgSongData song;
    song.wait = 125;
    song.loopStart = 0;
    // The melody's 16 notes play arpeggio twice and the four 8-step bars use up line, so a new
    // length needs new loop bounds below.
    song.loopEnd = 32;

    OrgSongData::Track& melody = song.tracks[0];
    melody.wave = 20;
    const uint8_t arpeggio[8] = {45, 48, 52, 57, 52, 48, 45, 52};
    for (uint32_t step = 0; step < 32; step += 2)
        melody.notes.push_back({step, arpeggio[(step / 2) % 8], 2, 100, static_cast<uint8_t>(step % 4 == 0 ? 5 : 7)});

    OrgSongData::Track& bass = song.tracks[1];
    bass.wave = 0;
    const uint8_t line[4] = {33, 33, 29, 31};
    for (uint32_t bar = 0; bar < 4; ++bar)
        bass.notes.push_back({bar * 8, line[bar], 6, 120, 6});

    OrgSongData::Track& kick = song.tracks[8];
    kick.wave = 0;
    OrgSongData::Track& snare = song.tracks[9];
    snare.wave = 2;
    OrgSongData::Track& hat = song.tracks[10];
    hat.wave = 5;
    for (uint32_t step = 0; step < 32; ++step)
    {
        if (step % 8 == 0)
            kick.notes.push_back({step, 30, 1, 150, 6});
        if (step % 8 == 4)
            snare.notes.push_back({step, 32, 1, 120, 6});
        if (step % 2 == 1)
            hat.notes.push_back({step, 40, 1, 80, 8});
    }
    return song;
}

// The root must be at least 12, or the bass an octave below wraps around in uint8_t.
OrgSongData MakeRoomSong(const RoomSongStyle& style)
{
    OrgSongData song;
    song.wait = style.wait;
    song.loopStart = 0;
    const uint32_t length = style.jingle ? 12 : 32;
    song.loopEnd = static_cast<int32_t>(length);
    // A minor or a major arpeggio over the root, one note every other step.
    const uint8_t third = style.minor ? 3 : 4;
    // Offsets from the root: root 45 in minor gives 45, 48, 52, 57.
    const uint8_t chord[4] = {0, third, 7, 12};
    OrgSongData::Track& melody = song.tracks[0];
    melody.wave = style.wave;
    for (uint32_t step = 0; step < length; step += 2)
        melody.notes.push_back({step, static_cast<uint8_t>(style.root + chord[(step / 2) % 4]), 2, 100, 6});
    OrgSongData::Track& bass = song.tracks[1];
    bass.wave = 0;
    for (uint32_t bar = 0; bar < length; bar += 8)
        bass.notes.push_back({bar, static_cast<uint8_t>(style.root - 12), 6, 120, 6});
    if (!style.jingle)
    {
        OrgSongData::Track& kick = song.tracks[8];
        kick.wave = 0;
        // drive is the gap between kicks, so a smaller value gives more of them: 2 makes 16 hits,
        // 16 makes 2. It must be above 0, or step never advances.
        for (uint32_t step = 0; step < length; step += style.drive)
            kick.notes.push_back({step, 30, 1, 150, 6});
    }
    return song;
}

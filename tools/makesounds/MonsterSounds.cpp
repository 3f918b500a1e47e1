/*
 * Turns a table of voice settings into mono-style sample runs and saves each as a 16-bit WAV under
 * its own file name. The synthesis keeps its state in local variables, so a voice gives the same
 * samples whenever it is made, and callers with their own tables can use it without the file name.
 */
#include "MonsterSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "SoundWriters.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = 22050;

const Voice kVoices[] = {
    {"monster_moan.wav", 0.6, 140, 90, 0.15, 3, 6},      {"flame_roar.wav", 0.7, 80, 60, 0.85, 3, 0},
    {"summon_call.wav", 0.5, 300, 520, 0.1, 4, 9},       {"angry_grunt.wav", 0.35, 110, 70, 0.3, 7, 3},
    {"scared_whimper.wav", 0.45, 520, 380, 0.1, 5, 12},  {"spit.wav", 0.18, 420, 200, 0.6, 16, 0},
    {"head_release.wav", 0.3, 240, 160, 0.4, 8, 0},      {"head_release_large.wav", 0.4, 160, 90, 0.45, 6, 0},
    {"walker_growl.wav", 0.5, 95, 80, 0.35, 4, 5},       {"hidden_shot.wav", 0.2, 260, 140, 0.5, 14, 0},
    {"wind_up.wav", 0.45, 120, 320, 0.2, 3, 4},          {"spider_throw.wav", 0.25, 500, 250, 0.3, 10, 0},
    {"monster_thud.wav", 0.25, 70, 40, 0.3, 14, 0},      {"flame_breath.wav", 0.6, 120, 90, 0.9, 3, 0},
    {"heavy_shot.wav", 0.3, 150, 60, 0.55, 9, 0},        {"lunge.wav", 0.3, 200, 420, 0.35, 8, 0},
    {"ring_shot.wav", 0.25, 660, 330, 0.25, 11, 0},      {"fly_shot.wav", 0.15, 700, 350, 0.4, 18, 0},
    {"hop_land.wav", 0.18, 180, 70, 0.35, 16, 0},
    {"worm_charge.wav", 0.35, 180, 380, 0.3, 6, 6},      {"fast_worm_charge.wav", 0.3, 240, 520, 0.35, 8, 8},
    {"worm_rumble.wav", 0.45, 90, 140, 0.5, 5, 3},       {"worm_spit.wav", 0.16, 520, 260, 0.5, 15, 0},
    {"chaser_shot.wav", 0.2, 380, 620, 0.3, 12, 7},
    {"wall_spit.wav", 0.18, 460, 300, 0.45, 14, 0},      {"flame_catch.wav", 0.5, 70, 150, 0.9, 4, 0},
};

} // namespace

Pcm SynthesiseVoice(const Voice& voice)
{
    Pcm pcm;
    pcm.rate = kRate;
    // A voice of 0.6 seconds gets 13230 samples.
    pcm.samples.resize(static_cast<size_t>(voice.seconds * kRate));
    double phase = 0.0;
    // The shift steps below would stay at zero forever from a zero state, so the seed must not be
    // zero.
    uint32_t state = 0x2545f491u;
    float smooth = 0.0f;
    for (size_t i = 0; i < pcm.samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double along = t / voice.seconds;
        const double pitch = voice.startHz + (voice.endHz - voice.startHz) * along + voice.wobble * std::sin(kTwoPi * 7.0 * t);
        // Adding up the phase step by step keeps the wave continuous while the pitch moves.
        phase += pitch / kRate;
        // A square-ish buzz sounds like a throat; the sine keeps it round.
        const double tone = 0.7 * std::sin(kTwoPi * phase) + 0.3 * (std::sin(kTwoPi * phase * 2.0) > 0.0 ? 1.0 : -1.0);
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 4294967296.0f * 2.0f - 1.0f;
        // A simple low-pass: each value keeps 70% of the last one, which takes the hiss off the
        // noise.
        smooth = smooth * 0.7f + white * 0.3f;
        // Rises from 0 to 1 over the first 1/80 second, so the sound does not start with a click.
        const double attack = std::min(1.0, t * 80.0);
        const double envelope = attack * std::exp(-t * voice.decay);
        pcm.samples[i] = static_cast<float>(((1.0 - voice.noise) * tone + voice.noise * smooth * 2.0) * envelope * 0.8);
    }
    return pcm;
}

bool WriteMonsterSounds(const std::string& resources)
{
    bool ok = true;
    // The write stands before "&& ok", so one failed file does not keep the rest from being
    // written.
    for (const Voice& voice : kVoices)
        ok = WriteWav(resources + "/sfx/" + voice.file, SynthesiseVoice(voice), 16) && ok;
    return ok;
}

#include "EffectSounds.h"

#include <cstdio>

#include "MonsterSounds.h"

// The game's sound effects beyond the monsters' and the weapons': each id one of a few kinds of
// sound, its pitch moved by the id so that no two sound alike.
namespace {

enum Kind
{
    KIND_CHIME,
    KIND_HURT,
    KIND_CLUNK,
    KIND_ZAP,
    KIND_ROAR,
    KIND_SPLAT,
    KIND_DROP,
    KIND_BUZZ,
    KIND_BLIP,
};

// Seconds, start and end pitch, noise, decay and wobble of each kind.
const Voice kKinds[] = {
    {"", 0.35, 660, 990, 0.03, 6, 0},  {"", 0.4, 420, 240, 0.3, 6, 8},   {"", 0.3, 160, 100, 0.5, 10, 0},
    {"", 0.3, 900, 300, 0.2, 8, 0},    {"", 0.7, 90, 50, 0.7, 3, 4},     {"", 0.3, 300, 150, 0.8, 10, 0},
    {"", 0.2, 300, 180, 0.2, 14, 0},   {"", 0.5, 220, 230, 0.25, 4, 30}, {"", 0.15, 700, 600, 0.05, 16, 0},
};

struct EffectSound
{
    int id;
    Kind kind;
};

const EffectSound kSounds[] = {
    {2, KIND_DROP}, {4, KIND_BUZZ}, {5, KIND_ZAP}, {7, KIND_ZAP}, {8, KIND_CHIME}, {10, KIND_BLIP},
    {11, KIND_SPLAT}, {12, KIND_SPLAT}, {14, KIND_CLUNK}, {16, KIND_ROAR}, {21, KIND_CLUNK}, {22, KIND_CLUNK},
    {23, KIND_CHIME}, {24, KIND_CLUNK}, {25, KIND_ROAR}, {33, KIND_CLUNK}, {34, KIND_CLUNK}, {35, KIND_CLUNK},
    {36, KIND_CLUNK}, {38, KIND_DROP}, {43, KIND_SPLAT}, {51, KIND_BLIP}, {52, KIND_DROP}, {54, KIND_CHIME},
    {55, KIND_HURT}, {58, KIND_CHIME}, {59, KIND_DROP}, {60, KIND_SPLAT}, {68, KIND_DROP}, {72, KIND_SPLAT}, {77, KIND_ROAR},
    {84, KIND_HURT}, {86, KIND_HURT}, {90, KIND_CHIME}, {104, KIND_ZAP}, {106, KIND_ROAR}, {108, KIND_ROAR},
    {112, KIND_ZAP}, {114, KIND_HURT}, {115, KIND_ZAP}, {117, KIND_SPLAT}, {118, KIND_ROAR}, {119, KIND_ZAP}, {122, KIND_ROAR}, {128, KIND_CHIME}, {129, KIND_CHIME},
    {130, KIND_CHIME}, {132, KIND_ZAP}, {133, KIND_ZAP}, {139, KIND_BLIP}, {141, KIND_ROAR}, {142, KIND_BLIP},
    {156, KIND_CLUNK}, {157, KIND_CHIME}, {170, KIND_CHIME}, {171, KIND_BLIP}, {175, KIND_SPLAT}, {185, KIND_CHIME}, {187, KIND_HURT},
    {190, KIND_CLUNK}, {194, KIND_BLIP}, {195, KIND_BLIP}, {197, KIND_BLIP}, {198, KIND_DROP}, {199, KIND_CHIME},
    {201, KIND_CHIME}, {204, KIND_CHIME}, {207, KIND_ROAR}, {214, KIND_CLUNK}, {215, KIND_CLUNK}, {217, KIND_BLIP},
    {218, KIND_CHIME}, {219, KIND_BLIP}, {229, KIND_CLUNK}, {231, KIND_DROP}, {232, KIND_CHIME}, {233, KIND_DROP}, {234, KIND_CHIME},
    {237, KIND_SPLAT}, {239, KIND_ZAP}, {249, KIND_DROP}, {252, KIND_CHIME}, {255, KIND_CHIME}, {261, KIND_ZAP}, {263, KIND_SPLAT},
    {265, KIND_CLUNK}, {266, KIND_CHIME}, {267, KIND_CHIME}, {268, KIND_CHIME}, {269, KIND_ZAP}, {270, KIND_CHIME},
    {301, KIND_BLIP}, {314, KIND_SPLAT}, {316, KIND_CHIME}, {318, KIND_SPLAT}, {320, KIND_CLUNK}, {397, KIND_SPLAT}, {398, KIND_SPLAT}, {414, KIND_SPLAT}, {426, KIND_BLIP},
    {427, KIND_ROAR},
    // The slot-machine boss: its payout, its death, its roar, spin and shot, its reels and its loops.
    {428, KIND_CHIME}, {429, KIND_ROAR}, {430, KIND_CLUNK}, {431, KIND_SPLAT}, {432, KIND_ROAR}, {433, KIND_ZAP},
    {434, KIND_SPLAT}, {435, KIND_CLUNK}, {436, KIND_BUZZ}, {437, KIND_CLUNK}, {438, KIND_CHIME}, {439, KIND_CHIME},
    {440, KIND_BUZZ}, {441, KIND_CHIME}, {442, KIND_CHIME}, {451, KIND_DROP}, {459, KIND_ZAP}, {460, KIND_CHIME},
    {461, KIND_CHIME}, {462, KIND_ROAR}, {463, KIND_DROP}, {464, KIND_DROP}, {465, KIND_CHIME}, {466, KIND_DROP},
    {467, KIND_DROP}, {468, KIND_CHIME}, {469, KIND_CLUNK}, {470, KIND_CHIME},
    // The rooted spawner's call and the cross laser wanderer's scattering bombs.
    {9, KIND_ROAR}, {308, KIND_DROP},
    // The multi-part bosses.
    {82, KIND_ROAR}, {93, KIND_CLUNK}, {97, KIND_HURT}, {101, KIND_ROAR},
    // The burrowing worm's leap, landing and beam charge; the heart's death, pain and three heartbeats.
    {64, KIND_DROP}, {66, KIND_CLUNK}, {424, KIND_BUZZ}, {85, KIND_ROAR}, {87, KIND_HURT}, {321, KIND_CLUNK},
    {322, KIND_CLUNK}, {323, KIND_CLUNK},
    // The pinned, gorging and transforming bosses.
    {238, KIND_CHIME}, {240, KIND_ZAP}, {241, KIND_CLUNK}, {242, KIND_ROAR}, {243, KIND_ROAR}, {245, KIND_SPLAT}, {246, KIND_DROP}, {302, KIND_SPLAT}, {303, KIND_CLUNK}, {304, KIND_ZAP}, {305, KIND_ZAP}, {310, KIND_HURT}, {311, KIND_SPLAT}, {312, KIND_ROAR},
    // The splitting jumper's gurgle and its creep spew.
    {15, KIND_ROAR}, {149, KIND_SPLAT},
    // The peeling, swarm-splitting and rolling bosses: rise, roll, laser, spit and spray.
    {300, KIND_ROAR}, {306, KIND_SPLAT},
    // The later bosses: burrowing up and down, the spit, the rumble, the whistles, the ring call and the spin.
    {313, KIND_ROAR}, {315, KIND_CHIME}, {413, KIND_CHIME},
    {419, KIND_ZAP}, {420, KIND_BUZZ},
    // The later walking and wall bosses: calls, volleys, warps and falling debris.
    {392, KIND_BLIP}, {393, KIND_ROAR}, {394, KIND_ROAR}, {395, KIND_CLUNK}, {415, KIND_ZAP}, {416, KIND_DROP},
    {307, KIND_CLUNK},
    // The fading summoner's call and the hum before its lasers.
    {417, KIND_CHIME}, {418, KIND_BUZZ},
    // The floor face: its rise, roar, groan and laser charge.
    {423, KIND_ROAR}, {421, KIND_ROAR}, {422, KIND_ROAR}, {425, KIND_BUZZ},
};

} // namespace

bool WriteEffectSounds(const std::string& resources)
{
    bool ok = true;
    for (const EffectSound& sound : kSounds)
    {
        Voice voice = kKinds[sound.kind];
        const double pitch = 0.8 + (sound.id * 37 % 41) / 100.0;
        voice.startHz *= pitch;
        voice.endHz *= pitch;
        char file[32];
        std::snprintf(file, sizeof(file), "/sfx/fx_%03d.wav", sound.id);
        ok = WriteWav(resources + file, SynthesiseVoice(voice), 16) && ok;
    }
    return ok;
}

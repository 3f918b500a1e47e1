#pragma once

#include <cstdint>

// The later bosses: the sliding summoner, the burrowing boss (and its ring-casting kin, type
// NpcClimbableBurrower), and the moody blob with the pulse mines it leaves.
enum eLaterBossType : int32_t
{
    NpcSlidingSummonerBoss = 261,
    NpcBurrowingBoss = 269,
    NpcPulseMine = 295,
    NpcMoodyBlobBoss = 402,
};

// The sliding summoner's forms: the gassy variant, which the moody blob becomes; what it
// whistles up by subtype (blobs, grid poops, spiders).
enum eSlidingSummonerKind : int32_t
{
    SlidingSummonerGassy = 1,
    SlidingSummonerPoops = 1,
    SlidingSummonerSpiders = 2,
};

// The burrowing boss's subtypes: the special ring-casting kin and the burrowing boss's twin.
enum eBurrowingBossSubType : int32_t
{
    BurrowingBossSpecial = 1,
    BurrowingBossTwin = 2,
};

// The moody blob's dark subtype: smaller minions, and two sliding blobs when it dies.
enum eMoodyBlobSubType : int32_t
{
    MoodyBlobDark = 1,
};

// Sounds of the later bosses: sliding, whistling, burrowing and spinning.
enum eLaterBossSound : int32_t
{
    SoundBurrowUp = 64,
    SoundBurrowDown = 66,
    SoundSlideLunge = 301,
    SoundSlideSpit = 303,
    SoundSurfaceRumble = 313,
    SoundWhistle = 315,
    SoundGassyWhistle = 413,
    SoundRingCall = 419,
    SoundBlobSpin = 420,
};

#pragma once

#include <cstdint>

// The two-form boss in the top wall of its arena: its forms, its hands and what it plays.
enum eWallBossType : int32_t
{
    NpcWallBoss = 274,
    // What the first form becomes when it dies: no hands, volleys only.
    NpcWallBossSecondForm = 275,
};

enum eWallBossPart : int32_t
{
    WallBossBody = 0,
    WallBossLeftHand = 1,
    WallBossRightHand = 2,
};

enum eWallBossSound : int32_t
{
    SoundWallBossSmash = 52,
    SoundWallBossIntro = 238,
    SoundWallBossGroan = 239,
    SoundWallBossCharge = 240,
    SoundWallBossShow = 241,
    SoundWallBossCry = 242,
    SoundWallBossRoar = 243,
    SoundWallBossSpit = 245,
};

enum eWallBossLook : int32_t
{
    MusicWallBoss = 23,
    // The ground waves of the hands' smashes.
    EffectWallBossSmashWave = 61,
    EffectWallBossQuakeWave = 67,
    LaserWallBossBeam = 6,
    // Its summons' variants: the dark kin of the earlier bosses, the small crawler of four.
    WallBossDarkSummon = 1,
    WallBossCrawlerSummon = 1,
};

#pragma once

#include <cstdint>

// The boss that lives in holes in the floor: the same type the collision rules know as the
// horned boss (NpcHornedBoss), its small holes that send out a hand, and its big hole.
enum eHoleDwellerType : int32_t
{
    NpcHoleDweller = 411,
};

enum eHoleDwellerVariant : int32_t
{
    HoleDwellerBody = 0,
    HoleDwellerSmallHole = 1,
    HoleDwellerBigHole = 2,
};

// The small hole's subtypes name its action: 0 (and 7 or more) waits for bombs and players,
// 1-2 slap, 3-4 throw one big bomb, 5-6 throw a fan of bombs.
enum eHoleDwellerSubType : int32_t
{
    HoleDwellerSwallowOnly = 0,
    HoleDwellerSlapFlipped = 1,
    HoleDwellerSlap = 2,
    HoleDwellerBigBombFlipped = 3,
    HoleDwellerBigBomb = 4,
    HoleDwellerFanFlipped = 5,
    HoleDwellerFan = 6,
};

// The balls it spits are the teleporting bomber's chasers: subtype 0 chases, 1 bounces.
enum eHoleDwellerBallSubType : int32_t
{
    HoleDwellerBallChasing = 0,
    HoleDwellerBallBouncing = 1,
};

enum eHoleDwellerSound : int32_t
{
    SoundHoleDwellerRise = 14,
    SoundHoleDwellerSpit = 15,
    SoundHoleDwellerGulp = 157,
    SoundHoleDwellerSlam = 48,
    SoundHoleDwellerThrow = 252,
};

// A small hole may let the teleporting bomber out once this is unlocked.
enum eHoleDwellerAchievement : int32_t
{
    AchievementHoleDwellerBomber = 33,
};

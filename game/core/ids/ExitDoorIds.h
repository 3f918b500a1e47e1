#pragma once

#include <cstdint>

// The ids the special exit doors, the wave rooms and the ladder name.

// Collectibles that move the devil room's chance or add its doors.
enum eExitDoorCollectible : int32_t
{
    CollectibleDealChance = 51,
    CollectibleDealChanceBonus = 260,
    CollectibleZodiacCopy = 392,
    CollectibleDealActiveA = 34,
    CollectibleDealActiveB = 78,
    CollectibleDealCertain = 215,
    CollectibleDealTwinDoors = 498,
    CollectibleDealAlways = 499,
};

// Sounds of the special exit doors.
enum eExitDoorSound : int32_t
{
    SoundDevilDoor = 320,
    SoundAngelDoor = 23,
    SoundFastClearHint = 90,
};

// Achievements that unlock the special exit doors.
enum eExitDoorAchievement : int32_t
{
    AchievementPaleFleshDoor = 234,
    AchievementHiddenFloorDoor = 155,
};

// The run's state flags the special exit doors set.
enum eExitDoorRunFlag : int32_t
{
    RunFlagDevilDoorMade = 5,
    RunFlagBossRushDoorMade = 38,
    RunFlagPaleFleshDoorMade = 39,
    // Keeps the daily rule's certain deal from applying.
    RunFlagDailyDealSpent = 29,
};

// The off-grid rooms the special exit doors lead to.
enum eExitDoorRoomIndex : int32_t
{
    RoomIndexDeal = -1,
    RoomIndexBossRushRoom = -5,
    RoomIndexHiddenFloor = -7,
    RoomIndexPaleFlesh = -8,
};

// The dust a deal door raises, and what the wave rooms spawn.
enum eExitDoorEffect : int32_t
{
    EffectDealDoorDust = 59,
    EffectWaveCoinSparkle = 95,
};

// The wave rooms' coin, sound and shorter waves.
enum eWaveRoomIds : int32_t
{
    PickupWaveCoin = 20,
    SoundWaveStart = 265,
    AchievementShorterWaves = 246,
    // The wave button's extra press takes one coin from the next wave.
    PlayerTypeWaveRusher = 10,
};

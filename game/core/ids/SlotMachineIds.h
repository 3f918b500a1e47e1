#pragma once

#include <cstdint>

// The poop heap that lives as an NPC, and the slot-machine boss with the prizes it throws, the
// wall turrets it places and the walkers they let out.
enum eSlotMachineFamilyType : int32_t
{
    NpcPoopHeap = 245,
    NpcSlotPrize = 293,
    NpcWallTurret = 294,
    NpcTurretWalker = 299,
    NpcSlotMachineBoss = 406,
};

// The gold heap; any other variant but 0 looks and takes hits like it but drops nothing.
enum ePoopHeapVariant : int32_t
{
    PoopHeapGold = 1,
};

// What a slot prize does once it has spun.
enum eSlotPrizeVariant : int32_t
{
    SlotPrizeNeutral = 0,
    SlotPrizeKey = 1,
    SlotPrizeBomb = 2,
    SlotPrizeHeart = 3,
};

// A bomb prize of this subtype may drop a coin.
enum eSlotPrizeSubType : int32_t
{
    SlotPrizeBombWithCoin = 1,
};

// The slot-machine boss's second form, broken free of its shell.
enum eSlotMachineBossVariant : int32_t
{
    SlotMachineSecondForm = 1,
};

// Sounds of the poop heap and of the slot-machine boss's family.
enum eSlotMachineSound : int32_t
{
    SoundHeapBurst = 237,
    SoundPrizeChange = 268,
    SoundPrizeCrumble = 427,
    SoundPrizePaid = 232,
    SoundTurretUnlocked = 156,
    SoundTurretClose = 35,
    SoundTurretOpen = 36,
    SoundTurretWalkerGrowl = 165,
    SoundReelStomp = 48,
    SoundReelJump = 14,
    SoundReelRubble = 138,
    SoundReelPayout = 428,
    SoundReelDeathA = 429,
    SoundReelDeathB = 430,
    SoundReelDeathC = 431,
    SoundReelRoar = 432,
    SoundReelSpin = 433,
    SoundReelShoot = 434,
    SoundReelStart = 435,
    SoundReelReelLoop = 436,
    SoundReelReelStop = 437,
    SoundReelWinEnd = 438,
    SoundReelWinLoop = 439,
    SoundReelSpinLoop = 440,
};

// Once unlocked, the slot-machine boss and its prizes are tougher and quicker.
enum eSlotMachineAchievement : int32_t
{
    AchievementTougherSlotMachine = 246,
};

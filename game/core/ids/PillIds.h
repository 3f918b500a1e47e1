#pragma once

#include <cstdint>

// Pill effects the code names besides the health ones of CardPillIds.h.
enum ePillEffectNamed : int32_t
{
    PillEffectSwapKeysBombs = 3,
    PillEffectHeartSpill = 21,
    PillEffectDungTrail = 30,
    PillEffectBlur = 37,
    PillEffectEcho = 43,
    PillEffectRepeat = 46,
    PillEffectEarned = 14,
    PillEffectTearRate = 16,
    PillEffectLuckUp = 18,
    PillEffectFloor = 19,
    PillEffectPitchDown = 32,
    PillEffectPitchUp = 33,
    // One past the last effect the game carries out.
    PillEffectBuiltEnd = 47,
};

// Collectibles, null items and trinkets the pills and the per-frame item rules name.
enum ePillCollectible : int32_t
{
    CollectibleFrameDamageAura = 28,
    CollectibleFrameOneUp = 58,
    CollectibleFrameRampage = 93,
    CollectibleFrameWard = 108,
    CollectibleFrameStarItem = 298,
    CollectibleFrameSpeedRamp = 299,
    CollectibleFrameDollarBill = 191,
    CollectibleFrameSlowHeal = 218,
    CollectibleFrameDarkLook = 342,
    CollectibleFrameLifeline = 409,
    CollectibleFrameFeatherItem = 479,
    CollectibleFrameRedCandle = 495,
    CollectibleFrameAnkhTrail = 550,
    CollectibleFrameGildedPoop = 202,
    CollectibleFrameFlyPoop = 543,
    CollectibleFrameSpeedAura = 214,
    CollectibleFrameCreepTrail = 231,
    CollectibleFrameIceTrail = 308,
};

enum ePillNullItem : int32_t
{
    NullItemBombShower = 0,
    NullItemSporeLook = 1,
    NullItemOddLook = 2,
    NullItemSlantLook = 6,
    NullItemLifelineLook = 18,
    NullItemDungTrail = 28,
    NullItemDizzy = 29,
};

enum ePillTrinket : int32_t
{
    TrinketFrameBossCharge = 120,
    TrinketFrameCornPoop = 91,
    TrinketFrameStatPulse = 64,
};

enum ePillAchievement : int32_t
{
    AchievementFrameSpeedAura = 331,
    AchievementEchoPills = 386,
};

enum ePillSound : int32_t
{
    SoundPillJingle = 132,
    SoundFrameHeal = 157,
    SoundFrameCharge = 170,
    SoundPillCostume = 197,
};

// The player forms the pills raise.
enum ePillForm : int32_t
{
    // Raised by the fly items; the monster flies join a player in it.
    PlayerFormFlies = 1,
    PlayerFormTrail = 4,
    PlayerFormSpores = 11,
    PlayerFormGrown = 13,
};

// Curse bits the pills give or read.
enum ePillCurse : uint32_t
{
    CursePillLabyrinth = 0x02,
    CursePillLost = 0x04,
    CursePillMaze = 0x20,
};

enum ePillEffectVariant : int32_t
{
    EffectFrameChargeMarker = 48,
};

enum ePillPlayerType : int32_t
{
    PlayerTypeFrameSpeedAura = 11,
};

enum ePillRoomType : int32_t
{
    RoomTypeFrameNoPoop = 16,
};

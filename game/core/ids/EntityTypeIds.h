#pragma once

#include <cstdint>

// Entity types with a class of their own; 10 to 999 are NPCs, every other value is served
// by the NPC pool too.
enum eEntityType : int32_t
{
    EntPlayer = 1,
    EntTear = 2,
    EntFamiliar = 3,
    EntBomb = 4,
    EntPickup = 5,
    EntSlot = 6,
    EntLaser = 7,
    EntKnife = 8,
    EntProjectile = 9,
    EntNpcFirst = 10,
    EntNpcLast = 999,
    EntEffect = 1000,
    EntText = 9001,
};

// NPC types the code names.
enum eNpcType : int32_t
{
    NpcShopkeeper = 17,
    NpcFlyGuard = 18,
    NpcRockSurprise = 27,
    NpcSwallower = 28,
    NpcFireplace = 33,
    NpcWithoutSecondColor = 45,
    NpcFirstPlayerOnly = 53,
    NpcHiddenOnAppear = 62,
    NpcSpider = 85,
    NpcSleeperWakes = 92,
    NpcBigSpider = 94,
    // Hatches from corn poop and circles some champions as their guard.
    NpcCornFly = 96,
    NpcSleeper = 98,
    // Bounces off walls harder, with a sound.
    NpcBouncer = 99,
    NpcKeepsFirstPlayer = 213,
    NpcBouncyA = 217,
    NpcBouncyB = 220,
    // Never counts as one body with another entity.
    NpcNeverSameBody = 222,
    // Turns to gold instead of freezing.
    NpcGoldenStatue = 245,
    NpcFader = 252,
    NpcKeepsOverlayOnAppear = 266,
    // Two of these never hurt each other with their blasts.
    NpcSelfBlasting = 274,
    NpcSpiderEgg = 291,
    NpcBarrel = 292,
    NpcPlaceholderByStage = 306,
    // Shrugs off status ticks unless a player caused them.
    NpcTickImmune = 402,
    // Also meets the pickups in the collision pass.
    NpcSplit = 406,
    // The last boss of the ninth floor: flashes dimmer when hit, stays after death, darkens its room.
    NpcDarkBoss = 407,
    NpcMimic = 412,

    // A boss fixed to one spot; its minions never fight it.
    NpcAnchoredSpawnerBoss = 36,
    // Splits into two copies of itself at half health.
    NpcSplittingCharger = 81,

    // What the shots and bombs of these NPCs do differently.
    NpcCreepTrailShooter = 270,
    NpcSelfBlastingPartner = 275,
    NpcShadowCaster = 285,
    NpcDarkCreepShooter = 307,
    NpcBombThrower = 404,
};

// Miniboss variants: the champion one (the splitting charger's is a miniboss), and the one whose
// death leaves a chest (the teleporting chaser's is a miniboss).
enum eMinibossVariant : int32_t
{
    MinibossChampion = 1,
    MinibossWithChest = 2,
};

// The swallower that fire and the harmful poop spare.
enum eSwallowerVariant : int32_t
{
    SwallowerHazardProof = 2,
};

// Golden statue variants.
enum eGoldenStatueVariant : int32_t
{
    GoldenStatueGold = 1,
};

// Shopkeeper variants: by sprite, and the special ones that may start the keeper's fight.
enum eShopkeeperVariant : int32_t
{
    ShopkeeperGuy = 1,
    ShopkeeperIdle = 2,
    ShopkeeperSpecial = 3,
    ShopkeeperSpecialGuy = 4,
};

// Fire place variants: the plain one, and the coloured ones that tears do not douse alike.
enum eFireplaceVariant : int32_t
{
    FireplacePlain = 0,
    FireplaceRed = 1,
    FireplaceBlue = 2,
    FireplacePurple = 3,
};

// Text entity variants (entity type 9001).
enum eTextVariant : int32_t
{
    TextMessage = 0,
    TextNumber = 1,
};

// Player variants.
enum ePlayerVariant : int32_t
{
    PlayerMain = 0,
    PlayerCoopBaby = 1,
};

// Player types (characters) with rules of their own.
enum ePlayerType : int32_t
{
    PlayerTypeSoulOnly = 4,
    // With the soul-only type, these keep no bone hearts among their containers.
    PlayerTypeBoneless = 10,
    PlayerTypeWithSubPlayer = 17,
    // Gets another life when killed.
    PlayerTypeExtraLife = 8,

    // Characters without bone hearts of their own; the bone half's soul is a character too.
    PlayerTypeGhost = 10,
    PlayerTypeBoneHalf = 16,
    PlayerTypeSoulHalf = 17,
    // The highest player type.
    PlayerTypeLast = PlayerTypeSoulHalf,

    // Characters whose statistics differ from the plain one's beyond the per-type tables.
    PlayerTypeQuick = 2,
    PlayerTypeLightHitter = 5,
    PlayerTypeSharpShot = 6,
    PlayerTypeBeamBorn = 7,
    // Its restarts are counted in an event counter, and its record lists the hair sprites.
    PlayerTypeRandomStats = 9,
    PlayerTypeUnlucky = 14,
};

// Familiar variants (entity type 3).
enum eFamiliarVariant : int32_t
{
    // Stays out of walls when pushed.
    FamiliarDecoy = 67,
    FamiliarRockBreaker = 75,
    FamiliarBouncer = 87,

    // The small allies the player's items spawn.
    FamiliarAllyFly = 43,
    FamiliarAllySpider = 73,

    // Takes enemy shots like a player.
    FamiliarShotBlocker = 62,
};

// Boss colours by NPC subtype; 0 is the plain look.
enum eBossColor : int32_t
{
    BossColorSecond = 2,
};

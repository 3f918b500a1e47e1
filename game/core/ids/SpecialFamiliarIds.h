#pragma once

#include <cstdint>

// Familiar variants (entity type 3) that the special families' rules name.
enum eSpecialFamiliarKind : int32_t
{
    FamiliarDoubleShooter = 10,
    FamiliarRandomShooter = 11,
    FamiliarShapeChanger = 51,
    FamiliarBeamCharger = 61,
    FamiliarLeashed = 75,
    FamiliarWallCrawler = 85,
    FamiliarDasher = 87,
    FamiliarHeavyShooter = 92,
    FamiliarRoamer = 94,
    FamiliarSpitter = 99,
    FamiliarSecretSeeker = 111,
    FamiliarFanCharger = 108,
    FamiliarEnemySeeker = 113,
    FamiliarAngryFly = 118,
};

// The collectible whose familiars change their shape, one per copy held.
enum eSpecialFamiliarCollectible : int32_t
{
    CollectibleShapeChangers = 519,
};

// What the coin eater's level-3 bombs and payouts are.
enum eSpecialFamiliarDrop : int32_t
{
    CoinEaterBombVariant = 0,
    CoinEaterBigBombVariant = 4,
    CoinEaterPayoutVariant = 0,
    CoinEaterCoinVariant = 20,
};

// The items whose holding changes the special families' shots.
enum eSpecialFamiliarItem : int32_t
{
    CollectibleChargedTears = 69,
    CollectibleExplodingTears = 149,
    CollectibleLongReach = 233,
};

// The kinds of room whose doors the secret seeker flies to.
enum eSecretSeekerRoom : int32_t
{
    SeekerSecretRoom = 7,
    SeekerSuperSecretRoom = 8,
};


// Laser variants of the weapon copier's ring lasers, and the item that picks the thin one.
enum eSpecialFamiliarLaser : int32_t
{
    CopierBeamVariant = 1,
    CopierThinRingVariant = 1,
    CopierThickRingVariant = 2,
    CopierRingSubType = 2,
};

#pragma once

#include <cstdint>

// Familiar variants (entity type 3) that the familiars' own rules name. Variants that the
// rules only list in tables stay numbers of those tables.
enum eFamiliarKind : int32_t
{
    FamiliarLaserShooter = 6,
    FamiliarGuardian = 8,
    FamiliarStomper = 16,
    FamiliarWanderingStain = 17,
    FamiliarDrifter = 42,
    FamiliarLayerZeroCharger = 50,
    FamiliarHidingBouncer = 58,
    FamiliarExplodingThrower = 59,
    FamiliarRingSpinner = 60,
    // Turns its sprite with its place on the ring.
    FamiliarTurningOrbital = 35,
    FamiliarHeadOrbital = 68,
    FamiliarShotBouncer = 76,
    FamiliarWeaponCopier = 80,
    FamiliarQuickShooter = 74,
    FamiliarFlyShooter = 54,
    FamiliarSlowShooter = 81,
    FamiliarCoinHoarder = 88,
    FamiliarFourWayShooter = 97,
    FamiliarThrownFlyer = 104,
    FamiliarStandingWanderer = 107,
    FamiliarStopper = 109,
    FamiliarTurret = 120,
    FamiliarLaggingOrbital = 128,
    FamiliarThrownCollector = 130,
    FamiliarAnchoredBlocker = 900,
    FamiliarAnchoredSniper = 115,
    // Hits on a short interval while it spins, and is no blue fly.
    FamiliarSpinner = 127,
    // The range of the numbered variants, the anchored blocker aside.
    FamiliarFirstVariant = 1,
    FamiliarLastVariant = FamiliarThrownCollector,
};

// Subtypes with a meaning of their own for single variants: the copied shot of the changing
// shooter, the dropped, standing and spotting states.
enum eFamiliarSubType : int32_t
{
    FamiliarCopiesLaser = 4,
    FamiliarCopiesFly = 9,
    FamiliarDroppedSubType = 1,
    FamiliarStandingSubType = 1,
    FamiliarSpottingSubType = 1,
    // Waits for the room's first frames before it moves.
    FamiliarWaitingSubType = 1,
    // The room bag the random bag trinket leaves; the other bag trinkets leave subtypes 1 to 4.
    FamiliarRandomBagSubType = 5,
};

// What a blue fly does after its first hit.
enum eBlueFlySubType : int32_t
{
    BlueFlyBlast = 1,
    BlueFlyPoison = 2,
    BlueFlySlow = 3,
    BlueFlyDouble = 4,
};

// A drop table's card subtype that is drawn only once the room pays out.
enum eFamiliarDropSubType : int32_t
{
    DropCardOnPay = -2,
};

// The items whose holding changes what familiars do.
enum eFamiliarItem : int32_t
{
    CollectibleBiggerBlasts = 106,
    CollectibleFastOrbits = 112,
    CollectibleSpotterBoost = 113,
    CollectibleFamiliarPower = 247,
    CollectibleSwarmPower = 248,
    CollectibleSlowOrbits = 279,
    TrinketPinnedFamiliars = 109,
    TrinketCloseChain = 89,
    TrinketPurpleShots = 127,
};

#pragma once

#include <cstdint>

// Effect variants (entity type 1000).
enum eEffectVariant : int32_t
{
    EffectExplosion = 1,
    EffectBloodBurst = 2,
    EffectVerminBurst = 3,
    EffectRockGib = 4,
    // Blood, bone, gut and eye gibs by subtype 0 to 3.
    EffectGib = 5,
    EffectBloodSplat = 7,
    EffectPoof = 15,
    EffectSmallPoof = 16,
    // A spurt of blood from a dying NPC.
    EffectBloodGush = 17,
    EffectCrater = 18,
    EffectSplash = 22,
    EffectGreenCreep = 23,
    EffectRubble = 27,
    EffectFart = 34,
    EffectSpiderBurst = 38,
    // A lump of flesh some dying bosses shed while they bleed.
    EffectBloodChunk = 42,
    EffectPoopBurst = 43,
    EffectFire = 51,
    EffectCreep = 53,
    EffectPullRing = 57,
    EffectPoopGib = 58,
    EffectRockChip = 59,
    EffectWormGib = 63,
    // Dust that settles once the room is entered again.
    EffectSettlingDust = 68,
    EffectEmber = 66,
    EffectTrapdoorMarker = 74,
    // The extra burst of a large boss exploding at the end of its death.
    EffectLargeBloodBurst = 77,
    EffectWaterRipple = 99,
    EffectWhitePoopGlow = 112,
    // A link of a chain of effects that share a link value.
    EffectLink = 116,
    // Dropped by a target marker; its blast is no bomb of a player.
    EffectFallingBomb = 31,
    // The players' weapon effects.
    EffectTargetMark = 30,
    EffectPlayerCreep = 44,
    EffectAimOrbiter = 47,
    EffectAimOrbiterWide = 83,
    EffectFiringAura = 106,
    EffectEyeShot = 84,
};

// Effect variants the rooms name: their lights, ambience, exits and markers.
enum eRoomEffectVariant : int32_t
{
    // A fire that burns on where a shot or a monster left it.
    EffectBlueFire = 10,
    EffectCrawlingInsect = 21,
    EffectAmbientFly = 33,
    // The beam of light to the next floor.
    EffectLightBeam = 39,
    EffectFallingDroplet = 41,
    // A fire that tears put out.
    EffectDousableFire = 52,
    EffectWalkingFly = 64,
    EffectDriftingMote = 65,
    EffectWallCrawler = 68,
    EffectGnat = 69,
    EffectFlyingDroplet = 70,
    EffectBeamSwirl = 71,
    EffectFloorButton = 76,
    // One end of a pair of holes that lead to each other's room.
    EffectLinkedHole = 82,
    EffectFallingAsh = 87,
    EffectFireworks = 104,
    EffectLaserCross = 110,
    // An orb that carries tear effects.
    EffectTearOrb = 113,
    // Marks where the start room's secret lies.
    EffectStartRoomSecret = 115,
    EffectDigSpot = 116,
};

// Gib subtypes.
enum eGibSubType : int32_t
{
    GibBlood = 0,
    GibBone = 1,
    GibGut = 2,
    GibEye = 3,
};

// The creep effect variants that belong to the players.
constexpr bool IsPlayerCreepEffect(int32_t variant)
{
    switch (variant)
    {
    case 32: case 37: case 44: case 45: case 46: case 53: case 54: case 78: case 90: case 92: case 93:
        return true;
    default:
        return false;
    }
}

// Effects a blast puts out.
constexpr bool IsBlastFragileEffect(int32_t variant)
{
    return variant == 21 || variant == 33 || variant == EffectWormGib || variant == 64;
}

// Effects a room keeps while it is left, whoever spawned them.
constexpr bool IsAlwaysKeptEffect(int32_t variant)
{
    return variant == 39 || variant == EffectTrapdoorMarker || variant == 76 || variant == EffectLink;
}

// Debris a room keeps only when it was cleared or when nothing spawned the debris.
constexpr bool IsKeptDebrisEffect(int32_t variant)
{
    switch (variant)
    {
    case 21: case 33: case EffectWormGib: case 64: case 65: case EffectSettlingDust: case 69:
        return true;
    default:
        return false;
    }
}

// Kept debris that is scattered anew over the room when it comes back.
constexpr bool IsScatteredDebrisEffect(int32_t variant)
{
    return IsKeptDebrisEffect(variant) && variant != EffectSettlingDust;
}

// Effect variants named for the light they give.
enum eEffectLightVariant : int32_t
{
    EffectBlueFlame = 10,
    EffectOrangeFlame = 52,
    EffectGlowingMote = 65,
    EffectRedGlow = 70,
    EffectRedPulse = 71,
    // Gives a light in its sprite's colour only with a subtype.
    EffectSpark = 104,
    EffectLargeRedPulse = 110,
    EffectRedHalo = 113,
    EffectBrightFlash = 115,
};

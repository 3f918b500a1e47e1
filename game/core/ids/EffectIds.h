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

    // What projectiles and bombs leave when they pop, bounce and explode.
    EffectShotPop = 11,
    EffectShotPopLarge = 13,
    EffectBombBounce = 14,
    EffectDarkCreep = 25,
    EffectBlackCreep = 26,
    EffectShotParticle = 35,
    EffectBombSpark = 46,
    EffectPulseCreep = 56,
    EffectSparkPop = 97,
    EffectSparkParticle = 98,
    EffectShotPopDark = 102,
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
    EffectCrawlingInsect = 21,
    EffectAmbientFly = 33,
    // The beam of light to the next floor.
    EffectLightBeam = 39,
    EffectFallingDroplet = 41,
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

// Effect variants the monsters' routines name.
enum eMonsterEffectVariant : int32_t
{
    // A puddle of red creep a regrowing walker leaves where it falls.
    EffectRedCreep = 26,
    // The lasting burst a dying spitting fly leaves.
    EffectSpitBurst = 110,
};

// Poof subtypes, by size.
enum ePoofSubType : int32_t
{
    PoofSmall = 1,
    PoofMedium = 2,
    PoofLarge = 3,
    PoofLargest = 4,
};

// Gib subtypes.
enum eGibSubType : int32_t
{
    GibBlood = 0,
    GibBone = 1,
    GibGut = 2,
    GibEye = 3,
};

// Effect variants named for the light they give.
// The room's drifting mote and beam swirl give light too.
enum eEffectLightVariant : int32_t
{
    // A fire that burns on where a shot or a monster left it.
    EffectBlueFlame = 10,
    // A fire that tears put out.
    EffectOrangeFlame = 52,
    // Gives a light in its sprite's colour only with a subtype.
    EffectSpark = 104,
    EffectLargeRedPulse = 110,
    EffectRedHalo = 113,
    EffectBrightFlash = 115,
};

// Effects a tear leaves: its splashes, droplets, trails and hit marks.
enum eTearEffectVariant : int32_t
{
    EffectBloodSplash = 11,
    EffectTearSplash = 12,
    EffectTearPuddle = 13,
    EffectBounceSplash = 14,
    EffectLightBeamHit = 19,
    EffectCoinSplash = 20,
    EffectToothChip = 35,
    EffectAllySpawn = 44,
    EffectSmallTearSplash = 79,
    EffectTinyTearSplash = 80,
    EffectStoneChip = 85,
    EffectStoneShard = 86,
    EffectBombTrail = 88,
    EffectChipSplash = 97,
    EffectGoldChip = 98,
    EffectTearTrail = 111,
};

// Effect variants of the effect families, named by what each does.
enum eEffectFamilyVariant : int32_t
{
    // A splash that sinks a little below where it was spawned.
    EffectDropImpact = 6,
    EffectUnderlay = 8,
    EffectSinkingSplash = 9,
    EffectPoopCrater = 43,
    EffectSplatter = 12,
    EffectGrabbingHand = 29,
    EffectCrackRing = 61,
    EffectGroundBreak = 62,
    EffectCrackCone = 67,
    EffectCrackLine = 72,
    EffectCrackBurst = 73,
    EffectCloudOfPlayer = 105,
    EffectPoisonCloud = 106,
    // A loop that chases the nearest player, hurting and leaving creep.
    EffectHomingTrail = 96,
    // The same loop without movement or damage.
    EffectStillLoop = 101,
    EffectTargetMarker = 30,
    EffectSplatterAlt = 13,
    EffectPoofSpawn = 14,
    EffectSpotlight = 19,
    EffectHostileCreepFirst = 22,
    EffectHostileCreepLast = 24,
    EffectSlowCreep = 25,
    EffectSlowCreepAlt = 26,
    EffectGrowingCreep = 32,
    EffectGibAlt = 35,
    EffectGrowingCreepAlt = 37,
    EffectAttachedLoop = 42,
    EffectSlowingCreep = 44,
    EffectSlowingCreepAlt = 45,
    EffectBurningCreep = 46,
    EffectProjectileShield = 47,
    EffectAttachedLoopAlt = 50,
    EffectIceCreep = 54,
    EffectSummoningCircle = 55,
    EffectBrownCreep = 56,
    EffectFollowerGlow = 57,
    EffectCloudPuff = 59,
    EffectStompGib = 75,
    EffectSplatterThird = 79,
    EffectSplatterFourth = 80,
    EffectTrapdoorDust = 77,
    EffectGrowingCreepThird = 78,
    EffectGibThird = 85,
    EffectGibFourth = 86,
    EffectSparkle = 88,
    EffectHazeDecal = 89,
    EffectHarmlessCreep = 90,
    EffectSmallCreep = 92,
    EffectPentagram = 93,
    EffectSlipperyCreep = 94,
    EffectGibFifth = 95,
    EffectScatter = 97,
    EffectGibSixth = 98,
    EffectFinalDecal = 100,
    EffectBling = 103,
    EffectCarrier = 108,
    EffectAppearingMark = 109,
    EffectDrift = 111,
    EffectFadingGhost = 117,
    EffectThrownBomb = 118,
    // The last variant number with a behaviour of its own.
    EffectLastVariant = 118,
};

// Subtypes of a blood-burst crater.
enum eCraterSubType : int32_t
{
    CraterFreezes = 0,
};

// Gib subtypes past the four named ones.
enum eGibSubTypeMore : int32_t
{
    GibMixed = 5,
};

// Familiar variants the effects name.
enum eEffectFamiliarVariant : int32_t
{
    // Lays the chains of creep whose links lay the next link themselves.
    FamiliarCreepSpewer = 125,
};

// Entity types whose blasts come without the blast sound.
enum eEffectSilentSpawner : int32_t
{
    EntSilentBlastSpawner = 67,
    EntSilentBlastSpawnerAlt = 409,
};

// The subtype that gives several effects their second look.
enum eEffectLookSubType : int32_t
{
    EffectLookAlt = 1,
};

// Spotlight subtypes: 0 hurts on every scan, the others once or never.
enum eSpotlightSubType : int32_t
{
    SpotlightOnce = 1,
    SpotlightSpent = 2,
};

// The aura subtype that also hurts the players.
enum eAuraSubType : int32_t
{
    AuraHurtsPlayers = 1,
};

// The blood burst's sizes by subtype.
enum eBloodBurstSize : int32_t
{
    BloodBurstTiny = 1,
    BloodBurstSmall = 2,
    BloodBurstMedium = 3,
    BloodBurstLarge = 4,
};

// The creep effect variants that belong to the players.
constexpr bool IsPlayerCreepEffect(int32_t variant)
{
    switch (variant)
    {
    case EffectGrowingCreep: case EffectGrowingCreepAlt: case EffectPlayerCreep: case EffectSlowingCreepAlt:
    case EffectBurningCreep: case EffectCreep: case EffectIceCreep: case EffectGrowingCreepThird:
    case EffectHarmlessCreep: case EffectSmallCreep: case EffectPentagram:
        return true;
    default:
        return false;
    }
}

// Effects a blast puts out.
constexpr bool IsBlastFragileEffect(int32_t variant)
{
    return variant == EffectCrawlingInsect || variant == EffectAmbientFly || variant == EffectWormGib ||
           variant == EffectWalkingFly;
}

// Effects a room keeps while it is left, whoever spawned them.
constexpr bool IsAlwaysKeptEffect(int32_t variant)
{
    return variant == EffectLightBeam || variant == EffectTrapdoorMarker || variant == EffectFloorButton ||
           variant == EffectLink;
}

// Debris a room keeps only when it was cleared or when nothing spawned the debris.
constexpr bool IsKeptDebrisEffect(int32_t variant)
{
    switch (variant)
    {
    case EffectCrawlingInsect: case EffectAmbientFly: case EffectWormGib: case EffectWalkingFly:
    case EffectDriftingMote: case EffectSettlingDust: case EffectGnat:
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

#pragma once

#include <cstdint>

// Collectibles the code names.
enum eCollectible : int32_t
{
    // Shot counts: three tears, four tears.
    CollectibleTripleShot = 2,
    CollectibleQuadShot = 153,
    // Pulls enemies and pickups toward the shots.
    CollectiblePullingShots = 315,
    CollectibleFlyFriend = 9,
    CollectibleAltRockSecondB = 12,
    // Touching a player poisons the NPC.
    CollectiblePoisonTouchA = 13,
    // What an exhausted treasure pool hands out.
    CollectibleFallback = 25,
    // The book that a pool's upgrade chance turns a draw into.
    CollectibleUpgradeBook = 33,
    // A dead shopkeeper may drop these.
    CollectibleKeeperDropA = 64,
    CollectibleSlowTimeB = 66,
    CollectibleLaserA = 68,
    CollectibleAltRockSecondA = 71,
    CollectibleAltRockFirst = 74,
    CollectibleRockBreakEffect = 83,
    CollectibleTintedPrize = 90,
    CollectibleWideLight = 91,
    CollectibleFearAura = 93,
    CollectibleKnife = 114,
    CollectibleBeam = 118,
    // The pose a player takes arriving on a floor by this item.
    CollectibleArrivalPose = 127,
    CollectibleWalksThroughDoors = 130,
    CollectibleRockBreakState = 147,
    CollectibleAltRockThirdB = 163,
    CollectibleChallengeKey = 175,
    CollectibleBetterPoop = 202,
    CollectibleMoreChampions = 208,
    CollectibleTearsHitShots = 213,
    CollectibleAltRockFourthA = 218,
    CollectibleHeartOnKill = 225,
    CollectibleSlowTimeA = 232,
    CollectibleSpiderOnKill = 234,
    CollectiblePoopHearts = 236,
    CollectibleAngelA = 238,
    CollectibleAngelB = 239,
    CollectibleAltRockFourthB = 254,
    CollectibleWarmGlowA = 256,
    CollectibleWarmGlowB = 257,
    CollectibleAltRockThirdA = 265,
    CollectibleRamming = 300,
    CollectibleRockBreaker = 302,
    CollectibleRockBreakerAlt = 314,
    CollectibleRepelAura = 335,
    CollectiblePoisonAura = 350,
    CollectibleBlastHalving = 353,
    CollectibleSpiderFriend = 377,
    CollectiblePayToPlay = 380,
    CollectibleFriendsCharge = 382,
    CollectiblePoisonTouchB = 393,
    CollectibleLaserB = 395,
    // A guide beam from the head that the tears ride along.
    CollectibleGuideBeam = 397,
    CollectibleRandomPool = 402,
    CollectibleShowsHealth = 403,
    // The active item whose charge outlasts a rewind.
    CollectibleRewindCharge = 422,
    CollectibleSpotLight = 425,
    CollectibleKeeperDropB = 429,
    CollectibleKillJar = 434,
    // Doubles the trinkets' effects and makes status effects last longer.
    CollectibleTrinketBoost = 439,
    CollectibleDimmer = 460,
    // Turns champions' drops into what the first player needs most.
    CollectibleNeededDrops = 464,
    CollectibleGasChain = 466,
    CollectibleUpsideDown = 481,
    CollectibleThirdActiveSlot = 488,
    CollectibleConfusingAura = 497,
    CollectibleAlwaysAngel = 499,
    // Freezes enemies now and then; its odds improve with luck.
    CollectibleFreezer = 514,
    CollectibleKeeperDropC = 521,

    // Keeps the floor's curses away.
    CollectibleCurseImmunity = 260,

    // What the weapons read: shots slowed, blasts repeated, enemy shots turned, bombs held.
    CollectibleRemoteFuse = 137,
    CollectibleShotShield = 242,
    CollectibleReflectingRing = 423,
    CollectibleBombLayers = 517,

    // What the stats and the familiars read.
    // An active item: each use in the room adds damage.
    CollectibleDamagePerUse = 126,
    // The three items that, held together, merge into one familiar.
    CollectibleTrioPartA = 144,
    CollectibleTrioPartB = 278,
    CollectibleTrioPartC = 388,
    // One of the items the set-reward trinket counts.
    CollectibleSetRewardPiece = 344,
    // Brings the familiar whose nearness strengthens the player's damage.
    CollectibleNearbyBoostFamiliar = 417,
};

// Collectibles the rooms name.
enum eRoomCollectible : int32_t
{
    // The active item held up before it fires a beam.
    CollectibleAimedBeam = 49,
    // Brings out more critters in a room seen for the first time, as the spider item does.
    CollectibleThickerAmbience = 148,
    // Its effect floods the room while it lasts.
    CollectibleFlood = 291,
    // The start room's secret prize; held, it lets the boss rush start early.
    CollectibleStartRoomPrize = 550,
};

// Collectibles that give a dead player another life.
constexpr int32_t kExtraLifeCollectibles[] = {11, 81, 161, 212, 311, 332};

// Collectibles the tears ask about.
enum eTearCollectible : int32_t
{
    CollectibleDarkDroplets = 6,
    CollectibleFewerScatterShots = 52,
    CollectibleFlyTears = 151,
    CollectibleFlyTearsBoost = 152,
    CollectibleScatterFew = 229,
    CollectibleShadowDroplets = 310,
    CollectibleTearChain = 329,
    CollectibleFocusCharge = 373,
    CollectibleStickyExplosive = 401,
    CollectibleClingingTears = 459,
    CollectibleBackstab = 506,
};

// Collectibles the HUD and the minimap draw by rules of their own.
enum eHudCollectible : int32_t
{
    // The map items whose icons sit under the minimap, in the order they are drawn.
    CollectibleFloorPlan = 21,
    CollectibleCompassMap = 54,
    CollectibleBlueMap = 246,
    CollectibleRoomSight = 376,
    // The extra life whose count is not sure: its life count reads with a "?".
    CollectibleUnsureLife = 212,
    // The active item that looks like one of seven others, redrawn from its generator.
    CollectibleShapeShifter = 489,
    // Drawn from its costume sheet, as the two jars are.
    CollectibleMovingBox = 523,
};

// Collectibles whose stat sums and shot rules are rows of the item rules.
enum eRuleCollectible : int32_t
{
    CollectibleTearRateUpA = 1,
    CollectibleDamageUpHalf = 4,
    CollectibleReturningTears = 5,
    CollectibleDamageUpHeldA = 7,
    CollectibleRangeUpA = 14,
    CollectibleSpeedUpA = 27,
    CollectibleRangeUpB = 29,
    CollectibleRangeUpC = 30,
    CollectibleRangeUpD = 31,
    CollectibleTearRateUpB = 32,
    CollectibleDamageAndSpeedA = 70,
    CollectibleDamageAndSpeedB = 79,
    CollectibleDamageAndRate = 80,
    CollectibleSpeedUpB = 82,
    CollectibleAllStatsUp = 101,
    CollectibleSplittingTears = 104,
    CollectiblePassingTearsA = 115,
    CollectibleDamageUpSmallA = 138,
    CollectibleShotAndMoveSpeed = 143,
    CollectiblePassingTearsB = 159,
    CollectibleDamageAndShotSpeed = 165,
    CollectibleShotSpeedUpA = 176,
    CollectibleRateAndShotSpeedA = 183,
    CollectiblePassingTearsC = 185,
    CollectibleAllStatsSmall = 189,
    CollectibleDamageUpSmallB = 193,
    CollectibleTearsUpA = 196,
    CollectibleDamageAndFall = 197,
    CollectibleDamageUpHeldB = 216,
    CollectibleLuckUpA = 253,
    CollectibleTearsAndShotSpeed = 255,
    CollectibleZodiacDamage = 307,
    CollectibleHaloSeekingTears = 331,
    CollectibleShotSpeedAndRange = 339,
    CollectibleRateAndShotSpeedB = 341,
    CollectibleLuckUpB = 343,
    CollectibleDamageAndRange = 345,
    CollectibleRangeAndLuck = 355,
    CollectibleWrappingTears = 369,
    CollectibleRangeUpE = 455,
    CollectibleEmpoweringTears = 462,
    CollectibleLuckUpC = 492,
    CollectibleLandingBeams = 494,
    CollectibleLinkedTears = 524,
    CollectibleLaserCarryingTears = 533,
};

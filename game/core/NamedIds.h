#pragma once

#include <cstdint>

// The ids of entities, items and rooms that the game's code names. Each subsystem adds the
// ids it uses here instead of keeping local numbers.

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

// NPC types with rules of their own.
enum eNpcType : int32_t
{
    // Bounces off walls harder, with a sound.
    NpcBouncer = 99,
    NpcBouncyA = 217,
    NpcBouncyB = 220,
    // Turns to gold instead of freezing.
    NpcGoldenStatue = 245,
    // Shrugs off status ticks unless a player caused them.
    NpcTickImmune = 402,
    // Also meets the pickups in the collision pass.
    NpcSplit = 406,
    // Flashes dimmer when hit.
    NpcDimFlash = 407,
    // Never counts as one body with another entity.
    NpcNeverSameBody = 222,
};

// NPC types whose segments form one body with their parent and children.
constexpr bool IsSegmentedBodyType(int32_t type)
{
    switch (type)
    {
    case 19: case 28: case 35: case 62: case 89: case 216: case 239:
        return true;
    default:
        return false;
    }
}

// NPC types that never count as active enemies and stay in their room when charmed.
constexpr bool IsInactiveNpcType(int32_t type)
{
    return type == 17 || type == 33 || type == NpcGoldenStatue || type == 292;
}

// NPC types whose death burst sounds heavy.
constexpr bool IsHeavyNpcType(int32_t type)
{
    return type == 38 || type == 59 || type == 77;
}

// Large bosses whose death burst keeps the plain large sound.
constexpr bool IsPlainLargeBossType(int32_t type)
{
    return type >= 46 && type <= 52;
}

// Golden statue variants.
enum eGoldenStatueVariant : int32_t
{
    GoldenStatueGold = 1,
};

// Player variants.
enum ePlayerVariant : int32_t
{
    PlayerMain = 0,
    PlayerCoopBaby = 1,
};

// Familiar variants (entity type 3).
enum eFamiliarVariant : int32_t
{
    // Stays out of walls when pushed.
    FamiliarDecoy = 67,
    FamiliarRockBreaker = 75,
    FamiliarBouncer = 87,
};

// Effect variants (entity type 1000).
enum eEffectVariant : int32_t
{
    EffectRockGib = 4,
    // Blood, bone, gut and eye gibs by subtype 0 to 3.
    EffectGib = 5,
    EffectBloodSplat = 7,
    EffectPoof = 15,
    EffectPoopGib = 58,
    EffectRockChip = 59,
    EffectWormGib = 63,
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

// Room types.
enum eRoomType : int32_t
{
    // Keeps its offsets short.
    RoomTypeCramped = 11,
    // Players are not clamped into its walkable area.
    RoomTypeWithoutClamp = 16,
};

// Bosses of a room layout.
enum eBossId : int32_t
{
    // Its room's walls do not stop bullets.
    BossWithoutWalls = 55,
};

// Collectibles the entity model asks the players about.
enum eCollectible : int32_t
{
    CollectibleRockBreakEffect = 83,
    CollectibleRockBreakState = 147,
    CollectibleTearsHitShots = 213,
    CollectibleRockBreaker = 302,
    CollectibleRockBreakerAlt = 314,
    CollectibleLongerStatus = 439,
    CollectibleUpsideDown = 481,
    CollectibleThirdActiveSlot = 488,
};

// Trinkets the entity model asks the players about.
enum eTrinket : int32_t
{
    TrinketLongerStatus = 78,
};

// Special seeds' effects.
enum eSeedEffect : int32_t
{
    SeedGarbledNames = 9,
    SeedRepeatFloors = 16,
    SeedCharmAll = 17,
    SeedConfuseAll = 18,
    SeedFearAll = 19,
    SeedFearAlternating = 20,
    SeedCharmAndFearAll = 21,
    SeedMoreGibs = 23,
};

// Challenges.
enum eChallenge : int32_t
{
    // The players' fear lasts a shorter cooldown on bosses.
    ChallengeFear = 30,
};

// Achievements.
enum eAchievement : int32_t
{
    AchievementThreeFriends = 387,
};

// Item numbers that the item draws name. Grows as item behaviour lands.
namespace ItemIds {

// What an exhausted treasure pool hands out.
constexpr int32_t kFallbackCollectible = 25;
// The book that a pool's upgrade chance turns a draw into.
constexpr int32_t kUpgradeBook = 33;
constexpr int32_t kRandomPoolCollectible = 402;
// The challenge that starts with some collectibles out of every pool.
constexpr int32_t kChallengeWithoutGuns = 29;

// Daily special dates that change the draws.
constexpr int32_t kDateOneBossItem = 45;
constexpr int32_t kDateBossItem = 443;
constexpr int32_t kDateTreasureSet = 47;
constexpr int32_t kDateTreasureQuartet = 51;
constexpr int32_t kDateBossDrop = 16;
constexpr int32_t kDateBossDropItem = 26;
constexpr int32_t kDateTreasureListA = 1;
constexpr int32_t kDateTreasureListB = 18;
constexpr int32_t kDateOnePillEffect = 42;
constexpr int32_t kDatePillEffect = 4;

// Pill effects that the run's health turns into their milder twin.
constexpr int32_t kPillHealthDown = 1;
constexpr int32_t kPillHealthDownMild = 5;
constexpr int32_t kPillContainersDown = 6;
constexpr int32_t kPillContainersUp = 7;
constexpr int32_t kSoulOnlyPlayerType = 4;

} // namespace ItemIds

// Numbers the NPC base names: kinds, effects, items and run rules with shared NPC behaviour.
namespace NpcIds {

// NPC types.
constexpr int32_t TypeShopkeeper = 17;
constexpr int32_t TypeFlyGuard = 18;
constexpr int32_t TypeSwallower = 28;
constexpr int32_t TypeFireplace = 33;
constexpr int32_t BossWithoutSecondColor = 45;
constexpr int32_t TypeAngryKeeper = 50;
constexpr int32_t TypeFirstPlayerOnly = 53;
constexpr int32_t TypeHiddenOnAppear = 62;
constexpr int32_t TypeSpider = 85;
constexpr int32_t TypeSleeperWakes = 92;
constexpr int32_t TypeBigSpider = 94;
constexpr int32_t TypeGuardian = 96;
constexpr int32_t TypeSleeper = 98;
constexpr int32_t TypeKeepsFirstPlayer = 213;
constexpr int32_t TypeFader = 252;
constexpr int32_t TypeKeepsOverlayOnAppear = 266;
constexpr int32_t TypeBarrel = 292;
constexpr int32_t TypePlaceholderByStage = 306;
constexpr int32_t TypeStaysAfterDeath = 407;
constexpr int32_t TypeMimic = 412;

// Effect variants (type 1000).
constexpr int32_t EffectExplosion = 1;
constexpr int32_t EffectBloodBurst = 2;
constexpr int32_t EffectVerminBurst = 3;
constexpr int32_t EffectPoof = 15;
constexpr int32_t EffectCrater = 18;
constexpr int32_t EffectGreenCreep = 23;
constexpr int32_t EffectSpiderBurst = 38;
constexpr int32_t EffectPoopBurst = 43;
constexpr int32_t EffectPullRing = 57;
constexpr int32_t EffectEmber = 66;
constexpr int32_t EffectSmallPoof = 16;
constexpr int32_t EffectWaterRipple = 99;

// Items and run rules.
constexpr int32_t TrinketChampionLuck = 5;
constexpr int32_t TrinketLure = 68;
constexpr int32_t CollectibleFlyFriend = 9;
constexpr int32_t CollectibleMoreChampions = 208;
constexpr int32_t CollectibleRepelAura = 335;
constexpr int32_t CollectiblePoisonAura = 350;
// Item effects a player is under (by collectible).
constexpr int32_t EffectFearAura = 93;
constexpr int32_t EffectConfusingAura = 497;
constexpr int32_t EffectSlowRoomA = 232;
constexpr int32_t EffectSlowRoomB = 66;
constexpr int32_t StageOfChampions = 12;
constexpr int32_t SeedAllChampions = 13;
constexpr int32_t SeedShadowEnemies = 15;
constexpr int32_t SeedDrainBosses = 25;
constexpr int32_t SeedFloorCamouflageA = 4;
constexpr int32_t SeedFloorCamouflageB = 6;
constexpr int32_t DebugFlagDrain = 10;
constexpr int32_t ChallengeAllChampions = 34;
constexpr int32_t AchievementBossColors = 3;
constexpr int32_t AchievementMoreBossColors = 33;
constexpr int32_t AchievementNoPlaceholders = 348;

// Sounds.
constexpr int32_t SoundChampionShot = 178;
constexpr int32_t SoundPoopBurst = 237;

} // namespace NpcIds
// Ids that the doors, the room music and the room transitions name.
namespace RoomRuleIds {

// Off-grid room indices with doors of their own.
constexpr int32_t kRoomIndexSealedVault = -7;
constexpr int32_t kRoomIndexHollow = -8;

// The stage whose boss door is the sealed one.
constexpr int32_t kStageSealedBoss = 9;
constexpr int32_t kStageTypeAlternative = 3;

constexpr int32_t kCollectiblePayToPlay = 380;
constexpr int32_t kCollectibleChallengeKey = 175;
constexpr int32_t kCollectibleSlowMusicA = 232;
constexpr int32_t kCollectibleSlowMusicB = 66;
constexpr int32_t kTrinketShopKey = 83;
constexpr int32_t kChallengeEverythingLocked = 24;
constexpr int32_t kChallengeFastMusic = 22;
constexpr int32_t kItemStateWalksThroughDoors = 130;
constexpr uint32_t kCurseOfTheMaze = 0x10;

constexpr int32_t kSoundDoorClose = 35;
constexpr int32_t kSoundDoorShake = 52;
constexpr int32_t kSoundSealedDoorUnlock = 14;
constexpr int32_t kSoundUnlock = 156;
constexpr int32_t kSoundFireCrackle = 269;
constexpr int32_t kSoundInsectBuzz = 4;
constexpr int32_t kSoundHintCue = 460;

constexpr int32_t kMusicSecretJingle = 85;
constexpr int32_t kMusicVersus = 81;

constexpr int32_t kEffectDust = 59;
constexpr int32_t kEffectDoorRubble = 27;
constexpr int32_t kEffectRockRubble = 4;
constexpr int32_t kEventCounterDoorsBlown = 199;

} // namespace RoomRuleIds

// Ids the game's services and explosions name.
namespace GameEffectIds {

constexpr int32_t kEffectBlast = 1;
constexpr int32_t kEffectCrater = 18;
constexpr int32_t kEffectFart = 34;
constexpr int32_t kEffectFire = 51;
constexpr int32_t kEffectCreep = 53;
constexpr int32_t kEffectTrapdoorMarker = 74;
// Effects a blast puts out.
constexpr bool IsBlastFragileEffect(int32_t variant)
{
    return variant == 21 || variant == 33 || variant == 63 || variant == 64;
}

constexpr int32_t kPickupCoin = 0;
constexpr int32_t kPickupCollectible = 100;
constexpr int32_t kPickupShopItem = 150;
// Pickups a reroll of the floor's pickups leaves alone.
constexpr bool KeepsVariantOnPickupReroll(int32_t variant)
{
    return variant == kPickupCollectible || variant == 340 || variant == 370 || variant == 380;
}
// Chests the attractor leaves closed where they stand.
constexpr bool IsAttractorProofChest(int32_t variant)
{
    return variant == 50 || variant == 60 || variant == 360;
}

// Monsters a poop burst heals instead of hurting.
constexpr bool IsPoopHealedType(int32_t type)
{
    return type == 402 || type == 261;
}
// Two of these never hurt each other with their blasts.
constexpr int32_t kNpcSelfBlasting = 274;
constexpr int32_t kChallengeSelfBlastingHurts = 23;
constexpr int32_t kChallengeNoPoopHealing = 13;

constexpr int32_t kCollectibleBlastHalving = 353;
constexpr int32_t kCollectibleBeam = 118;
constexpr int32_t kCollectibleKnife = 114;
constexpr int32_t kCollectibleLaserA = 68;
constexpr int32_t kCollectibleLaserB = 395;
constexpr int32_t kTrinketCoinReroll = 22;

constexpr int32_t kSoundHallucination = 33;
constexpr int32_t kAchievementDevilDeals = 79;
// The backdrop a hallucination never replaces, and the type that asks for a random one.
constexpr int32_t kBackdropKeptByHallucination = 18;
constexpr int32_t kBackdropRandom = 30;

} // namespace GameEffectIds
// Numbers the run's start, frame and floor change name.
namespace RunIds {

// The challenge that starts each floor at its last boss room.
constexpr int32_t kChallengeBossRoomStart = 31;
// Two floors in a row without picking a heart, or without taking damage.
constexpr int32_t kAchievementNoHeartsTwice = 42;
constexpr int32_t kAchievementNoDamageTwice = 67;
// The floor's state flag that a hit on the player sets.
constexpr int32_t kLevelFlagDamaged = 5;
// The pose a player takes arriving on a floor by an item.
constexpr int32_t kCollectibleArrivalPose = 127;
// Room transition types.
constexpr int32_t kTransitionTeleport = 3;
constexpr int32_t kTransitionRewind = 12;
constexpr int32_t kTransitionBossRoomStart = 15;
// The character whose restarts are counted in an event counter.
constexpr int32_t kPlayerTypeCountedRestarts = 9;
constexpr int32_t kEventRestartsLeft = 21;
constexpr int32_t kEventQuickRestarts = 22;
// How a run ends: a death, or one of the endings with a scene of its own.
constexpr int32_t kEndingDeath = 1;
// The floor-ending counter that picks the scene of the third ending.
constexpr int32_t kEventFloorEndings = 1;
// Daily runs: played today, the streak, the daily wins.
constexpr int32_t kEventDailyPlayedToday = 191;
constexpr int32_t kEventDailyStreak = 192;
constexpr int32_t kEventDailyWins = 193;
// Unlocks the rerun record kept when a run ends.
constexpr int32_t kAchievementRerun = 337;
// The active item whose charge outlasts a rewind.
constexpr int32_t kCollectibleRewindCharge = 422;
// Player type and collectibles that give a dead player another life.
constexpr int32_t kPlayerTypeExtraLife = 8;
constexpr int32_t kExtraLifeCollectibles[] = {11, 81, 161, 212, 311, 332};

} // namespace RunIds
// Rocks, poop, fire places and pits: what they drop, spawn, count and play.
namespace GridDropIds {

constexpr int32_t kPickupHeart = 10;
constexpr int32_t kPickupCoin = 20;
constexpr int32_t kPickupKey = 30;
constexpr int32_t kPickupBomb = 40;
constexpr int32_t kPickupChest = 50;
constexpr int32_t kPickupLockedChest = 60;
constexpr int32_t kPickupPill = 70;
constexpr int32_t kPickupCollectible = 100;
constexpr int32_t kPickupCard = 300;
constexpr int32_t kPickupTrinket = 350;
constexpr int32_t kHeartSubtypeDouble = 3;
constexpr int32_t kHeartSubtypeBlended = 6;
constexpr int32_t kCoinSubtypeDouble = 1;

constexpr int32_t kEffectCrater = 18;
constexpr int32_t kEffectExplosion = 1;
constexpr int32_t kEffectRockParticle = 4;
constexpr int32_t kEffectRockDust = 63;
constexpr int32_t kEffectPoof = 15;
constexpr int32_t kEffectSplash = 22;
constexpr int32_t kEffectPoopBurst = 43;
constexpr int32_t kEffectPoopParticle = 58;
constexpr int32_t kEffectWhitePoopGlow = 112;
constexpr int32_t kTypeRockSurprise = 27;
constexpr int32_t kTypeCornFly = 96;

constexpr int32_t kSoundRockBreak = 137;
constexpr int32_t kSoundRockBreakSoft = 77;
constexpr int32_t kSoundAltRockFirst = 138;
constexpr int32_t kSoundAltRockSecond = 139;
constexpr int32_t kSoundPoopBreak = 237;
constexpr int32_t kSoundRainbowPoop = 270;
constexpr int32_t kSoundFireOut = 261;

constexpr int32_t kCounterRocksBroken = 2;
constexpr int32_t kCounterTintedRocksBroken = 3;
constexpr int32_t kCounterSpecialRocksBroken = 4;
constexpr int32_t kCounterPoopBroken = 5;
constexpr int32_t kCounterRainbowPoopBroken = 194;

constexpr int32_t kAchievementAltRockCollectible = 10;
constexpr int32_t kAchievementTintedCollectible = 12;
constexpr int32_t kAchievementAltRockTrinket = 122;

constexpr int32_t kTrinketDoubleCoins = 15;
constexpr int32_t kTrinketFewerHearts = 22;
constexpr int32_t kTrinketMoreHearts = 24;
constexpr int32_t kTrinketPoopLuck = 2;
constexpr int32_t kTrinketTintedHearts = 34;
constexpr int32_t kTrinketTintedKeys = 36;
constexpr int32_t kTrinketTintedBombs = 41;
constexpr int32_t kTrinketTintedExtra = 42;
constexpr int32_t kTrinketTintedPills = 44;
constexpr int32_t kTrinketTintedCards = 45;
constexpr int32_t kTrinketRockHighlight = 62;
constexpr int32_t kTrinketCrawlSpace = 74;
constexpr int32_t kTrinketPoopFlies = 86;
constexpr int32_t kTrinketPoopBlast = 90;
constexpr int32_t kTrinketBlackPoopHeart = 91;
constexpr int32_t kTrinketGoldPoop = 52;
constexpr int32_t kTrinketAltRockFirst = 1;
constexpr int32_t kTrinketAltRockSecond = 32;
constexpr int32_t kTrinketAltRockFourth = 33;

constexpr int32_t kCollectibleTintedPrize = 90;
constexpr int32_t kCollectibleUpsideDownRocks = 481;
constexpr int32_t kCollectibleAltRockFirst = 74;
constexpr int32_t kCollectibleAltRockSecondA = 71;
constexpr int32_t kCollectibleAltRockSecondB = 12;
constexpr int32_t kCollectibleAltRockThirdA = 265;
constexpr int32_t kCollectibleAltRockThirdB = 163;
constexpr int32_t kCollectibleAltRockFourthA = 218;
constexpr int32_t kCollectibleAltRockFourthB = 254;
constexpr int32_t kCollectiblePoopHearts = 236;
constexpr int32_t kCollectibleTrinketBoost = 439;
constexpr int32_t kCollectibleFireProof = 83;

constexpr int32_t kLevelFlagCrawlSpace = 13;
constexpr int32_t kRoomTypeSlowPickups = 11;
constexpr int32_t kRoomTypeBoss = 5;
constexpr int32_t kChallengeNoPoopHearts = 25;
constexpr int32_t kSeedMorePoopParticles = 23;

} // namespace GridDropIds

// What the room's lights name: the items that light the players, the kinds that glow.
namespace LightIds {

// Collectibles of the first and every player.
constexpr int32_t kCollectibleWarmGlowA = 256;
constexpr int32_t kCollectibleWarmGlowB = 257;
constexpr int32_t kCollectibleWideLight = 91;
constexpr int32_t kCollectibleSpotLight = 425;
constexpr int32_t kCollectibleDimmer = 460;
// The special seed effect that makes every tear glow.
constexpr int32_t kSeedGlowingTears = 38;
// The last boss of the ninth floor, whose wounds darken its room.
constexpr int32_t kDarkBossType = 407;
constexpr int32_t kDarkStage = 9;
// The room layout type of a boss room.
constexpr int32_t kBossRoomType = 5;
// The room index of the ninth floor's dark antechamber.
constexpr int32_t kDarkAntechamberIndex = -9;
// The boss whose room lights type 85.
constexpr int32_t kEmberBossID = 51;

} // namespace LightIds

#pragma once

#include <cstdint>

// The ids the player's holdings name: its hearts, consumables, collectibles, trinkets,
// costumes and forms.

enum eHoldingsCollectible : int32_t
{
    CollectiblePrettyFly = 10,
    CollectibleBookUpgrade = 72,
    CollectibleKnowsPills = 75,
    CollectiblePlayingCard = 194,
    CollectibleGrowA = 12,
    CollectibleShrink = 71,
    CollectibleSeeRooms = 76,
    CollectibleLightRooms = 91,
    // Counts as nine copies, and resets the hearts to one container.
    CollectibleNineLives = 81,
    CollectibleCoinDamage = 109,
    CollectibleFillsCharge = 116,
    CollectibleSmallerBody = 120,
    CollectibleLargerBody = 121,
    // Holding either opens the second trinket slot.
    CollectibleSecondTrinketA = 139,
    CollectibleSecondTrinketB = 458,
    CollectibleShieldEffectA = 142,
    CollectiblePoopSound = 155,
    CollectibleEternalGift = 179,
    CollectibleAbsorbedShot = 181,
    // The only costume worn in the costume-less challenge.
    CollectibleOnlyCostume = 184,
    CollectibleOneOfEach = 198,
    CollectibleCountedB = 221,
    CollectibleDarkHearts = 230,
    CollectibleShuffleStats = 240,
    CollectibleCountedA = 254,
    CollectibleGlitchStats = 258,
    CollectibleHeartJar = 290,
    CollectibleGrowB = 302,
    CollectibleHolyShield = 313,
    // Count as held on alternating frames while the flickering trinket is held.
    CollectibleFlickerA = 327,
    CollectibleFlickerB = 328,
    CollectiblePillShrink = 340,
    CollectibleTwinFamiliar = 360,
    CollectibleHeartMix = 370,
    CollectibleRandomThree = 376,
    CollectibleCountedC = 381,
    CollectibleRandomPickups = 402,
    CollectibleZodiac = 392,
    CollectiblePurity = 407,
    CollectibleConceptionA = 412,
    CollectibleConceptionB = 413,
    CollectibleGlowCrown = 415,
    CollectibleFeaturedCostume = 424,
    CollectibleChargedShot = 440,
    CollectibleDarkCrown = 442,
    CollectiblePillOrCard = 454,
    CollectibleAbsorber = 477,
    // Opens the borrowed third active slot while its effect holds.
    CollectibleBorrowedSlot = 488,
    CollectibleHeartsDamage = 493,
    CollectibleCoinHearts = 501,
    CollectibleSecondActiveSlot = 534,
    CollectibleBoneHeartA = 541,
    CollectibleBoneHeartB = 547,
    CollectibleBoneBody = 549,
    // Holding the first and taking the second merges them into the third.
    CollectibleMergeA = 550,
    CollectibleMergeB = 551,
    CollectibleMerged = 552,
    CollectibleKeepsCostumeA = 49,
    CollectibleHeldJarFlies = 434,
    // Its random pill is seeded from this collectible's generator.
    CollectibleFormPillSeed = 13,
};

// Temporary effects whose costumes walk with the player.
enum eCostumeWalkCollectible : int32_t
{
    // Looks left or right only.
    CollectibleSideHeadWalk = 93,
    CollectibleRampageHeadWalkA = 77,
    CollectibleRampageHeadWalkB = 298,
    // While its charge runs, the head turns from its first frame.
    CollectibleChargeHeadWalk = 299,
    // Walks, and blinks once its shield runs low.
    CollectibleShieldWalk = 58,
    CollectibleShimmerWalk = 313,
};

enum eHoldingsNullItem : int32_t
{
    // Worn while the player stands still long enough to turn heavy.
    NullItemHeavy = 4,
    NullItemHeadCostume = 11,
    // Its costume's sheet is one of the hair sheets, chosen by the player's seed.
    NullItemHair = 12,
    NullItemPurityGlow = 17,
    NullItemMawCharge = 19,
};

enum eHoldingsTrinket : int32_t
{
    TrinketDateBound = 16,
    TrinketTimedB = 19,
    // Stands in for two others on alternating frames.
    TrinketFlicker = 21,
    TrinketFlickerA = 48,
    TrinketFlickerB = 23,
    TrinketTimedA = 24,
    TrinketFreesBound = 41,
    // Cannot be dropped, and blocks other trinkets.
    TrinketBound = 53,
    // Stands in for a trinket of a list that changes every 90 frames.
    TrinketCycle = 64,
    // Stands in for one trinket per room, drawn from the room's seed.
    TrinketRoomImitator = 75,
    TrinketKeyHeals = 87,
    TrinketFlyFriend = 93,
    TrinketDoubleFlies = 94,
    TrinketFloorShield = 121,
    // Tints the body while held; its end leaves the body's colour plain.
    TrinketTintedBody = 69,
};

enum eHoldingsAchievement : int32_t
{
    AchievementManyContainers = 1,
    AchievementManyCoins = 2,
    AchievementManySoulHearts = 80,
    AchievementFlickerTrinket = 123,
    AchievementManyItems = 330,
    AchievementManyBlueFlies = 388,
};

enum eHoldingsChallenge : int32_t
{
    // Red hearts from items are skipped.
    ChallengeNoItemHearts = 25,
    // The cycling trinket cannot be dropped.
    ChallengeCycleBound = 28,
    // Only one collectible's costume is worn.
    ChallengeOneCostume = 30,
};

enum eHoldingsDailyDate : int32_t
{
    DateCostume = 13,
    DateAllTrinkets = 28,
    DateBoundTrinket = 35,
};

enum eHoldingsEffect : int32_t
{
    EffectCrumble = 15,
    EffectHeartGlow = 49,
    EffectGoldParticle = 95,
};

// The crumble's burst that marks a reached player form.
enum eHoldingsEffectSubType : int32_t
{
    CrumbleSubTypeFormBurst = 2,
};

enum eHoldingsEventCounter : int32_t
{
    EventCounterCollectibleC = 114,
    EventCounterCollectibleA = 200,
    EventCounterCollectibleB = 201,
};

enum eHoldingsPickupVariant : int32_t
{
    PickupGrabBag = 69,
    PickupBlackBag = 90,
};

enum eHoldingsPickupSubType : int32_t
{
    CoinLucky = 5,
};

enum eHoldingsSound : int32_t
{
    SoundFormReached = 132,
    SoundKeyHeal = 157,
    SoundPoopNoise = 237,
    SoundPrettyFly = 268,
    SoundGoldenHeartBreak = 427,
};

enum eHoldingsPlayerType : int32_t
{
    // Starts with a pill of its own once an achievement is earned.
    PlayerTypeEarnedPill = 1,
    PlayerTypeFamiliarTwin = 13,
    // Soul, black and bone hearts become blue flies, and coins heal.
    PlayerTypeCoinHealth = 14,
};

enum eHoldingsFamiliarVariant : int32_t
{
    FamiliarItemSummon = 128,
};

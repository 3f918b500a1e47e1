#pragma once

#include <cstdint>

// The ids that the items' answers to a hit, to the last heart and to the room and floor
// changes of a player name.

enum ePlayerHookCollectible : int32_t
{
    // Answers that turn a hit away.
    CollectibleGuardingHalo = 375,
    CollectibleReturnTears = 449,
    CollectibleFlashDodge = 457,
    CollectibleTimedDodge = 543,
    // Answers once a hit is taken, in the order they come.
    CollectibleSlowVoice = 83,
    CollectibleTrinketEater = 538,
    CollectibleTrinketEaterUse = 479,
    CollectibleHitFamiliarBoost = 525,
    CollectibleHitBlinkChance = 162,
    CollectibleHitFart = 180,
    CollectibleCandleFart = 495,
    CollectibleHitDrops = 204,
    CollectibleHitHeart = 219,
    CollectibleHitSoulHeart = 225,
    CollectibleHitCoins = 227,
    CollectibleBlinkUse = 93,
    CollectibleHitSpiders = 211,
    CollectibleLastHeartsBook = 262,
    CollectibleBookUse = 35,
    CollectibleZodiacHalfHits = 301,
    CollectibleZodiacBlink = 303,
    CollectibleHitSpeedUp = 371,
    CollectibleHitSpeedEffect = 65,
    CollectiblePurityEffect = 407,
    CollectibleCrownEffect = 415,
    CollectibleHitVoidRing = 408,
    CollectibleHitHeartOrSpeed = 448,
    CollectibleHitSpeedAura = 214,
    CollectibleHitBookUse = 452,
    CollectibleHitBookUseId = 38,
    CollectibleHitZit = 502,
    CollectibleGiftOfHits = 474,
    CollectibleHitCharm = 391,
    CollectibleHitFear = 433,
    CollectibleHitPoop = 513,
    // Answers of the low and last hearts.
    CollectibleLowHealthCharge = 316,
    CollectibleChargeKeeperA = 394,
    CollectibleChargeKeeperB = 260,
    CollectibleLastHeartBlink = 327,
    CollectibleLastHeartBook = 328,
    CollectibleLastHeartShield = 100,
    CollectibleLastHeartSoul = 142,
    // The floor's items.
    CollectibleFloorMap = 54,
    CollectibleBlueFloorMap = 246,
    CollectibleFloorCompass = 21,
    CollectibleEveryMap = 333,
    CollectibleFloorGlitch = 258,
    CollectibleFloorGlitchUse = 284,
    CollectibleFloorZodiac = 392,
    CollectibleSpeedRampShield = 299,
    CollectibleBatteryDouble = 439,
    // The rooms' items.
    CollectibleRoomShrink = 71,
    CollectibleRoomLarger = 121,
    CollectibleRoomSmaller = 120,
    CollectibleBorrowedActive = 488,
    CollectibleChargeShield = 326,
    CollectibleRoomShield = 313,
    CollectibleBossRoomShield = 535,
    CollectibleLowHealthAnger = 122,
    CollectibleNoRedFlight = 409,
    CollectibleLastRedCrown = 442,
    CollectibleRoomAura = 497,
    CollectibleEmptyActiveA = 323,
    CollectibleWatchRooms = 337,
    CollectibleStainKeeper = 440,
    CollectibleCharmedArrival = 505,
    CollectibleSpeedEffect = 49,
    CollectibleHeldStateA = 130,
    CollectibleHeldStateB = 181,
    CollectibleHeldStateC = 40,
    CollectibleHeldStateD = 86,
    // Effects whose end changes the music, the flight or the frozen time.
    CollectibleSlowMusicA = 66,
    CollectibleSlowMusicB = 77,
    CollectibleStarMusic = 298,
    CollectibleJumpFlight = 282,
    CollectibleStopTime = 478,
    // What the soul-drop trinket breaks into.
    CollectibleLuckyLantern = 22,
};

enum ePlayerHookTrinket : int32_t
{
    TrinketBlastScatter = 108,
    TrinketHitEffect = 40,
    TrinketHitBook = 48,
    TrinketHitFlies = 29,
    TrinketHitCoin = 1,
    TrinketLuckyDrops = 22,
    TrinketHitBlink = 8,
    TrinketHitUse = 67,
    TrinketHitSoulDrop = 105,
    TrinketHitCollectibleDrop = 104,
    TrinketHitDropHeld = 122,
    TrinketHitBoneHeart = 128,
    // The last heart's answers.
    TrinketLastHeartThrow = 43,
    TrinketLastHeartShield = 33,
    // The floors', rooms' and clears' trinkets.
    TrinketFloorCompass = 59,
    TrinketFloorEternal = 55,
    TrinketFloorHeart = 119,
    TrinketChargeBoost = 3,
    TrinketClearHeal = 46,
    TrinketRoomBorrow = 32,
    TrinketBossRoomHeart = 53,
    TrinketShapeShift = 118,
};

enum ePlayerHookNullItem : int32_t
{
    NullItemPurityCostume = 17,
    NullItemNoRedCostume = 18,
};

enum ePlayerHookSound : int32_t
{
    SoundTrinketEaten = 451,
    SoundHitBook = 33,
    SoundHurtByFly = 84,
    SoundHurtByLeech = 86,
    SoundChargeMarker = 170,
    SoundHitPoop = 37,
};

enum ePlayerHookEntityType : int32_t
{
    EntHurtsWithFlySound = 45,
    EntHurtsWithLeechSound = 78,
};

enum ePlayerHookNpc : int32_t
{
    // The fly the fear item charms to the player's side.
    NpcFriendlyFly = 23,
};

enum ePlayerHookRoomType : int32_t
{
    RoomTypeNoHitPoop = 16,
};

enum ePlayerHookEffect : int32_t
{
    EffectHealMarker = 49,
};

enum ePlayerHookGiantBook : int32_t
{
    GiantBookBlackHeart = 16,
    GiantBookHitBook = 30,
    GiantBookLastHearts = 31,
    GiantBookLowHealth = 3,
    GiantBookCharm = 35,
};

enum ePlayerHookChallenge : int32_t
{
    ChallengeCoinsOnHit = 24,
};

enum ePlayerHookAchievement : int32_t
{
    AchievementOwnBlastDeath = 384,
};

// The room-load hook's key trinket and secret sense, with the sense's two hints.
enum ePlayerRoomLoadId : int32_t
{
    TrinketEntryDoorKey = 124,
    CollectibleSecretSense = 445,
    SoundSecretRoomHint = 442,
    SoundSecretRockHint = 441,
};

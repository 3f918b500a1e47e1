#pragma once

#include <cstdint>

// Pickup variants (entity type 5).
enum ePickupVariant : int32_t
{
    // Any pickup, drawn when it spawns.
    PickupRandom = 0,
    PickupHeart = 10,
    PickupCoin = 20,
    PickupKey = 30,
    PickupBomb = 40,
    PickupChest = 50,
    // The chest that counts the openings still to come.
    PickupCountingChest = 53,
    PickupLockedChest = 60,
    PickupPill = 70,
    PickupCollectible = 100,
    PickupShopItem = 150,
    PickupCard = 300,
    PickupTrinket = 350,
};

// Pickup variants the rooms name.
enum eRoomPickupVariant : int32_t
{
    // A card drawn when the room spawns it.
    PickupRandomCard = 301,
    PickupEternalChest = 360,
    PickupTrophy = 370,
};

// Heart and coin subtypes.
enum ePickupSubType : int32_t
{
    CoinDouble = 1,
    HeartFull = 1,
    HeartSoul = 3,
    HeartBlended = 6,
};

// Slot variants (entity type 6).
enum eSlotVariant : int32_t
{
    // Kept in its room even once broken or paid out.
    SlotKeptWhenBroken = 8,
    // Counts on two counters.
    SlotWithTwoCounters = 10,
};

// Pickup variants the pickup rules name.
enum ePickupKindVariant : int32_t
{
    // Opens only when an explosion hits it.
    PickupBombChest = 51,
    // Hurts the player who opens it.
    PickupSpikedChest = 52,
    // Turns into the spiked chest when a player comes near.
    PickupHiddenChest = 54,
    PickupSack = 69,
    PickupBattery = 90,
    // Always the same collectible.
    PickupFixedCollectible = 110,
    // Opening it ends the run or leads on.
    PickupBigChest = 340,
    PickupBed = 380,
};

// Subtypes of the pickup variants.
enum ePickupKindSubType : int32_t
{
    HeartHalf = 2,
    HeartEternal = 4,
    HeartDouble = 5,
    HeartBlack = 6,
    HeartGolden = 7,
    HeartHalfSoul = 8,
    // Runs from the nearest player.
    HeartScared = 9,
    // Red first, then soul.
    HeartMixed = 10,
    HeartBone = 11,
    CoinPenny = 1,
    CoinNickel = 2,
    CoinDime = 3,
    CoinDoublePenny = 4,
    // Never collected by touch; an explosion frees a nickel.
    CoinSticky = 6,
    KeyOne = 1,
    KeyGolden = 2,
    KeyDouble = 3,
    KeyCharged = 4,
    BombOne = 1,
    BombDouble = 2,
    // Turns into a live bomb.
    BombTroll = 3,
    BombGolden = 4,
    BombMegaTroll = 5,
    // The subtypes of a random pickup that choose a narrower table than the general one: no chests,
    // chests but no collectible, no coins, neither chests nor trinkets.
    RandomClassPlain = 1,
    RandomClassWithChests = 2,
    RandomClassNoCoins = 3,
    RandomClassNoTrinkets = 4,
    RandomClassFirst = RandomClassPlain,
    RandomClassLast = RandomClassNoTrinkets,
    ChestOpened = 0,
    ChestClosed = 1,
    // The collectible the fixed collectible always holds.
    CollectibleFixedPedestal = 550,
};

// Prices: above 0 coins; these are paid otherwise.
enum ePickupPrice : int32_t
{
    PriceOneContainer = -1,
    PriceTwoContainers = -2,
    PriceThreeSoulHearts = -3,
    PriceGivenAway = -1000,
};

// The twelve slot variants.
enum eSlotKind : int32_t
{
    SlotReels = 1,
    SlotBloodDonation = 2,
    SlotFortune = 3,
    SlotBeggar = 4,
    SlotDevilBeggar = 5,
    SlotShellGame = 6,
    SlotKeyBeggar = 7,
    SlotDonation = 8,
    SlotBombBeggar = 9,
    SlotRestock = 10,
    SlotWaveDonation = 11,
    SlotCostume = 12,
};

// Items, trinkets and player kinds the pickup and slot rules read.
enum ePickupRuleItem : int32_t
{
    // Taking it plays the fanfare instead of the room's sound.
    CollectibleFanfare = 11,
    CollectibleDiceShard = 18,
    CollectibleMagnetPull = 53,
    CollectibleLuckyPennyBoost = 46,
    CollectibleExtraCoinDonation = 75,
    CollectibleBloodPrizeA = 119,
    CollectibleBloodPrizeB = 135,
    CollectibleFortunePrize = 158,
    CollectibleMoreChestItems = 199,
    CollectiblePickupUpgrade = 203,
    CollectibleBombUpgrade = 250,
    CollectiblePillsToCards = 251,
    CollectibleCardsToPills = 252,
    CollectibleSoulHearts = 173,
    CollectibleEternalChanceA = 238,
    CollectibleEternalChanceB = 239,
    CollectibleHolyShellSwap = 294,
    CollectibleDoubleHearts = 312,
    CollectibleRestockShop = 376,
    CollectibleSackMaker = 424,
    CollectibleBatteryPack = 439,
    CollectibleHolyShellSwapped = 484,
    CollectibleSecondActive = 534,
    CollectibleKeyPieceFull = 551,
    CollectibleKeyPieceJoined = 552,
    TrinketCoinMagnet = 6,
    TrinketSoulChance = 17,
    TrinketEternalChance = 18,
    TrinketChestKey = 19,
    TrinketCoinFart = 24,
    TrinketSoulBoost = 38,
    TrinketCardBonus = 45,
    TrinketPillBonus = 44,
    TrinketBombBonus = 41,
    TrinketHeartBonus = 34,
    TrinketKeyBonus = 36,
    TrinketExtraLoot = 42,
    TrinketHalfHeartPerCoin = 49,
    TrinketBombPerCoin = 50,
    TrinketKeyPerCoin = 51,
    TrinketCoinPerCoin = 52,
    TrinketRedChests = 61,
    TrinketChestsGamble = 76,
    TrinketDonationGifts = 85,
    TrinketFullHearts = 87,
    TrinketMatchingUpgrade = 103,
    TrinketFlyPerCoin = 126,
    TrinketMoreCoins = 84,
    TrinketMoreBatteries = 72,
    TrinketFreeShop = 13,
    PlayerTypeMoreSoulHearts = 5,
};

// Pickup sounds.
enum ePickupSound : int32_t
{
    SoundHeartDrop = 68,
    SoundHeartCollect = 185,
    SoundSoulCollect = 54,
    SoundEternalCollect = 266,
    SoundBlackCollect = 468,
    SoundGoldenHeartCollect = 465,
    SoundGoldenHeartDrop = 466,
    SoundBoneDrop = 467,
    SoundBoneCollect = 461,
    SoundPennyDrop = 233,
    SoundPennyCollect = 234,
    SoundNickelDrop = 231,
    SoundNickelCollect = 232,
    SoundDimeDrop = 198,
    SoundDimeCollect = 199,
    SoundKeyDrop = 59,
    SoundKeyCollect = 58,
    SoundGoldenKeyCollect = 204,
    SoundBombCollect = 201,
    SoundGoldenBombCollect = 470,
    SoundChestDrop = 21,
    SoundChestOpen = 22,
    SoundSackDrop = 38,
    SoundShellCollect = 252,
    SoundCardDrop = 249,
    SoundCardCollect = 8,
    SoundFixedDrop = 463,
    SoundItemCollectPlain = 23,
    SoundItemCollectShop = 130,
    SoundItemCollectTreasure = 128,
    SoundItemCollectBoss = 129,
    SoundItemCollectDevil = 316,
    SoundChestReveal = 205,
    SoundSlotStart = 24,
    SoundSlotWin = 255,
    SoundSlotLoss = 187,
    SoundBeggarBlood = 150,
    SoundBloodCoins = 175,
};

// Special seeds the pickup rules read.
enum ePickupSeedEffect : int32_t
{
    // Pickups move as the first player moves.
    SeedPickupsMirrorPlayer = 11,
    // Cards are shown without their names.
    SeedNamelessCards = 30,
    // Every pickup is for sale.
    SeedEverythingForSale = 33,
    // Pickups blink and go after a while.
    SeedFleetingPickups = 72,
};

// Pools the chest and slot rules draw from.
enum ePickupPool : int32_t
{
    PoolChestTreasure = 0,
    PoolLockedChest = 8,
    PoolRedChest = 9,
    PoolBeggar = 10,
    PoolDevilBeggar = 11,
    PoolKeyBeggar = 13,
    PoolWaveLockedChest = 24,
    PoolBombBeggar = 25,
};

// Achievements the pickup rules read.
enum ePickupAchievement : int32_t
{
    AchievementEternalHearts = 224,
    AchievementBombGolden = 226,
    AchievementStickyNickels = 240,
    AchievementLuckyPennies = 242,
    AchievementHalfSoulHearts = 328,
    AchievementChargedKeys = 333,
    AchievementBoneHearts = 391,
    // The blood machine's better prize.
    AchievementBloodPrize = 147,
    AchievementWaveFireworks = 275,
    AchievementWaveBreak = 251,
};

// Familiars that collect pickups, and the NPC that eats coins.
enum ePickupCollector : int32_t
{
    FamiliarCoinCollector = 24,
    FamiliarHeartCollector = 64,
    FamiliarCoinEater = 88,
    FamiliarKeyCollector = 90,
    FamiliarAllCollector = 102,
    NpcCoinEater = 406,
};

// The super secret room layouts whose heart is chosen by the layout: the first two outside the
// wave modes, the others in them.
enum eSuperSecretHeartLayout : int32_t
{
    SuperSecretLayoutEternal = 1,
    SuperSecretLayoutBlack = 6,
    SuperSecretLayoutWaveSoul = 4,
    SuperSecretLayoutWaveBlack = 5,
    SuperSecretLayoutWaveEternal = 24,
    SuperSecretLayoutWaveHalf = 25,
};

// Pickups a reroll of the floor's pickups leaves alone.
constexpr bool KeepsVariantOnPickupReroll(int32_t variant)
{
    return variant == PickupCollectible || variant == PickupBigChest || variant == PickupTrophy ||
           variant == PickupBed;
}

// Chests the attractor leaves closed where they stand.
constexpr bool IsAttractorProofChest(int32_t variant)
{
    return variant == PickupChest || variant == PickupLockedChest || variant == PickupEternalChest;
}

// Chests and pedestals: empty (subtype 0) once opened or taken.
constexpr bool IsContainerPickup(int32_t variant)
{
    switch (variant)
    {
    case PickupChest: case PickupBombChest: case PickupSpikedChest: case PickupCountingChest: case PickupHiddenChest:
    case PickupLockedChest: case PickupCollectible: case PickupEternalChest:
        return true;
    default:
        return false;
    }
}

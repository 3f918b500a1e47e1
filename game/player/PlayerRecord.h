#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Math/Vector2.h"
#include "entity/StoredPickup.h"

// The health of a player besides the first: co-op players and the first player's sub-player.
struct CoPlayerRecord
{
    int16_t Type = 0;
    int16_t Hearts = 0;
    int16_t MaxHearts = 0;
    int16_t SoulHearts = 0;
    int16_t EternalHearts = 0;
    int16_t GoldenHearts = 0;
    int16_t GoldenHeartsShown = 0;
    int16_t BoneHearts = 0;
    uint32_t BlackHearts = 0;
    uint32_t BoneHeartMask = 0;
    bool operator==(const CoPlayerRecord&) const = default;
};

// The first player of a saved run, in the order the run-state file keeps it. The player fills
// it when the run is saved and takes it back when the run is continued.
struct PlayerRecord
{
    static constexpr int32_t kStatWords = 8;
    static constexpr int32_t kBaseStats = 6;
    static constexpr int32_t kFormCounters = 15;
    static constexpr int32_t kManagerBabies = 5;
    static constexpr int32_t kMaxFollowers = 10;
    static constexpr int32_t kItemStateWordCount = 4;
    static constexpr int32_t kStatMultipliers = 4;

    struct PocketSlot
    {
        uint8_t IsCard = 1;
        int32_t Id = 0;
        bool operator==(const PocketSlot&) const = default;
    };
    struct Costume
    {
        int32_t Type = 0;
        int32_t Id = 0;
        bool operator==(const Costume&) const = default;
    };
    // A friendly enemy of the room, or the one the capturing item holds.
    struct Follower
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        int32_t ChampionColor = -1;
        float HitPoints = 0.0f;
        float MaxHitPoints = 0.0f;
        bool operator==(const Follower&) const = default;
    };
    using ChargedItem = StoredPickup;
    struct Familiar
    {
        uint32_t InitSeed = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        int32_t Coins = 0;
        int32_t Hearts = 0;
        int32_t Keys = 0;
        int32_t State = 0;
        int32_t RoomClearCount = 0;
        bool operator==(const Familiar&) const = default;
    };

    int32_t PlayerType = 0;
    int32_t Hearts = 0;
    int32_t MaxHearts = 0;
    int32_t SoulHearts = 0;
    uint32_t BlackHearts = 0;
    int32_t EternalHearts = 0;
    int32_t JarHearts = 0;
    int32_t JarFlies = 0;
    int32_t Coins = 0;
    int32_t Keys = 0;
    int32_t Bombs = 0;
    uint8_t GoldenKey = 0;
    uint8_t GoldenBomb = 0;
    int32_t Trinket20Hits = 3;
    uint8_t DamagedInRoom = 0;
    int32_t Trinket97Hits = 0;
    int32_t BonusFamiliars = 0;
    int32_t Trinket24Timer = 0;
    int32_t LastPillColor = 0;
    uint32_t BoneHeartMask = 0;
    int32_t BoneHearts = 0;
    // The six stat steps, the donated luck and the second trinket timer.
    std::array<int32_t, kStatWords> StatWords{};
    // The randomized type's stat offsets, as the bits of their floats.
    std::array<float, kBaseStats> StatModifiers{};
    int32_t HealingKills = 0;
    int32_t ChargingKills = 0;
    int32_t ActiveItem = 0;
    int32_t ActiveCharge = 0;
    int32_t BatteryCharge = 0;
    std::array<int32_t, 3> SecondaryActiveItem{};
    ZIRK::Math::Vector2 SpriteScale{1.0f, 1.0f};
    ZIRK::Math::Vector2 SizeScaleB{1.0f, 1.0f};
    ZIRK::Math::Vector2 SizeScaleA{1.0f, 1.0f};
    std::array<PocketSlot, 2> Pockets{};
    std::array<int32_t, kFormCounters> FormCounters{};
    std::vector<int32_t> CollectibleCounts;
    std::vector<int32_t> AbsorbedItems;
    std::array<int32_t, 2> Trinkets{};
    std::vector<uint8_t> PermanentTrinkets;
    std::vector<Costume> Costumes;
    std::vector<uint32_t> CollectibleSeeds;
    std::vector<uint32_t> TrinketSeeds;
    std::vector<uint32_t> PillSeeds;
    std::vector<uint32_t> CardSeeds;
    std::vector<int32_t> PillEffectUses;
    uint32_t BabyRngSeed = 0;
    int32_t BabyChoiceCount = 0;
    std::array<int32_t, kManagerBabies> BabyChoices{};
    int32_t Collectible157Hits = 0;
    int32_t TotalDamageTaken = 0;
    Follower FriendBallEnemy;
    std::vector<Follower> Followers;
    std::vector<ChargedItem> ChargedItems;
    std::array<int32_t, kItemStateWordCount> ItemStateWords{};
    std::array<float, kStatMultipliers> StatMultipliers{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t GoldenHearts = 0;
    int32_t GoldenHeartsShown = 0;
    float ActiveDamageBonus = 0.0f;
    // Filled by the familiars when they save themselves; empty until then.
    std::vector<Familiar> Familiars;
    std::vector<CoPlayerRecord> CoPlayers;
    uint8_t HasSubPlayer = 0;
    CoPlayerRecord SubPlayer;
    int16_t BonusTearSteps = 0;

    bool operator==(const PlayerRecord&) const = default;
};

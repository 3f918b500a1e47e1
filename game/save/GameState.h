#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "Math/RNG.h"
#include "items/ItemPoolState.h"

// A run as a record: what the Game puts in when the run is saved or captured for the rerun,
// and takes back out when it is continued or rewound. Held in memory; the file that carries
// it belongs to the save slot.
class GameState
{
public:
    // Room for the run's state flags; a record saying more is refused by the Game.
    static constexpr int32_t kStateFlagCapacity = 44;
    static constexpr int32_t kNightmareValueCount = 13;
    static constexpr int32_t kEventCounterCount = 214;
    static constexpr int32_t kStageSeedCount = 13;
    static constexpr int32_t kSeedEffectCount = 77;

    // The run's seeds as plain values.
    struct SeedsRecord
    {
        uint8_t CustomRun = 0;
        uint32_t StartSeed = 0;
        RNG Generator;
        std::array<uint32_t, kStageSeedCount> StageSeeds{};
        uint32_t PlayerInitSeed = 0;
        std::bitset<kSeedEffectCount> Effects;
    };

    struct EncounteredBoss
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        bool operator==(const EncounteredBoss&) const = default;
    };

    // Back to an empty record.
    void Clear() { *this = GameState(); }

    int playerType = 0;

    SeedsRecord RunSeeds;
    uint32_t PlayerManagerSeed = 0;
    uint32_t FortunesSeed = 0;
    int32_t Challenge = 0;
    uint8_t RunFlag = 0;
    uint8_t AchievementBlock = 0;
    int32_t Difficulty = 0;
    int32_t StateFlagCount = 0;
    std::array<uint8_t, kStateFlagCapacity> StateFlags{};
    int32_t LastDevilRoomStage = 0;
    int32_t TreasureRoomsVisited = 0;
    int32_t StagesWithoutHeartsPicked = 0;
    int32_t StagesWithoutDamage = 0;
    int32_t DevilRoomDeals = 0;
    int32_t RoomLayoutValue = 0;
    int32_t WaveDonationModifier = 0;
    int32_t AngelDonationModifier = 0;
    int32_t BossRushParTime = 0;
    int32_t StageNineParTime = 0;
    int32_t FrameCount = 0;
    int32_t RunTime = 0;
    int32_t FloorNameValue = 0;
    int32_t VictoryLap = 0;
    int32_t LastLevelWithoutHalfHp = 0;
    int32_t LastLevelWithDamage = 0;
    std::vector<EncounteredBoss> EncounteredBosses;
    ItemPoolState ItemPools;
    std::array<int32_t, kNightmareValueCount> NightmareValues{};
    int32_t AmbushWave = 0;
    int32_t AmbushWaveCounter = 0;
    // Whether mods were enabled when the run was saved: a run is continued only in the same state.
    uint8_t ModsEnabled = 0;

    // The rerun record's extras: the save slot's event counters and the door the floor was
    // left by when it was taken, and how often it was rewound.
    std::array<uint32_t, kEventCounterCount> EventCounters{};
    int32_t LeaveDoor = -1;
    int32_t RewindCount = 0;
};

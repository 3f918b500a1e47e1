#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "level/FloorGenerationInputs.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"

class Room;
class RoomConfig;

// The current floor: its stage, curses, the records of its rooms and the 13 by 13 map of
// which room covers which cell, and its two seeded generators. It owns the room being
// played. The same stage seed and inputs always build the same floor.
class Level
{
public:
    static constexpr int32_t kGridSize = 13;
    static constexpr int32_t kCellCount = 169;
    // List slots 0..127 hold the grid rooms, 128..136 the off-grid rooms -1..-9.
    static constexpr int32_t kMaxGridRooms = 128;
    static constexpr int32_t kRoomSlots = 137;
    static constexpr int32_t kStartRoomIdx = 84;
    static constexpr int32_t kStateFlagCount = 17;
    // Attempts of an ordinary floor before its generation gives up: content that cannot
    // satisfy a floor must not hang the game.
    static constexpr int32_t kMaxGenerationAttempts = 1000;

    static constexpr uint32_t kCurseDarkness = 0x01;
    static constexpr uint32_t kCurseLabyrinth = 0x02;
    static constexpr uint32_t kCurseLost = 0x04;
    static constexpr uint32_t kCurseUnknown = 0x08;
    static constexpr uint32_t kCurseMaze = 0x20;
    static constexpr uint32_t kCurseBlind = 0x40;

    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    int32_t GetStage() const { return m_stage; }
    void SetStage(int32_t stage) { m_stage = stage; }
    void SetStage(int32_t stage, int32_t stageType)
    {
        m_stage = stage;
        m_stageType = stageType;
    }
    int32_t GetStageType() const { return m_stageType; }
    bool IsAltStage() const { return m_altStage != 0; }
    bool GetHeartPicked() const { return m_heartPicked != 0; }
    void SetHeartPicked() { m_heartPicked = 1; }
    int32_t GetStartingRoomIndex() const { return m_startRoomIdx; }
    int32_t GetCurrentRoomIndex() const { return m_currentRoomIdx; }
    int32_t GetPreviousRoomIndex() const { return m_previousRoomIdx; }
    // The door slot by which the previous room was left, -1 for none.
    int32_t GetLeaveDoor() const { return m_leaveDoor; }
    void SetLeaveDoor(int32_t slot) { m_leaveDoor = slot; }
    int32_t GetRoomCount() const { return m_roomCount; }
    int32_t GetLastBossRoomListIndex() const { return m_lastBossRoomListIdx; }
    int32_t GetFirstBossRoomListIndex() const { return m_firstBossRoomListIdx; }
    int32_t GetSpecialTreasureRoomIndex() const { return m_specialTreasureRoomIdx; }
    const std::array<uint32_t, 12>& GetGreedWaveSeeds() const { return m_greedWaveSeeds; }
    // The effective curses. Not built yet: the curses forced or blocked by the run's
    // special seeds; meanwhile the floor's own.
    uint32_t GetCurses() const { return m_curses; }
    void SetCurses(uint32_t curses) { m_curses = curses; }
    const RNG& GetRNG() const { return m_rng; }
    const RNG& GetDevilAngelRoomRNG() const { return m_devilAngelRoomRNG; }

    // Any room index: -9..-1 the off-grid rooms, 0..168 a cell; for an empty cell or any
    // other value a blank record, made blank again on each such call so that a write to it
    // never reaches a later caller.
    RoomDescriptor& GetRoomByIdx(int32_t roomIdx);
    RoomDescriptor& GetCurrentRoomDesc() { return GetRoomByIdx(m_currentRoomIdx); }
    RoomDescriptor& GetLastRoomDesc() { return GetRoomByIdx(m_previousRoomIdx); }
    // List slot 0..136, null outside.
    const RoomDescriptor* GetRoomInSlot(int32_t slot) const;
    // The list slot covering the cell, -1 for none.
    int32_t GetGridSlot(int32_t gridIdx) const;

    bool GetStateFlag(int32_t flag) const;
    void SetStateFlag(int32_t flag, bool on);
    void SetRedHeartDamage();
    void SetPortal(int32_t slot, int32_t gridIdx);

    // Steps the floor generator once, then replaces every record by a fresh one that knows
    // its slot.
    void ClearRooms();
    // The start of a floor up to its curse roll: seeds both generators from the stage
    // seed, clears the rooms and the per-floor fields.
    void SeedFloor(uint32_t stageSeed);
    // Prepares the stage's room sets and builds the floor: the greed or the stage-9 floor,
    // else an ordinary one. curseRoll: the generator the curse roll drew from. False when
    // an ordinary floor found no layout within its attempts.
    bool BuildFloor(RNG& curseRoll, RoomConfig& config, FloorGenerationInputs& inputs);

    // Copies a generator room into the next list slot. A null layout is refused: a record
    // without layout cannot be built into a room.
    bool PlaceRoom(const LevelGenerator::Room& room, const RoomConfig::Room* layout, uint32_t seed);
    // Rooms of an ordinary floor besides the start room; draws from the floor generator
    // and one draw from curseRoll.
    int32_t DrawRoomCount(RNG& curseRoll, const FloorGenerationInputs& inputs);
    bool Generate(RNG& curseRoll, RoomConfig& config, FloorGenerationInputs& inputs);
    bool PlaceRooms(LevelGenerator& generator, int32_t minDifficulty, int32_t maxDifficulty, RoomConfig& config,
                    FloorGenerationInputs& inputs);
    void GenerateGreedMode(RoomConfig& config, FloorGenerationInputs& inputs);
    void GenerateStage9(RoomConfig& config, FloorGenerationInputs& inputs);

    // The boss id of the stage's boss room.
    int32_t ChooseBoss(int32_t stage, FloorGenerationInputs& inputs);
    // 0, or the first variant of the two-boss layouts the boss room is asked for.
    int32_t ChooseDoubleTrouble(int32_t stage, const FloorGenerationInputs& inputs);
    // Swaps the floor's first boss room for the stage's horseman while the run has not met
    // it and the room was never entered.
    bool ForceHorsemanBoss(uint32_t seed, RoomConfig& config, FloorGenerationInputs& inputs);

    int32_t GetGreedModeWave() const { return m_greedModeWave; }
    void SetGreedModeWave(int32_t wave) { m_greedModeWave = wave; }
    bool HasBossChallenge() const { return m_hasBossChallenge != 0; }
    // Moves the floor's record of where the player stands; the room itself is not built.
    void SetCurrentRoomIndex(int32_t roomIdx)
    {
        m_previousRoomIdx = m_currentRoomIdx;
        m_currentRoomIdx = roomIdx;
    }
    int32_t GetDungeonReturnRoomIndex() const { return m_dungeonReturnRoomIdx; }
    int32_t GetEnterDoor() const { return m_enterDoor; }
    void SetEnterDoor(int32_t slot) { m_enterDoor = slot; }

    Room* GetCurrentRoom() const { return m_room; }
    // Takes ownership of room, deleting the one it replaces.
    void SetCurrentRoom(Room* room);

private:
    struct PlacedSlots;

    void PlaceOffGridRoom(int32_t roomIdx, RoomConfig& config, StageID stageID, int32_t type, int32_t subtype);
    void PlaceOffGridLayout(int32_t roomIdx, const RoomConfig::Room* layout);
    void SeedRecord(RoomDescriptor& record, RNG& rng);
    bool PlaceBossRooms(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs);
    bool PlaceExtraBosses(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                          int32_t doubleTrouble);
    bool PlaceSecondBoss(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs);
    const RoomConfig::Room* DrawBossLayout(RNG& rng, RoomConfig& config, const FloorGenerationInputs& inputs,
                                           int32_t boss, int32_t doubleTrouble);
    bool PlaceShopAndTreasure(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                              PlacedSlots& slots);
    bool PlaceTreasureRoom(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                           bool dailyCheck);
    void PlaceOptionalRooms(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                            PlacedSlots& slots);
    // Places the layout in a dead end when place is true, else gives the dead end back.
    void PlaceOrGiveBack(LevelGenerator& generator, int32_t deadEnd, const RoomConfig::Room* layout, bool place);
    void PlaceMiniboss(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                       PlacedSlots& slots);
    void PlaceSecretRooms(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                          uint32_t secretSeed, PlacedSlots& slots);
    std::array<bool, kCellCount> SecretRoomExclusions() const;
    bool PlaceOrdinaryRooms(LevelGenerator& generator, int32_t minDifficulty, int32_t maxDifficulty,
                            RoomConfig& config, const FloorGenerationInputs& inputs);
    void RollSurpriseMiniboss(FloorGenerationInputs& inputs, const PlacedSlots& slots);
    void PlaceOrdinaryOffGridRooms(RoomConfig& config, const FloorGenerationInputs& inputs);
    // Takes a layout for each fixed room, then places them in order.
    void PlaceFixedFloor(LevelGenerator& generator, const int32_t* rooms, const RoomConfig::Room* const* layouts,
                         int32_t count);
    const RoomConfig::Room* Request(RoomConfig& config, StageID stageID, int32_t type, int32_t shape,
                                    int32_t minVariant, int32_t maxVariant, uint32_t doors, int32_t subtype);

    // The first field: the stage number, 1 and up.
    int32_t m_stage = 1;
    int32_t m_stageType = 0;
    uint8_t m_hasBossChallenge = 0;
    uint8_t m_devilRoomDisabled = 0;
    uint32_t m_curses = 0;
    uint8_t m_altStage = 0;
    uint8_t m_heartPicked = 0;
    uint8_t m_canSeeEverything = 0;
    std::array<RoomDescriptor, kRoomSlots> m_rooms;
    std::array<int32_t, kCellCount> m_grid{};
    int32_t m_roomCount = 0;
    int32_t m_startRoomIdx = -1;
    RNG m_rng;
    RNG m_devilAngelRoomRNG;
    float m_angelRoomChance = 0.0f;
    Room* m_room = nullptr;
    int32_t m_currentRoomIdx = 0;
    int32_t m_previousRoomIdx = 0;
    int32_t m_lastBossRoomListIdx = -1;
    int32_t m_leaveDoor = -1;
    int32_t m_enterDoor = -1;
    ZIRK::Math::Vector2 m_dungeonReturnPosition{320.0f, 280.0f};
    int32_t m_dungeonReturnRoomIdx = kStartRoomIdx;
    uint32_t m_dungeonPlacementSeed = 0;
    int32_t m_firstBossRoomListIdx = -1;
    int32_t m_greedModeWave = 0;
    std::array<uint32_t, 12> m_greedWaveSeeds{};
    int32_t m_greedModeWaveSaved = 0;
    int32_t m_greedWaveRewardLevel = 0;
    int32_t m_specialTreasureRoomIdx = -1;
    int32_t m_roomsSinceRedHeartDamage = 0;
    struct Portal
    {
        int32_t RoomIdx = -99999;
        int32_t GridIdx = 0;
    };
    std::array<Portal, 2> m_portals;
    std::bitset<kStateFlagCount> m_stateFlags;
};

#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "entity/SavedEntity.h"
#include "grid/GridEntity.h"
#include "level/SavedGridCells.h"
#include "room/RoomConfig.h"

// The floor's record of one room, with what the room kept of itself when it was left.
class RoomDescriptor
{
public:
    static constexpr uint32_t kFlagClear = 1u << 0;
    static constexpr uint32_t kFlagPressurePlatesTriggered = 1u << 1;
    static constexpr uint32_t kFlagSacrificeDone = 1u << 2;
    static constexpr uint32_t kFlagChallengeDone = 1u << 3;
    static constexpr uint32_t kFlagSurpriseMiniboss = 1u << 4;
    static constexpr uint32_t kFlagHasWater = 1u << 5;
    // Drawn when the room is first built; picks one of two alternatives (the boss music).
    static constexpr uint32_t kFlagCoin = 1u << 6;
    static constexpr uint32_t kFlagNoReward = 1u << 7;
    static constexpr int kGridCells = 448;
    static_assert(SavedGridCells::kCells == kGridCells);

    bool IsClear() const { return (Flags & kFlagClear) != 0; }
    void SetClear(bool clear) { SetFlag(kFlagClear, clear); }
    bool GetPressurePlatesTriggered() const { return (Flags & kFlagPressurePlatesTriggered) != 0; }
    bool GetHasWater() const { return (Flags & kFlagHasWater) != 0; }
    bool GetSurpriseMiniboss() const { return (Flags & kFlagSurpriseMiniboss) != 0; }
    void SetSurpriseMiniboss(bool on) { SetFlag(kFlagSurpriseMiniboss, on); }
    void SetNoReward(bool on) { SetFlag(kFlagNoReward, on); }
    bool GetNoReward() const { return (Flags & kFlagNoReward) != 0; }
    void SetHasWater(bool on) { SetFlag(kFlagHasWater, on); }
    void SetPressurePlatesTriggered(bool on) { SetFlag(kFlagPressurePlatesTriggered, on); }
    bool GetChallengeDone() const { return (Flags & kFlagChallengeDone) != 0; }
    void SetChallengeDone(bool on) { SetFlag(kFlagChallengeDone, on); }
    bool HasFlag(uint32_t flag) const { return (Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { Flags = on ? (Flags | flag) : (Flags & ~flag); }

    // Top-left cell of the room's bounding box; off-grid rooms hold their negative index.
    int32_t GridIndex = -1;
    // A cell that surely belongs to the room: the shape without its top-left quarter
    // starts one cell to the right.
    int32_t SafeGridIndex = -1;
    int32_t ListIndex = -1;
    // The layout of the room; null while the record holds no room.
    const RoomConfig::Room* Data = nullptr;
    // Replaces Data when the room is built (the surprise miniboss).
    const RoomConfig::Room* OverrideData = nullptr;
    // Bit s: door slot s leads somewhere.
    uint8_t AllowedDoors = 0;
    std::array<int32_t, 8> DoorTargetGridIndex{-1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t DisplayFlags = 0;
    int32_t VisitedCount = 0;
    uint32_t Flags = 0;
    int32_t ClearCount = 0;
    int32_t SurpriseMinibossVariant = 0;
    int32_t PoopCount = 0;
    int32_t PitsCount = 0;
    uint32_t DecorationSeed = 0;
    uint32_t SpawnSeed = 0;
    uint32_t AwardSeed = 0;
    std::array<uint32_t, 8> RoomState{};
    // What each of the shop's eight slots sells.
    std::array<int32_t, 8> ShopItemKinds{};
    int32_t ShopItemIdx = -1;
    int32_t ShopItemDiscountIdx = -1;
    // On floor 12: rooms between this one and the first boss room.
    int32_t FinalBossDistance = 0;

    // The room's cells as it was left; Type Null marks a cell to build from the layout.
    SavedGridCells SavedGrid;
    // Entities that come back at every entry until they are taken.
    std::vector<SavedEntity> SavedEntities;
    // Effects spawned again at every entry for the rest of the floor.
    std::vector<SavedEntity> PersistentEffects;
    // Cells whose layout spawn has been spawned for good and is not spawned again.
    std::bitset<kGridCells> ConsumedSpawns;
};

/*
 * Holds a plain copy of one floor's state, which Level::StoreState fills and Level::RestoreState
 * reads back. The default values describe a floor with no last boss room, no special treasure room
 * and no enter door.
 */
#pragma once

#include <array>
#include <cstdint>

#include "Math/Vector2.h"
#include "level/RoomDescriptor.h"

// Finds a room's layout again in the room store.
struct RoomLayoutKey
{
    int32_t StageID = 0;
    int32_t Type = 0;
    int32_t Variant = 0;
    bool operator==(const RoomLayoutKey&) const = default;
};

// The floor as it stood: its rooms are copies of the floor's records without their layouts.
struct FloorRecord
{
    // The three sizes repeat Level's kRoomSlots, kCellCount and kStateFlagCount by value, so a
    // change on one side has to be made on the other.
    static constexpr int32_t kRoomSlots = 137;
    static constexpr int32_t kGridCells = 169;
    static constexpr int32_t kStateFlagCapacity = 17;

    int32_t Stage = 0;
    int32_t StageType = 0;
    int32_t StartingRoomIndex = 0;
    int32_t LastBossRoomListIndex = -1;
    uint32_t Curses = 0;
    uint32_t DungeonPlacementSeed = 0;
    uint32_t DevilAngelRngState = 0;
    float AngelRoomChance = 0.0f;
    uint8_t HeartPicked = 0;
    uint8_t DevilRoomDisabled = 0;
    uint8_t CanSeeEverything = 0;
    uint8_t HasBossChallenge = 0;
    int32_t StateFlagCount = kStateFlagCapacity;
    std::array<uint8_t, kStateFlagCapacity> StateFlags{};
    int32_t WaveModeWave = 0;
    std::array<uint32_t, 12> WaveWaveSeeds{};
    int32_t SpecialTreasureRoomIndex = -1;
    int32_t WaveModeWaveSaved = 0;
    int32_t WaveWaveRewardLevel = 0;
    int32_t RoomCount = 0;
    std::array<RoomDescriptor, kRoomSlots> Rooms;
    // Same length as Rooms, whose copies carry no layout; a key names the layout by stage, type
    // and variant.
    std::array<RoomLayoutKey, kRoomSlots> LayoutKeys{};
    std::array<int32_t, kGridCells> Grid{};
    int32_t CurrentRoomIndex = 0;
    int32_t PreviousRoomIndex = 0;
    ZIRK::Math::Vector2 DungeonReturnPosition;
    int32_t DungeonReturnRoomIndex = 0;
    int32_t EnterDoor = -1;
};

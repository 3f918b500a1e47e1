#pragma once

#include <cstdint>

#include "room/RoomConfig.h"

// The floor's record of one room. Least form: the layout, the seeds and the flag word the
// room and the entities read.
class RoomDescriptor
{
public:
    static constexpr uint32_t kFlagClear = 1u << 0;
    static constexpr uint32_t kFlagPressurePlatesTriggered = 1u << 1;
    static constexpr uint32_t kFlagHasWater = 1u << 5;

    bool IsClear() const { return (Flags & kFlagClear) != 0; }
    void SetClear(bool clear) { SetFlag(kFlagClear, clear); }
    bool GetPressurePlatesTriggered() const { return (Flags & kFlagPressurePlatesTriggered) != 0; }
    bool GetHasWater() const { return (Flags & kFlagHasWater) != 0; }

    // The layout of the room; null while the record holds no room.
    const RoomConfig::Room* Data = nullptr;
    uint32_t Flags = 0;
    uint32_t DecorationSeed = 0;
    uint32_t SpawnSeed = 0;
    uint32_t AwardSeed = 0;

private:
    void SetFlag(uint32_t flag, bool on) { Flags = on ? (Flags | flag) : (Flags & ~flag); }
};

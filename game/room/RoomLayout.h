#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "room/RoomLayoutLife.h"
#include "room/RoomLayoutSpawn.h"
#include "room/RoomShape.h"
#include "core/RoomType.h"
#include "room/StageID.h"

// One hand-made room layout of the store. A default layout is blank: no type, no doors, no
// spawns, and the size of a one-cell room, so a room built from it stays inside its grid.
class RoomLayout
{
public:
    // Flags bits. The first two come only from the rooms XML: entity variants are kept as
    // written, and grid entities are not varied. The stage file loader sets the other two
    // on some base layouts: no champions, and the tinted rock's cell keeps a plain rock.
    static constexpr uint32_t kFlagKeepVariants = 1;
    static constexpr uint32_t kFlagPlainGrid = 2;
    static constexpr uint32_t kFlagNoChampions = 4;
    static constexpr uint32_t kFlagTintedRockCell = 8;

    // Limits of the stage file's fields, which the rooms XML keeps to as well.
    static constexpr int32_t kMaxDifficulty = 255;
    static constexpr size_t kMaxNameLength = 0xFFFF;
    static constexpr size_t kMaxSpawns = 0xFFFF;
    static constexpr size_t kMaxEntries = 0xFF;
    static constexpr int32_t kMaxEntryField = 0xFFFF;

    // Null when the layout may be built into a room, else what is wrong with it: a shape
    // outside 1..12, a size other than the shape's, a weight that is negative or not a
    // number.
    const char* FindDefect() const;
    // Whether the interior cell (x, y) lies inside Width x Height.
    bool HoldsCell(int32_t x, int32_t y) const;
    bool HasDoor(int32_t slot) const { return slot >= 0 && slot < 8 && (Doors & (1u << slot)) != 0; }
    // Sorts the spawns by row, then column; spawns on one cell keep their order.
    void SortSpawns();

    // The StageID of the slot the layout belongs to.
    int32_t StageID = 0;
    int32_t Type = ROOM_NULL;
    int32_t Variant = 0;
    int32_t Subtype = 0;
    std::string Name;
    int32_t Difficulty = 0;
    float InitialWeight = 0.0f;
    float Weight = 0.0f;
    // Bit n: a door at DoorSlot n.
    uint32_t Doors = 0;
    std::vector<RoomLayoutSpawn> Spawns;
    uint16_t SpawnCount = 0;
    uint8_t Width = 13;
    uint8_t Height = 7;
    int32_t Shape = ROOM_SHAPE_SMALL;
    uint32_t Flags = 0;

private:
    // Tells scripts' kept views when this layout's arrays end.
    RoomLayoutLife m_life;
};

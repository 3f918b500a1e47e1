/*
 * Checks a layout before it is built into a room and puts its spawns in reading order.
 */
#include "room/RoomLayout.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsUsableWeight(float weight)
{
    // The finite test turns away NaN and infinity; a weight of zero is allowed.
    return std::isfinite(weight) && weight >= 0.0f;
}

} // namespace

const char* RoomLayout::FindDefect() const
{
    // The shape is checked first, so that the size lookups below get only a shape in range.
    if (!IsRoomShape(Shape))
        return "shape out of range";
    if (Width != GetRoomShapeWidth(Shape) || Height != GetRoomShapeHeight(Shape))
        return "size does not match the shape";
    if (!IsUsableWeight(InitialWeight) || !IsUsableWeight(Weight))
        return "bad weight";
    for (const RoomLayoutSpawn& spawn : Spawns)
        for (const RoomLayoutEntry& entry : spawn.Entries)
            if (!IsUsableWeight(entry.Weight))
                return "bad entry weight";
    return nullptr;
}

bool RoomLayout::HoldsCell(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < Width && y < Height;
}

void RoomLayout::SortSpawns()
{
    std::stable_sort(Spawns.begin(), Spawns.end(), [](const RoomLayoutSpawn& a, const RoomLayoutSpawn& b) {
        // A spawn at (5, 1) comes before one at (2, 3), since the row decides first.
        return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
    });
}

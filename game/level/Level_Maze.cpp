#include <algorithm>
#include <array>
#include <utility>

#include "level/Level.h"

namespace {

constexpr int32_t kDoorSlots = 8;

// The room exchange draws from a generator of its own that lives as long as the program and
// is never seeded by a run: the exchange is meant to be unforeseeable from the run's seed.
uint32_t ExchangeDraw()
{
    static uint32_t s_state = 1;
    s_state = s_state * 214013u + 2531011u;
    return (s_state >> 16) & 0x7FFFu;
}

// Shuffles from the end, as the seeded shuffles do, with the draw given.
template <typename Draw>
void Shuffle(int32_t* values, int32_t count, Draw draw)
{
    for (int32_t i = count; i >= 2; --i)
        std::swap(values[i - 1], values[draw() % static_cast<uint32_t>(i)]);
}

} // namespace

void Level::MazeSwapVisitedRooms()
{
    std::array<int32_t, kMaxGridRooms> slots{};
    for (int32_t slot = 0; slot < m_roomCount; ++slot)
        slots[static_cast<size_t>(slot)] = slot;
    Shuffle(slots.data(), m_roomCount, &ExchangeDraw);
    for (int32_t i = 0; i < m_roomCount; ++i)
    {
        const RoomDescriptor& record = m_rooms[static_cast<size_t>(slots[static_cast<size_t>(i)])];
        if (record.VisitedCount <= 0)
            continue;
        const int32_t partner = find_swap_room(record.SafeGridIndex);
        if (partner != -1)
        {
            swap_rooms(record.SafeGridIndex, partner);
            return;
        }
    }
}

int32_t Level::find_swap_room(int32_t roomIdx)
{
    const RoomDescriptor& record = GetRoomByIdx(roomIdx);
    if (record.Data == nullptr || record.VisitedCount <= 0)
        return -1;
    std::array<int32_t, kMaxGridRooms> slots{};
    for (int32_t slot = 0; slot < m_roomCount; ++slot)
        slots[static_cast<size_t>(slot)] = slot;
    Shuffle(slots.data(), m_roomCount, &ExchangeDraw);
    for (int32_t i = 0; i < m_roomCount; ++i)
    {
        const RoomDescriptor& other = m_rooms[static_cast<size_t>(slots[static_cast<size_t>(i)])];
        if (other.ListIndex == record.ListIndex || other.VisitedCount <= 0 || other.Data == nullptr ||
            other.AllowedDoors != record.AllowedDoors || other.Data->Shape != record.Data->Shape ||
            other.Data->Type != record.Data->Type)
            continue;
        return other.SafeGridIndex;
    }
    return -1;
}

bool Level::swap_rooms(int32_t roomIdxA, int32_t roomIdxB)
{
    RoomDescriptor& a = GetRoomByIdx(roomIdxA);
    RoomDescriptor& b = GetRoomByIdx(roomIdxB);
    if (&a == &b || a.Data == nullptr || b.Data == nullptr || a.Data->Width != b.Data->Width ||
        a.Data->Height != b.Data->Height)
        return false;
    std::swap(a, b);
    std::swap(a.DoorTargetGridIndex, b.DoorTargetGridIndex);
    std::swap(a.GridIndex, b.GridIndex);
    std::swap(a.SafeGridIndex, b.SafeGridIndex);
    std::swap(a.ListIndex, b.ListIndex);
    // The door cells belong to the walls of the place, not to the room moved into it.
    const int32_t w = a.Data->Width + 2;
    const int32_t h = a.Data->Height;
    const int32_t cells = w * (h + 2);
    const int32_t doorCells[kDoorSlots] = {4 * w, 7, 4 * w + w - 1, (h + 1) * w + 7,
                                           11 * w, 20, 11 * w + w - 1, (h + 1) * w + 20};
    for (int32_t cell : doorCells)
    {
        if (cell >= cells || cell >= RoomDescriptor::kGridCells)
            continue;
        GridEntity::Desc& cellA = a.SavedGrid[static_cast<size_t>(cell)];
        GridEntity::Desc& cellB = b.SavedGrid[static_cast<size_t>(cell)];
        if (cellA.Type == GridEntityType::Door || cellB.Type == GridEntityType::Door)
            std::swap(cellA, cellB);
    }
    return true;
}

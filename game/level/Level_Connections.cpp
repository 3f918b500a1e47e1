/*
 * Links the placed rooms of a floor through their door slots and answers questions about moving
 * between them. ConnectRooms stores the cell behind each slot and narrows the door masks, so it
 * has to run before the neighbour walk, which reads both. ForEachNearRoom is that walk: it feeds
 * the boss distance search and the random detour of MazeRedirect. Grid indices name cells, and
 * m_grid turns a cell into a slot of m_rooms, negative when the cell is empty.
 */
#include <deque>
#include <utility>

#include "Math/Random.h"
#include "Math/Vector2.h"
#include "System/Log.h"
#include "level/Level.h"
#include "room/RoomHost.h"

namespace {

// Off-grid rooms have the indices -1 down to -9.
constexpr int32_t kOffGridRooms = 9;
constexpr int32_t kDungeonRoom = -4;
constexpr int32_t kBlackMarketRoom = -6;

// Cell of (column, row), -1 outside the map.
int32_t CellAt(int32_t column, int32_t row)
{
    if (column < 0 || column >= Level::kGridSize || row < 0 || row >= Level::kGridSize)
        return -1;
    return column + Level::kGridSize * row;
}

// The cell each door slot of a room at (c, r) of w x h screens leads into; the L shapes turn
// the two slots facing their missing quarter into it.
std::array<int32_t, 8> DoorTargets(int32_t c, int32_t r, const RoomConfig::Room& layout)
{
    // A screen is 13 by 7 tiles, so a layout 26 wide and 7 high gives w = 2 and h = 1.
    const int32_t w = layout.Width / 13;
    const int32_t h = layout.Height / 7;
    // Slot modulo 4 is the side: 0 left, 1 up, 2 right, 3 down. Slots 4 to 7 belong to the second
    // row or column. They get a cell even in a room of one screen, so a target means something
    // only together with the door mask.
    std::array<int32_t, 8> targets = {CellAt(c - 1, r),     CellAt(c, r - 1),     CellAt(c + w, r),
                                      CellAt(c, r + h),     CellAt(c - 1, r + 1), CellAt(c + 1, r - 1),
                                      CellAt(c + w, r + 1), CellAt(c + 1, r + h)};
    switch (layout.Shape)
    {
    case ROOM_SHAPE_L_NO_TOP_LEFT:
        // Here (c, r) is the missing quarter itself: the left door of the upper row and the top
        // door of the left column both open into it.
        targets[0] = targets[1] = CellAt(c, r);
        break;
    case ROOM_SHAPE_L_NO_TOP_RIGHT:
        targets[2] = targets[5] = CellAt(c + 1, r);
        break;
    case ROOM_SHAPE_L_NO_BOTTOM_LEFT:
        targets[3] = targets[4] = CellAt(c, r + 1);
        break;
    case ROOM_SHAPE_L_NO_BOTTOM_RIGHT:
        targets[6] = targets[7] = CellAt(c + 1, r + 1);
        break;
    default:
        break;
    }
    return targets;
}

// Rooms the maze detour must not lead into: secret, super secret and curse rooms, and those off
// the grid.
bool IsMazeSkipped(const RoomDescriptor& record)
{
    const int32_t type = record.Data != nullptr ? record.Data->Type : 0;
    return type == ROOM_SECRET || type == ROOM_SUPERSECRET || type == ROOM_CURSE || record.GridIndex < 0;
}

} // namespace

// Grid rooms are handled in list order in a single pass, so a door test may meet a neighbour whose
// mask is already narrowed or one whose mask is not.
void Level::ConnectRooms()
{
    for (int32_t slot = 0; slot < m_roomCount; ++slot)
    {
        RoomDescriptor& record = m_rooms[slot];
        if (record.Data == nullptr || record.GridIndex < 0)
            continue;
        record.DoorTargetGridIndex = DoorTargets(record.GridIndex % kGridSize, record.GridIndex / kGridSize, *record.Data);
        for (int32_t door = 0; door < 8; ++door)
            ConnectDoor(record, door);
    }
    // Off-grid rooms have no neighbouring cells to check, so their mask is simply the low eight
    // door bits of the layout.
    for (int32_t index = -1; index >= -kOffGridRooms; --index)
    {
        RoomDescriptor& record = GetRoomByIdx(index);
        if (record.Data != nullptr)
            record.AllowedDoors = static_cast<uint8_t>(record.Data->Doors);
    }
}

// Closes a door whose target cell is empty or whose neighbour doesn't answer with an allowed door.
// A slot leading off the map keeps its bit, so readers of the mask must also check that the target
// isn't negative.
void Level::ConnectDoor(RoomDescriptor& record, int32_t door)
{
    const int32_t target = record.DoorTargetGridIndex[door];
    if (target < 0)
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << door);
    if (m_grid[target] < 0)
    {
        record.AllowedDoors &= static_cast<uint8_t>(~bit);
        return;
    }
    // The opposite side: door 6 is on the right, 6 % 4 = 2, and (2 + 2) % 4 = 0 is the neighbour's
    // left.
    const int32_t facing = (door % 4 + 2) % 4;
    const int32_t neighbourDoor = get_target_slot(target, facing);
    RoomDescriptor& neighbour = m_rooms[m_grid[target]];
    // A secret room opens onto any neighbour with a door facing it, on both sides.
    if (record.Data->Type == ROOM_SECRET && record.Data->HasDoor(door) && neighbour.Data != nullptr &&
        neighbour.Data->HasDoor(neighbourDoor))
    {
        record.AllowedDoors |= bit;
        neighbour.AllowedDoors |= static_cast<uint8_t>(1u << neighbourDoor);
    }
    // Must follow the secret room step, which may just have set the neighbour's bit that this test
    // reads.
    if (!can_enter_cell(target, neighbourDoor))
        record.AllowedDoors &= static_cast<uint8_t>(~bit);
}

// Finds the slot by which a room is entered at the given cell and side, where side is 0 to 3. The
// result may lie on another side, or name a slot without a door, so callers check it.
int32_t Level::get_target_slot(int32_t roomIdx, int32_t side)
{
    const RoomDescriptor& record = GetRoomByIdx(roomIdx);
    // Position of the cell inside its room; off-grid rooms are treated as a single cell.
    const int32_t offset = roomIdx >= 0 ? roomIdx - record.GridIndex : 0;
    const int32_t row = offset / kGridSize;
    const int32_t column = offset % kGridSize;
    const bool vertical = side == 1 || side == 3;
    // Entering from below into the second column turns side 3 into slot 7; entering from the left
    // into the second row turns side 0 into slot 4.
    const int32_t candidate = (vertical && column > 0) || (!vertical && row > 0) ? side + 4 : side;
    const auto hasDoor = [&](int32_t slot) { return record.Data != nullptr && record.Data->HasDoor(slot); };
    if (hasDoor(candidate))
        return candidate;
    // Tries all eight slots beginning with the side's second one: side 1 gives 5, 6, 7, 0, 1, 2,
    // 3, 4.
    for (int32_t step = 0; step < 8; ++step)
    {
        const int32_t slot = (side + 4 + step) % 8;
        if (hasDoor(slot))
            return slot;
    }
    if (roomIdx >= 0)
        Log(LOG_ASSERT, "Level::get_target_slot: Could not find a valid door slot for room idx %d\n", roomIdx);
    return side + 4;
}

// Tests the narrowed mask of the room covering the cell, not its layout. An empty cell or a slot
// outside 0 to 7 answers false.
bool Level::can_enter_cell(int32_t gridIdx, int32_t slot) const
{
    if (gridIdx < 0 || gridIdx >= kCellCount)
    {
        Log(LOG_ASSERT, "Level::can_enter_cell: Idx out of bounds");
        return false;
    }
    const int32_t listSlot = m_grid[gridIdx];
    if (listSlot < 0 || slot < 0 || slot >= 8)
        return false;
    return (m_rooms[listSlot].AllowedDoors & (1u << slot)) != 0;
}

// Covers only moves into the dungeon and back to the grid room it was entered from; other moves
// get a default vector.
ZIRK::Math::Vector2 Level::GetEnterPosition() const
{
    if (m_currentRoomIdx == kDungeonRoom)
    {
        if (m_previousRoomIdx >= 0)
            return {120.0f, 160.0f};
        return m_previousRoomIdx == kBlackMarketRoom ? ZIRK::Math::Vector2(560.0f, 280.0f)
                                                     : ZIRK::Math::Vector2(480.0f, 280.0f);
    }
    if (m_previousRoomIdx == kDungeonRoom && m_currentRoomIdx >= 0 && m_currentRoomIdx == m_dungeonReturnRoomIdx)
        return m_dungeonReturnPosition;
    return {};
}

// Visits allowed neighbours and then their neighbours, passing only through ordinary or already
// visited rooms. A room can be reported more than once, also under different cells if it is large,
// so visitors must cope with repeats.
template <typename Visit>
void Level::ForEachNearRoom(int32_t roomIdx, Visit visit)
{
    const RoomDescriptor& record = GetRoomByIdx(roomIdx);
    const auto ordinaryOrVisited = [](const RoomDescriptor& room) {
        return room.Data != nullptr && (room.Data->Type == ROOM_DEFAULT || room.VisitedCount > 0);
    };
    for (int32_t door = 0; door < 8; ++door)
    {
        const int32_t target = record.DoorTargetGridIndex[door];
        if ((record.AllowedDoors & (1u << door)) == 0 || target < 0 || m_grid[target] < 0)
            continue;
        const RoomDescriptor& neighbour = m_rooms[m_grid[target]];
        if (!ordinaryOrVisited(neighbour))
            continue;
        visit(target);
        for (int32_t far = 0; far < 8; ++far)
        {
            const int32_t beyond = neighbour.DoorTargetGridIndex[far];
            if ((neighbour.AllowedDoors & (1u << far)) == 0 || beyond < 0 || m_grid[beyond] < 0)
                continue;
            const RoomDescriptor& next = m_rooms[m_grid[beyond]];
            if (ordinaryOrVisited(next) && &next != &record)
                visit(beyond);
        }
    }
}

// Breadth-first search from the first boss room. One step of the walk spans up to two doors, so in
// a corridor of ordinary rooms the first two get distance 1 and the next two get 2.
void Level::ComputeFinalBossDistance()
{
    if (m_firstBossRoomListIdx < 0 || m_firstBossRoomListIdx >= m_roomCount)
        return;
    std::deque<int32_t> queue;
    const auto reach = [&](int32_t index, int32_t distance) {
        RoomDescriptor& near = GetRoomByIdx(index);
        // A positive distance marks a room as reached, which keeps it from being queued twice and
        // ends the search. Distances left from an earlier run would stop it early, as nothing here
        // clears them.
        if (near.FinalBossDistance > 0)
            return;
        near.FinalBossDistance = distance;
        queue.push_back(index);
    };
    ForEachNearRoom(m_rooms[m_firstBossRoomListIdx].GridIndex, [&](int32_t index) { reach(index, 1); });
    while (!queue.empty())
    {
        const int32_t current = queue.front();
        queue.pop_front();
        const int32_t distance = GetRoomByIdx(current).FinalBossDistance + 1;
        ForEachNearRoom(current, [&](int32_t index) { reach(index, distance); });
    }
}

// Returns the room to enter. When a detour is taken it also overwrites m_currentRoomIdx and, if a
// leave door is known, m_previousRoomIdx; otherwise the target comes back unchanged.
int32_t Level::MazeRedirect(int32_t target)
{
    if (Random() % 10 == 0)
    {
        // The walk makes at most 8 * (8 + 1) = 72 visits, half of what fits here.
        std::array<int32_t, 2 * 8 * (8 + 1)> near{};
        int32_t count = 0;
        ForEachNearRoom(target, [&](int32_t index) {
            if (count < static_cast<int32_t>(near.size()))
                near[static_cast<size_t>(count++)] = index;
        });
        // Shuffles the candidates so that the first suitable one is a random pick.
        for (int32_t i = count; i >= 2; --i)
            std::swap(near[static_cast<size_t>(i - 1)], near[Random() % static_cast<uint32_t>(i)]);
        bool taken = false;
        for (int32_t i = 0; i < count && !taken; ++i)
        {
            const int32_t candidate = near[static_cast<size_t>(i)];
            const RoomDescriptor& record = GetRoomByIdx(candidate);
            if (IsMazeSkipped(record))
                continue;
            if (m_leaveDoor < 0)
            {
                Log(LOG_INFO, "Found a candidate without leave door\n");
                target = m_currentRoomIdx = candidate;
                taken = true;
                continue;
            }
            // Leaving through door 2 on the right means arriving on side 0, the left.
            const int32_t side = (m_leaveDoor + 2) % 4;
            const int32_t slot = get_target_slot(candidate, side);
            const int32_t behind = record.DoorTargetGridIndex[static_cast<size_t>(slot % 8)];
            // A door that leads off the map has no room behind it to come from.
            if (slot % 4 != side || (record.AllowedDoors & (1u << slot)) == 0 || behind < 0)
                continue;
            const RoomDescriptor& from = GetRoomByIdx(behind);
            const int32_t fromType = from.Data != nullptr ? from.Data->Type : 0;
            if (fromType == ROOM_SECRET || fromType == ROOM_SUPERSECRET)
                continue;
            Log(LOG_INFO, "Found a candidate\n");
            target = m_currentRoomIdx = candidate;
            // The room behind the entry door becomes the previous one, so the arrival matches the
            // direction walked.
            m_previousRoomIdx = behind;
            taken = true;
        }
        if (taken)
            Program().StartMazeShift();
    }
    // Rolled whether or not a detour was taken.
    if (Random() % 5 == 0)
        MazeSwapVisitedRooms();
    return target;
}

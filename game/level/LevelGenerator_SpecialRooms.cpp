// The generator's dead ends and the rooms placed on them: the boss room, the room behind it,
// the secret room and the side rooms.
#include "level/LevelGenerator.h"

#include <algorithm>

#include "System/Log.h"
#include "level/LevelGeneratorSteps.h"

using namespace LevelGeneratorSteps;

namespace {

using Cell = LevelGenerator::Cell;

} // namespace

// Places the rooms that need a grown outline and hands out its dead ends in list order, so
// SortDeadEndsByDepth settles which one a request tries first. Taking a dead end reshapes it and
// removes it from m_deadEnds. On a floor with two boss rooms, the first boss request also builds a
// room behind the boss and keeps it in m_reservedRoom for the second. AddDeadEnd walks the rooms
// in record order and places the first candidate that fits and whose connecting cell has fewer
// than two neighbours.
bool LevelGenerator::AddDeadEnd()
{
    const int32_t count = static_cast<int32_t>(m_rooms.size());
    for (int32_t i = 0; i < count; ++i)
    {
        GetNeighbourCandidates(i, true, m_candidates);
        for (const Room& candidate : m_candidates)
        {
            if (Fits(candidate.Shape, candidate.TopLeft(), -1) && NeighbourCountOf(candidate.ConnectingCell) < 2)
            {
                PlaceRoom(candidate);
                return true;
            }
        }
    }
    return false;
}

// Selection sort, deepest first. Equal depths may change places through the swaps: A2, B2, C3 ends
// as C, B, A.
void LevelGenerator::SortDeadEndsByDepth()
{
    for (size_t i = 0; i < m_deadEnds.size(); ++i)
    {
        size_t deepest = i;
        for (size_t j = i + 1; j < m_deadEnds.size(); ++j)
            if (m_rooms[m_deadEnds[j]].Depth > m_rooms[m_deadEnds[deepest]].Depth)
                deepest = j;
        std::swap(m_deadEnds[i], m_deadEnds[deepest]);
    }
}

int32_t LevelGenerator::TakeDeadEnd(int32_t shape, uint32_t doors)
{
    for (auto it = m_deadEnds.begin(); it != m_deadEnds.end(); ++it)
    {
        if (TryResizeRoom(*it, shape, doors))
        {
            // Copied out first, because erase invalidates the iterator. The room is now in neither
            // hand-out order nor list until GiveBackDeadEnd appends it at the end.
            const int32_t index = *it;
            m_deadEnds.erase(it);
            return index;
        }
    }
    return -1;
}

// Each of the three cells beyond the connecting cell must lie on the map and, with its four
// neighbours, be free or belong to this room. Going up from (6, 3) tests (6, 2), (6, 1) and (6,
// 0); from (6, 2) the third is off the map and the run fails. Direction must be 0 to 3, as it
// indexes kSteps.
bool LevelGenerator::StraightRunIsClear(const Room& room) const
{
    const Cell step = kSteps[room.Direction];
    Cell cell = room.ConnectingCell;
    for (int32_t i = 0; i < 3; ++i)
    {
        cell = Add(cell, step);
        if (!cell.IsInGrid())
            return false;
        const int32_t owner = RoomAt(cell);
        if (owner != -1 && owner != room.ListIndex)
            return false;
        for (const Cell& side : kSteps)
        {
            const int32_t near = RoomAt(Add(cell, side));
            if (near != -1 && near != room.ListIndex)
                return false;
        }
    }
    return true;
}

int32_t LevelGenerator::TakeBossRoom(int32_t shape, uint32_t doors, bool extra)
{
    bool resized = false;
    // The second request of a two-boss floor skips the search and uses the reserved room, unless
    // extra asks for another dead end.
    if (!(m_twoBossRooms && m_bossRequests > 0 && !extra))
    {
        for (auto it = m_deadEnds.begin(); it != m_deadEnds.end(); ++it)
        {
            const Room& room = m_rooms[*it];
            if (room.Depth < 2 || (m_twoBossRooms && !StraightRunIsClear(room)))
                continue;
            if (TryResizeRoom(*it, shape, doors))
            {
                m_reservedRoom = *it;
                m_deadEnds.erase(it);
                resized = true;
                break;
            }
        }
    }
    // A room found above is already resized and must not be resized again. If the search found
    // nothing, a room still in reserve is tried instead.
    if (m_reservedRoom == -1 || (!resized && !TryResizeRoom(m_reservedRoom, shape, doors)))
        return -1;
    const int32_t boss = m_reservedRoom;
    ++m_bossRequests;
    // Cleared before PlaceRoomBehindBoss, which may store a new room here; the reverse order would
    // lose it.
    m_reservedRoom = -1;
    if (m_twoBossRooms && m_bossRequests == 1)
        PlaceRoomBehindBoss(boss, doors);
    return boss;
}

// The first shuffled candidate that fits and hangs off a slot allowed by doors wins. If none does,
// m_reservedRoom stays -1 and a second request without extra fails.
void LevelGenerator::PlaceRoomBehindBoss(int32_t bossIndex, uint32_t doors)
{
    GetNeighbourCandidates(bossIndex, false, m_candidates);
    Shuffle(m_candidates);
    for (const Room& candidate : m_candidates)
    {
        if (!Fits(candidate.Shape, candidate.TopLeft(), -1) || NeighbourCountOf(candidate.ConnectingCell) >= 2 ||
            (doors & (1u << candidate.ParentSlot)) == 0)
            continue;
        const int32_t index = PlaceRoom(candidate);
        m_rooms[index].DeadEnd = true;
        RecomputeNeighbours(index);
        m_rooms[bossIndex].DoorMask = static_cast<uint8_t>(m_rooms[bossIndex].DoorMask | (1u << candidate.ParentSlot));
        m_reservedRoom = index;
        return;
    }
}

// A free cell that is not excluded draws 10 to 14 points and loses 6 with one touching room or 3
// with two, giving 4 to 8, 7 to 11, or the full 10 to 14 from three up. Ties for the best score
// are settled by one more draw.
int32_t LevelGenerator::PlaceSecretRoom(const std::array<bool, kCellCount>& excluded)
{
    std::array<int32_t, kCellCount> best{};
    int32_t bestCount = 0;
    int32_t bestScore = 0;
    for (int32_t index = 0; index < kCellCount; ++index)
    {
        if (m_occupancy[index] != -1 || excluded[index])
            continue;
        const Cell cell{index % kGridSize, index / kGridSize};
        int32_t score = static_cast<int32_t>(m_rng.Next() % 5) + 10;
        int32_t touching = 0;
        for (int32_t d = 0; d < 4; ++d)
        {
            const int32_t owner = RoomAt(Add(cell, kSteps[d]));
            if (owner == -1)
                continue;
            // (d + 2) % 4 is the facing slot: for a room on the left, d is 0 and its right slot 2
            // is asked. A default cell means no door, and losing 100 takes the score below zero,
            // so one closed side rules the cell out.
            if (DoorTarget(m_rooms[owner], (d + 2) % 4, true) == Cell{})
                score -= 100;
            else
                ++touching;
        }
        if (touching == 0 || score < 0)
            continue;
        if (touching < 3)
            score -= 3;
        if (touching < 2)
            score -= 3;
        if (bestCount == 0 || score > bestScore)
        {
            bestScore = score;
            bestCount = 0;
        }
        if (score == bestScore)
            best[bestCount++] = index;
    }
    if (bestCount == 0)
        return -1;
    const int32_t chosen = best[m_rng.Next() % static_cast<uint32_t>(bestCount)];
    Room secret;
    secret.X = chosen % kGridSize;
    secret.Y = chosen / kGridSize;
    secret.Secret = true;
    const int32_t index = PlaceRoom(secret);
    RecomputeNeighbours(index);
    for (const Cell& step : kSteps)
    {
        const int32_t near = RoomAt(Add(secret.TopLeft(), step));
        if (near != -1)
            RecomputeNeighbours(near);
    }
    return index;
}

int32_t LevelGenerator::AddSideRoom()
{
    const int32_t count = static_cast<int32_t>(m_rooms.size());
    std::array<int, kCellCount> order;
    for (int32_t i = 0; i < count; ++i)
        order[i] = i;
    ShuffleInts(order.data(), order.data() + count, m_rng);
    int32_t placed = -1;
    for (int32_t i = 0; i < count && placed == -1; ++i)
    {
        // This refills the shared m_candidates, so the inner loop must finish with one room's
        // candidates before the next room is asked.
        GetNeighbourCandidates(order[i], true, m_candidates);
        for (const Room& candidate : m_candidates)
        {
            if (candidate.Shape == 1 && Fits(1, candidate.TopLeft(), -1) &&
                NeighbourCountOf(candidate.ConnectingCell) < 2)
            {
                placed = PlaceRoom(candidate);
                break;
            }
        }
    }
    if (placed != -1)
        Classify();
    return placed;
}

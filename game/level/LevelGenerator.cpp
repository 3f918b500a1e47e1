/*
 * Grows a random floor plan on a grid of cells, starting from one room and attaching further rooms
 * through their doors. m_rooms holds the rooms, and m_occupancy holds for each cell the index of
 * its room or -1; PlaceRoom and TryResizeRoom have to keep the two in step. Generate clears the
 * plan, grows it, sorts the rooms into dead ends and others, and tries to add dead ends when too
 * few came out. The random choices draw from m_rng in a fixed order, so an extra or missing draw
 * changes the rest of the plan.
 */
#include "level/LevelGenerator.h"

#include <algorithm>

#include "System/Log.h"
#include "level/FloorDraws.h"
#include "level/LevelGeneratorSteps.h"

using namespace LevelGeneratorSteps;

namespace {

using Cell = LevelGenerator::Cell;

// The middle of the 13 by 13 grid: 6 * 13 + 6 = 84, the same cell as Level::kStartRoomIdx.
constexpr int32_t kStartX = 6;
constexpr int32_t kStartY = 6;
constexpr int32_t kMaxAddedDeadEnds = 5;

// The step of direction w for the left and up directions, else none: the shapes grow away
// from the parent on those sides.
Cell ForwardShift(int32_t w)
{
    return w <= 1 ? kSteps[w] : Cell{0, 0};
}

// The step across the door's direction: one cell left for doors going up or down, one cell up for
// doors going left or right. It lets the parent's door meet the second cell of the new room's
// side.
Cell SideShift(int32_t w)
{
    return (w == 1 || w == 3) ? Cell{-1, 0} : Cell{0, -1};
}

enum Position : uint8_t
{
    AT_T,
    AT_T_R,
    AT_T_S,
    AT_T_R_S,
};

// Gives the top-left cell for a shape that has to cover t. With a door going left to t = (5, 6), a
// 2 by 2 room starts at (4, 6) under AT_T_R and at (4, 5) under AT_T_R_S; both cover (5, 6).
Cell PositionOf(Position position, Cell t, int32_t w)
{
    switch (position)
    {
    case AT_T_R:
        return Add(t, ForwardShift(w));
    case AT_T_S:
        return Add(t, SideShift(w));
    case AT_T_R_S:
        return Add(Add(t, ForwardShift(w)), SideShift(w));
    default:
        return t;
    }
}

// Shapes is indexed by the door's direction, as the same outline has another shape number when it
// is turned. In the candidate table a Divisor of 48 offers the placement on about one draw in 48;
// the resize table uses the field as a door slot offset.
struct Placement
{
    int32_t Shapes[4];
    Position Where;
    int32_t Divisor;
};

// The larger shapes offered around a door's target cell, by the door's direction.
constexpr Placement kCandidatePlacements[13] = {
    {{6, 4, 6, 4}, AT_T_R, 48},       {{4, 6, 4, 6}, AT_T, 24},         {{4, 6, 4, 6}, AT_T_S, 24},
    {{8, 8, 8, 8}, AT_T_R, 24},       {{8, 8, 8, 8}, AT_T_R_S, 24},     {{12, 12, 11, 10}, AT_T_R, 72},
    {{10, 11, 9, 9}, AT_T_R_S, 72},   {{11, 10, 10, 11}, AT_T_R, 36},   {{11, 10, 10, 11}, AT_T_R_S, 36},
    {{9, 9, 12, 12}, AT_T_R, 36},     {{9, 9, 12, 12}, AT_T_R_S, 36},   {{2, 3, 2, 3}, AT_T, 24},
    {{7, 5, 7, 5}, AT_T_R, 24},
};

// Placements a dead end may be resized to; the divisor field holds 4 when the door to the
// parent is the room's second door on that side.
constexpr Placement kResizePlacements[14] = {
    {{1, 1, 1, 1}, AT_T, 0},         {{6, 4, 6, 4}, AT_T_R, 0},         {{4, 6, 4, 6}, AT_T, 0},
    {{4, 6, 4, 6}, AT_T_S, 4},       {{8, 8, 8, 8}, AT_T_R, 0},         {{8, 8, 8, 8}, AT_T_R_S, 4},
    {{12, 12, 11, 10}, AT_T_R, 0},   {{10, 11, 9, 9}, AT_T_R_S, 4},     {{11, 10, 10, 11}, AT_T_R, 0},
    {{11, 10, 10, 11}, AT_T_R_S, 4}, {{9, 9, 12, 12}, AT_T_R, 0},       {{9, 9, 12, 12}, AT_T_R_S, 4},
    {{2, 3, 2, 3}, AT_T, 0},         {{7, 5, 7, 5}, AT_T_R, 0},
};

// The range test comes first, because shifting by a negative or too large amount is undefined.
bool ShapeAllowed(uint32_t shapes, int32_t shape)
{
    return shape >= 0 && shape < 13 && (shapes & (1u << shape)) != 0;
}

} // namespace

LevelGenerator::LevelGenerator(uint32_t seed)
{
    m_rng.SetSeed(seed, kShiftIdx597);
    m_occupancy.fill(-1);
    m_rooms.reserve(kCellCount);
    m_deadEnds.reserve(kCellCount);
    m_otherRooms.reserve(kCellCount);
    // One door can yield a one-cell room and 13 larger placements, so eight doors give at most 8 *
    // 14 = 112 candidates.
    m_candidates.reserve(8 * 14);
}

// Gives the bounding box: the L shapes 9 to 12 report 2 by 2 although they cover three cells.
LevelGenerator::Cell LevelGenerator::ShapeSize(int32_t shape)
{
    if (shape == 4 || shape == 5)
        return {1, 2};
    if (shape == 6 || shape == 7)
        return {2, 1};
    if (shape >= 8 && shape <= 12)
        return {2, 2};
    return {1, 1};
}

// Bit n stands for door slot n: 0 to 3 are the left, up, right and down doors, 4 to 7 the second
// doors on the same sides. With withNarrow a narrow shape keeps only its real doors, so shape 2
// gives 0x05 (left and right); without it the shape counts as a full one and gives 0x0F. An
// unknown shape has no doors.
uint32_t LevelGenerator::ValidSlots(int32_t shape, bool withNarrow)
{
    switch (shape)
    {
    case 1:
        return 0x0F;
    case 2:
        return withNarrow ? 0x05 : 0x0F;
    case 3:
        return withNarrow ? 0x0A : 0x0F;
    case 4:
        return 0x5F;
    case 5:
        return withNarrow ? 0x0A : 0x5F;
    case 6:
        return 0xAF;
    case 7:
        return withNarrow ? 0x05 : 0xAF;
    default:
        return shape >= 8 && shape <= 12 ? 0xFF : 0;
    }
}

LevelGenerator::Cell LevelGenerator::DoorTarget(const Room& room, int32_t slot, bool withNarrow)
{
    return DoorTarget(room.TopLeft(), room.Shape, slot, withNarrow);
}

// Gives the cell just outside the room that the door leads to, or an empty Cell for a slot the
// shape lacks. The result may lie off the grid, so it must be tested before it is used as an
// index.
LevelGenerator::Cell LevelGenerator::DoorTarget(Cell p, int32_t shape, int32_t slot, bool withNarrow)
{
    if (slot < 0 || slot > 7 || (ValidSlots(shape, withNarrow) & (1u << slot)) == 0)
        return {};
    const int32_t x = p.X;
    const int32_t y = p.Y;
    const Cell size = ShapeSize(shape);
    // The L shapes lead the two doors facing the missing quarter into that quarter's cell.
    static constexpr int32_t kL[4][8][2] = {
        {{0, 0}, {0, 0}, {2, 0}, {0, 2}, {-1, 1}, {1, -1}, {2, 1}, {1, 2}},
        {{-1, 0}, {0, -1}, {1, 0}, {0, 2}, {-1, 1}, {1, 0}, {2, 1}, {1, 2}},
        {{-1, 0}, {0, -1}, {2, 0}, {0, 1}, {0, 1}, {1, -1}, {2, 1}, {1, 2}},
        {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-1, 1}, {1, -1}, {1, 1}, {1, 1}},
    };
    // ValidSlots has already turned away shapes outside 1 to 12, so the index stays within 0 to 3.
    // For shape 9 at (4, 4), slots 0 and 1 both lead to (4, 4), its missing quarter.
    if (shape >= 9)
        return {x + kL[shape - 9][slot][0], y + kL[shape - 9][slot][1]};
    switch (slot)
    {
    case 0:
        return {x - 1, y};
    case 1:
        return {x, y - 1};
    case 2:
        return {x + size.X, y};
    case 3:
        return {x, y + size.Y};
    case 4:
        return {x - 1, y + 1};
    case 5:
        return {x + 1, y - 1};
    case 6:
        return {x + size.X, y + 1};
    default:
        return {x + 1, y + size.Y};
    }
}

// The counterpart of DoorTarget: the room's own cell on the inner side of the door. For shape 9 at
// (4, 4), slot 0 sits in (5, 4) and slot 1 in (4, 5). The closed sides of narrow shapes give an
// empty Cell, which DoorsAgree relies on.
LevelGenerator::Cell LevelGenerator::OwnCell(Cell p, int32_t shape, int32_t slot)
{
    if (slot < 0 || slot > 7 || (ValidSlots(shape, true) & (1u << slot)) == 0)
        return {};
    // Offsets by slot 0..7; shapes 1..3 keep every door in their one cell.
    static constexpr int32_t kOwn[13][8][2] = {
        {},
        {},
        {},
        {},
        {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 0}, {0, 1}, {0, 0}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 0}, {0, 1}, {0, 0}},
        {{0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}},
        {{0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}},
        {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}, {1, 1}},
        {{1, 0}, {0, 1}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}, {1, 1}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}},
        {{0, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 1}},
        {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {0, 1}, {1, 0}},
    };
    if (shape < 4 || shape > 12)
        return p;
    return {p.X + kOwn[shape][slot][0], p.Y + kOwn[shape][slot][1]};
}

int32_t LevelGenerator::CoveredCells(Cell p, int32_t shape, std::array<Cell, 4>& out)
{
    static constexpr int32_t kQuarters[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Bit q: the quarter q (top-left, top-right, bottom-left, bottom-right) is covered.
    static constexpr uint8_t kMask[13] = {0, 1, 1, 1, 5, 5, 3, 3, 15, 14, 13, 11, 7};
    // An unknown shape counts as one cell. Shape 9 has mask 14, binary 1110, so three cells are
    // written and the top-left one is left out. The cells are not checked against the grid here,
    // and entries of out past the count keep their old content.
    const uint8_t mask = (shape >= 1 && shape <= 12) ? kMask[shape] : 1;
    int32_t count = 0;
    for (int32_t q = 0; q < 4; ++q)
        if ((mask & (1u << q)) != 0)
            out[count++] = {p.X + kQuarters[q][0], p.Y + kQuarters[q][1]};
    return count;
}

// m_rng is left alone, so a second Generate goes on with the sequence instead of starting it over.
void LevelGenerator::Clear()
{
    m_occupancy.fill(-1);
    m_reservedRoom = -1;
    m_bossRequests = 0;
    m_deadEnds.clear();
    m_otherRooms.clear();
    m_rooms.clear();
}

// Does not ask whether the cells are free: an occupied cell would simply change its owner, so Fits
// has to be tested beforehand. The returned index is the room's position in m_rooms and the value
// its cells hold in the map.
int32_t LevelGenerator::PlaceRoom(const Room& room)
{
    const int32_t index = static_cast<int32_t>(m_rooms.size());
    m_rooms.push_back(room);
    Room& placed = m_rooms.back();
    placed.ListIndex = index;
    const Cell size = ShapeSize(room.Shape);
    placed.W = size.X;
    placed.H = size.Y;
    std::array<Cell, 4> cells;
    const int32_t count = CoveredCells(room.TopLeft(), room.Shape, cells);
    for (int32_t i = 0; i < count; ++i)
    {
        if (!cells[i].IsInGrid())
        {
            Log(LOG_ASSERT, "[LevelGenerator] place_room: invalid room\n");
            continue;
        }
        m_occupancy[cells[i].GridIndex()] = index;
    }
    if (room.Shape != 1)
        Log(LOG_INFO, "place_room: shape %d\n", room.Shape);
    return index;
}

// connecting is the room's own cell behind the parent's door, and direction leads from the parent
// to the room. Both must be set before Classify, which steps back from that cell to find the
// parent.
int32_t LevelGenerator::PlaceRoomAt(int32_t x, int32_t y, int32_t shape, Cell connecting, int32_t direction)
{
    Room room;
    room.X = x;
    room.Y = y;
    room.Shape = shape;
    const int32_t index = PlaceRoom(room);
    m_rooms[index].ConnectingCell = connecting;
    m_rooms[index].Direction = direction;
    Classify();
    return index;
}

// Cells held by ignoreRoom count as free; -1 ignores no room.
bool LevelGenerator::Fits(int32_t shape, Cell topLeft, int32_t ignoreRoom) const
{
    std::array<Cell, 4> cells;
    const int32_t count = CoveredCells(topLeft, shape, cells);
    // With the start room at (6, 6) this keeps (6, 5) free. An empty Cell stands for no such
    // limit, hence the IsInGrid test in the loop.
    const Cell aboveStart = (m_keepStartTopFree && !m_rooms.empty()) ? Cell{m_rooms[0].X, m_rooms[0].Y - 1} : Cell{};
    for (int32_t i = 0; i < count; ++i)
    {
        if (!cells[i].IsInGrid())
            return false;
        const int32_t owner = m_occupancy[cells[i].GridIndex()];
        if (owner != -1 && owner != ignoreRoom)
            return false;
        if (aboveStart.IsInGrid() && cells[i] == aboveStart)
            return false;
    }
    return true;
}

// Counts occupied sides, not distinct rooms: one room that touches two sides of the cell counts
// twice. For a free cell the room it would be attached to is counted as well.
int32_t LevelGenerator::NeighbourCountOf(Cell cell) const
{
    const int32_t own = RoomAt(cell);
    int32_t count = 0;
    for (const Cell& step : kSteps)
    {
        const int32_t other = RoomAt(Add(cell, step));
        if (other != -1 && other != own)
            ++count;
    }
    return count;
}

// Checks that wherever the new room would touch a placed one, both have a door at that spot. The
// full door set is walked so that closed sides are looked at too: shape 2 right below another room
// touches it through slot 1, OwnCell knows no such door, and the placement is refused.
bool LevelGenerator::DoorsAgree(int32_t shape, Cell topLeft) const
{
    for (int32_t slot = 0; slot < 8; ++slot)
    {
        const int32_t touched = RoomAt(DoorTarget(topLeft, shape, slot, false));
        if (touched == -1)
            continue;
        const Cell own = OwnCell(topLeft, shape, slot);
        if (!own.IsInGrid())
            return false;
        bool answered = false;
        for (int32_t back = 0; back < 8 && !answered; ++back)
            answered = DoorTarget(m_rooms[touched], back, true) == own;
        if (!answered)
            return false;
    }
    return true;
}

// Lists the rooms that could be attached to the doors of one room, without placing any. Several
// candidates may want the same cells, so Grow tests each again before it places it.
void LevelGenerator::GetNeighbourCandidates(int32_t index, bool allShapes, std::vector<Room>& out)
{
    out.clear();
    if (index < 0 || index >= static_cast<int32_t>(m_rooms.size()))
    {
        Log(LOG_ASSERT, "[LevelGenerator] get_neighbor_candidates: out of bounds\n");
        return;
    }
    const Room parent = m_rooms[index];
    const bool smallAllowed = ShapeAllowed(m_allowedShapes, 1);
    for (int32_t slot = 0; slot < 8; ++slot)
    {
        const Cell t = DoorTarget(parent, slot, true);
        // Each placement covers t, so nothing can fit once t is taken; such a door is skipped
        // without a draw.
        if (!t.IsInGrid() || !Fits(1, t, -1))
            continue;
        const int32_t w = slot % 4;
        Room candidate;
        candidate.Direction = w;
        candidate.ParentSlot = slot;
        candidate.ConnectingCell = t;
        candidate.Depth = parent.Depth + 1;
        if (smallAllowed)
        {
            candidate.X = t.X;
            candidate.Y = t.Y;
            candidate.Shape = 1;
            out.push_back(candidate);
        }
        for (const Placement& placement : kCandidatePlacements)
        {
            // One draw per placement, offered or not, keeps the sequence independent of
            // what fits.
            const uint32_t draw = m_rng.Next();
            // When the one-cell room is not allowed, the larger shapes skip the odds, as the door
            // would otherwise often be left without a candidate.
            const bool offered = placement.Divisor == 0 || draw % static_cast<uint32_t>(placement.Divisor) == 0 ||
                                 !smallAllowed || allShapes;
            const int32_t shape = placement.Shapes[w];
            const Cell at = PositionOf(placement.Where, t, w);
            if (!offered || !ShapeAllowed(m_allowedShapes, shape) || !Fits(shape, at, -1))
                continue;
            candidate.X = at.X;
            candidate.Y = at.Y;
            candidate.Shape = shape;
            out.push_back(candidate);
        }
    }
}

// A Fisher-Yates shuffle from the back. It draws once less than there are rooms, and an empty list
// or a single room draws nothing.
void LevelGenerator::Shuffle(std::vector<Room>& rooms)
{
    for (size_t i = rooms.size(); i >= 2; --i)
    {
        const uint32_t j = m_rng.Next() % static_cast<uint32_t>(i);
        std::swap(rooms[i - 1], rooms[j]);
    }
}

// roomCount leaves out the start room. The plan can end up with fewer rooms than asked for, which
// is only logged, so the caller has to check the result.
void LevelGenerator::Generate(int32_t roomCount, bool keepStartTopFree, bool twoBossRooms, bool allowLoops,
                              uint32_t allowedShapes)
{
    Clear();
    m_allowedShapes = allowedShapes;
    m_keepStartTopFree = keepStartTopFree;
    m_twoBossRooms = twoBossRooms;
    m_allowLoops = allowLoops;
    Grow(roomCount, twoBossRooms, allowLoops);
    Classify();
    // Classify after each attempt refreshes m_deadEnds, which the loop condition reads. The sort
    // has to come last, because Classify rebuilds the list in index order.
    for (int32_t added = 0; m_deadEnds.size() < kWantedDeadEnds && added < kMaxAddedDeadEnds; ++added)
    {
        Log(LOG_INFO, "not enough dead ends, trying to make new one\n");
        AddDeadEnd();
        Classify();
    }
    SortDeadEndsByDepth();
}

void LevelGenerator::Grow(int32_t roomCount, bool twoBossRooms, bool allowLoops)
{
    Room start;
    start.X = kStartX;
    start.Y = kStartY;
    m_queue.clear();
    m_queue.push_back(PlaceRoom(start));
    int32_t placed = 0;
    int32_t loops = 0;
    while (!m_queue.empty() && placed < roomCount)
    {
        const int32_t index = m_queue.front();
        m_queue.pop_front();
        ++loops;
        GetNeighbourCandidates(index, false, m_candidates);
        Shuffle(m_candidates);
        const int32_t candidateCount = static_cast<int32_t>(m_candidates.size());
        int32_t target = 0;
        // Up to 15 rooms the start room aims for two or three neighbours, beyond that for as many
        // as fit. Any other room adds up four coin flips, so it wants 0 to 4 with 2 the most
        // likely; a 0 leaves it without children.
        if (index == 0)
            target = roomCount <= 15 ? static_cast<int32_t>(m_rng.Next() & 1) + 2 : candidateCount;
        else
        {
            for (int32_t i = 0; i < 4; ++i)
                target += static_cast<int32_t>(m_rng.Next() & 1);
            target = std::min(target, candidateCount);
        }
        int32_t taken = 0;
        for (const Room& candidate : m_candidates)
        {
            if (taken >= target || placed >= roomCount)
                break;
            // A room placed earlier in this loop may have taken these cells.
            if (!Fits(candidate.Shape, candidate.TopLeft(), -1))
                continue;
            // The parent is one neighbour, so a second one means that the new room would close a
            // loop. Without either flag that is refused; with one, about one draw in ten lets it
            // through.
            if (NeighbourCountOf(candidate.ConnectingCell) >= 2)
            {
                if (!twoBossRooms && !allowLoops)
                    continue;
                if (m_rng.Next() % 10 != 0)
                    continue;
            }
            if (!DoorsAgree(candidate.Shape, candidate.TopLeft()))
                continue;
            const int32_t added = PlaceRoom(candidate);
            // Two times in three the room waits at the back of the queue, which spreads the plan
            // out; otherwise it is expanded next, which favours a longer branch.
            if (m_rng.Next() % 3 != 0)
                m_queue.push_back(added);
            else
                m_queue.push_front(added);
            ++taken;
            ++placed;
        }
    }
    if (placed < roomCount)
        Log(LOG_INFO, "[LevelGenerator] fail %d/%d in %d loops\n", placed, roomCount, loops);
    else
        Log(LOG_INFO, "%d rooms in %d loops\n", placed, loops);
}

// Works from the occupancy map and the room's own place and shape, so both must be up to date. For
// two shape 4 rooms side by side, the left one meets the other at slots 2 and 6: DoorMask gets
// 0x44, yet the neighbour is listed once.
void LevelGenerator::RecomputeNeighbours(int32_t index)
{
    Room& room = m_rooms[index];
    room.DoorMask = 0;
    room.NeighbourCount = 0;
    for (int32_t slot = 0; slot < 8; ++slot)
    {
        const int32_t other = RoomAt(DoorTarget(room, slot, true));
        if (other == -1)
            continue;
        room.DoorMask = static_cast<uint8_t>(room.DoorMask | (1u << slot));
        const auto end = room.Neighbours.begin() + room.NeighbourCount;
        if (std::find(room.Neighbours.begin(), end, other) == end)
            room.Neighbours[room.NeighbourCount++] = other;
    }
}

void LevelGenerator::Classify()
{
    m_deadEnds.clear();
    m_otherRooms.clear();
    const int32_t count = static_cast<int32_t>(m_rooms.size());
    // Only the cell behind the parent's door is tested: fewer than two occupied sides means that
    // no room but the parent touches it. The start room at index 0 has no parent and is skipped.
    for (int32_t i = 1; i < count; ++i)
        if (m_rooms[i].ConnectingCell.IsInGrid() && NeighbourCountOf(m_rooms[i].ConnectingCell) < 2)
            m_rooms[i].DeadEnd = true;
    // A second pass, since a larger room marked above may have a child on one of its other cells.
    // A connecting cell of (7, 6) with the direction right finds the parent at (6, 6), which then
    // is no dead end.
    for (int32_t i = 1; i < count; ++i)
    {
        const Room& room = m_rooms[i];
        if (!room.ConnectingCell.IsInGrid() || room.Direction < 0)
            continue;
        const Cell step = kSteps[room.Direction];
        const int32_t parent = RoomAt({room.ConnectingCell.X - step.X, room.ConnectingCell.Y - step.Y});
        if (parent == -1)
        {
            Log(LOG_ASSERT, "invalid connecting neighbor\n");
            continue;
        }
        m_rooms[parent].DeadEnd = false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        RecomputeNeighbours(i);
        (m_rooms[i].DeadEnd ? m_deadEnds : m_otherRooms).push_back(i);
    }
}

// Gives a room another shape while it stays attached to its parent's door. doors is the mask of
// slots the new shape may use. The first entry of the table that fits wins, and when false is
// returned nothing has changed.
bool LevelGenerator::TryResizeRoom(int32_t index, int32_t shape, uint32_t doors)
{
    if (index < 0 || index >= static_cast<int32_t>(m_rooms.size()))
        return false;
    const Room& room = m_rooms[index];
    const Cell t = room.ConnectingCell;
    if (!t.IsInGrid() || room.Direction < 0)
    {
        Log(LOG_ASSERT, "[LevelGenerator] try_resize_room: invalid room\n");
        return false;
    }
    const int32_t w = room.Direction;
    const int32_t back = (w + 2) % 4;
    for (const Placement& placement : kResizePlacements)
    {
        if (placement.Shapes[w] != shape)
            continue;
        // A room entered going right (w = 2) faces its parent with slot 0. When it starts one cell
        // higher, the parent's door meets its second row, so slot 0 + 4 = 4 is needed.
        const int32_t facing = back + placement.Divisor;
        if ((doors & (1u << facing)) == 0)
            continue;
        const Cell at = PositionOf(placement.Where, t, w);
        std::array<Cell, 4> cells;
        const int32_t count = CoveredCells(at, shape, cells);
        bool free = true;
        for (int32_t i = 0; i < count && free; ++i)
            free = cells[i].IsInGrid() && (m_occupancy[cells[i].GridIndex()] == -1 ||
                                           m_occupancy[cells[i].GridIndex()] == index);
        if (!free)
            continue;
        bool doorsFit = true;
        int32_t plainNeighbours = 0;
        for (int32_t slot = 0; slot < 8 && doorsFit; ++slot)
        {
            const int32_t other = RoomAt(DoorTarget(at, shape, slot, true));
            if (other == -1 || other == index)
                continue;
            // A door is needed wherever the new shape touches another room. More than one touch
            // with rooms that are not secret is refused below, so that the room keeps to its
            // parent; secret rooms do not count.
            if ((doors & (1u << slot)) == 0)
                doorsFit = false;
            else if (!m_rooms[other].Secret)
                ++plainNeighbours;
        }
        if (!doorsFit || plainNeighbours > 1)
            continue;

        // A copy, because resized refers to the same element and the old neighbours are still
        // needed after it is overwritten.
        const Room old = m_rooms[index];
        std::array<Cell, 4> oldCells;
        const int32_t oldCount = CoveredCells(old.TopLeft(), old.Shape, oldCells);
        // The old cells are released before the new ones are claimed. The two shapes can overlap,
        // and the other order would wipe the fresh entries.
        for (int32_t i = 0; i < oldCount; ++i)
        {
            if (!oldCells[i].IsInGrid())
            {
                Log(LOG_ASSERT, "[LevelGenerator] try_resize_endroom: invalid room\n");
                continue;
            }
            m_occupancy[oldCells[i].GridIndex()] = -1;
        }
        for (int32_t i = 0; i < count; ++i)
            m_occupancy[cells[i].GridIndex()] = index;
        Room& resized = m_rooms[index];
        const Cell size = ShapeSize(shape);
        resized.X = at.X;
        resized.Y = at.Y;
        resized.W = size.X;
        resized.H = size.Y;
        resized.Shape = shape;
        // The former neighbours may have lost a door to this room. They read the map, and the room
        // reads its own new place and shape, so this has to follow the changes above.
        for (int32_t i = 0; i < old.NeighbourCount; ++i)
            RecomputeNeighbours(old.Neighbours[i]);
        RecomputeNeighbours(index);
        return true;
    }
    return false;
}

// Returns a copy with the dead ends last, in the order m_deadEnds has at that moment.
std::vector<int32_t> LevelGenerator::GetRooms() const
{
    std::vector<int32_t> rooms = m_otherRooms;
    rooms.insert(rooms.end(), m_deadEnds.begin(), m_deadEnds.end());
    return rooms;
}

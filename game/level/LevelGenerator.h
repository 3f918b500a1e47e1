#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "Math/RNG.h"

// Grows the outline of one floor on the 13 by 13 map before any layout is chosen: which
// cells are rooms, of which shape, who touches whom, and which rooms are dead ends deep
// enough for special rooms. Short-lived: one per generation attempt. Every draw comes from
// its own generator, and the order of draws is part of the result.
class LevelGenerator
{
public:
    static constexpr int32_t kGridSize = 13;
    static constexpr int32_t kCellCount = kGridSize * kGridSize;
    // Dead ends the generator tries to make on its own before the floor asks for more.
    static constexpr size_t kWantedDeadEnds = 5;

    struct Cell
    {
        int32_t X = -1;
        int32_t Y = -1;
        bool IsInGrid() const { return X >= 0 && X < kGridSize && Y >= 0 && Y < kGridSize; }
        int32_t GridIndex() const { return IsInGrid() ? X + kGridSize * Y : -1; }
        bool operator==(const Cell&) const = default;
    };

    struct Room
    {
        int32_t ListIndex = -1;
        int32_t X = 0;
        int32_t Y = 0;
        int32_t W = 1;
        int32_t H = 1;
        int32_t Shape = 1;
        // Bit s: door slot s leads into a room.
        uint8_t DoorMask = 0;
        // 0 left, 1 up, 2 right, 3 down: how the room hangs off its parent; -1 not attached.
        int32_t Direction = -1;
        int32_t ParentSlot = -1;
        Cell ConnectingCell;
        // The rooms behind its doors; eight slots, so eight at most.
        std::array<int32_t, 8> Neighbours{};
        int32_t NeighbourCount = 0;
        bool DeadEnd = false;
        int32_t Depth = 0;
        bool Secret = false;

        Cell TopLeft() const { return {X, Y}; }
    };

    explicit LevelGenerator(uint32_t seed);

    // The start room plus up to roomCount rooms. allowedShapes: bit s allows shape s.
    void Generate(int32_t roomCount, bool keepStartTopFree, bool twoBossRooms, bool allowLoops,
                  uint32_t allowedShapes);

    // Index of the placed record.
    int32_t PlaceRoom(const Room& room);
    int32_t PlaceRoomAt(int32_t x, int32_t y, int32_t shape, Cell connecting, int32_t direction);
    // A one-cell room beside a random room; -1 when none fits.
    int32_t AddSideRoom();
    // The first dead end that takes the shape and doors; -1 when none does.
    int32_t TakeDeadEnd(int32_t shape, uint32_t doors);
    int32_t TakeBossRoom(int32_t shape, uint32_t doors, bool extra);
    // excluded: 169 flags by grid index.
    int32_t PlaceSecretRoom(const std::array<bool, kCellCount>& excluded);
    // The other rooms in their order, then the dead ends in theirs.
    std::vector<int32_t> GetRooms() const;
    bool TryResizeRoom(int32_t index, int32_t shape, uint32_t doors);
    void GiveBackDeadEnd(int32_t index) { m_deadEnds.push_back(index); }

    const std::vector<Room>& Rooms() const { return m_rooms; }
    const std::vector<int32_t>& DeadEnds() const { return m_deadEnds; }
    const std::vector<int32_t>& OtherRooms() const { return m_otherRooms; }
    // Record index covering the cell, -1 free or outside.
    int32_t RoomAt(Cell cell) const { return cell.IsInGrid() ? m_occupancy[cell.GridIndex()] : -1; }

    // Geometry shared with the floor: sizes, covered cells, door targets by shape.
    static Cell ShapeSize(int32_t shape);
    // Door slots a room of the shape has; withNarrow leaves out the closed sides of the
    // narrow shapes.
    static uint32_t ValidSlots(int32_t shape, bool withNarrow);
    static Cell DoorTarget(const Room& room, int32_t slot, bool withNarrow);
    static Cell DoorTarget(Cell topLeft, int32_t shape, int32_t slot, bool withNarrow);
    static Cell OwnCell(Cell topLeft, int32_t shape, int32_t slot);
    // Covered cells of the shape at topLeft, written to out; the count.
    static int32_t CoveredCells(Cell topLeft, int32_t shape, std::array<Cell, 4>& out);

private:
    void Clear();
    bool Fits(int32_t shape, Cell topLeft, int32_t ignoreRoom) const;
    int32_t NeighbourCountOf(Cell cell) const;
    bool DoorsAgree(int32_t shape, Cell topLeft) const;
    void GetNeighbourCandidates(int32_t index, bool allShapes, std::vector<Room>& out);
    void Shuffle(std::vector<Room>& rooms);
    void Grow(int32_t roomCount, bool twoBossRooms, bool allowLoops);
    void Classify();
    void RecomputeNeighbours(int32_t index);
    bool AddDeadEnd();
    void SortDeadEndsByDepth();
    bool StraightRunIsClear(const Room& room) const;
    void PlaceRoomBehindBoss(int32_t bossIndex, uint32_t doors);

    RNG m_rng;
    uint32_t m_allowedShapes = 0x1FFF;
    std::array<int32_t, kCellCount> m_occupancy{};
    std::vector<Room> m_rooms;
    std::vector<int32_t> m_deadEnds;
    std::vector<int32_t> m_otherRooms;
    std::vector<Room> m_candidates;
    std::deque<int32_t> m_queue;
    int32_t m_reservedRoom = -1;
    int32_t m_bossRequests = 0;
    bool m_twoBossRooms = false;
    bool m_keepStartTopFree = false;
    bool m_allowLoops = false;
};

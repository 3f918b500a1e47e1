/*
 * Finds rooms of the floor for callers that want a random one, one of a given type or one not yet
 * cleared, and decides on challenge doors and hidden doors. Rooms are searched by list slot or map
 * cell, but the answers are grid indices, in which negative values name rooms off the map. The
 * meaning of -1 depends on the method: QueryRoomTypeIndex returns it for the devil room and also
 * when no room fits, the other searches only when nothing is left to offer.
 */
#include "level/Level.h"

#include "roomgrid/RoomGrid.h"
#include "room/RoomHost.h"

namespace {

constexpr uint32_t kShiftIdx21525 = 16;
constexpr int32_t kErrorRoomIdx = -2;
constexpr int32_t kRareErrorRoomIdx = -6;
constexpr uint32_t kRareErrorRoomOdds = 50;
// One entry for each map cell plus the two error room indices, so GetRandomRoomIndex cannot
// overrun the array.
constexpr size_t kMaxCandidates = Level::kCellCount + 2;
constexpr int32_t kDevilRoomIdx = -1;
// The same index as kRareErrorRoomIdx: both lead to one off-grid record.
constexpr int32_t kBlackMarketIdx = -6;
constexpr int32_t kDoorSlots = 8;
constexpr uint32_t kDoorUnlocked = 8;
constexpr uint32_t kDoorHidden = 7;
// A boss-challenge door lets in a player of one red heart at most, in half hearts.
constexpr int32_t kMaxHalfHeartsForBossChallenge = 2;

using RoomSlots = std::array<int32_t, Level::kMaxGridRooms>;

// The list slots of the placed rooms whose layout has the type, in list order.
size_t CollectRoomsOfType(const Level& level, int32_t type, RoomSlots& slots)
{
    size_t count = 0;
    for (int32_t slot = 0; slot < level.GetRoomCount() && count < slots.size(); ++slot)
    {
        const RoomDescriptor* record = level.GetRoomInSlot(slot);
        if (record != nullptr && record->Data != nullptr && record->Data->Type == type)
            slots[count++] = slot;
    }
    return count;
}

// The first placed room not cleared, an ordinary one before any other; -1 for none.
int32_t FirstUnclearedRoom(const Level& level)
{
    // Remembers the first uncleared room that is not ordinary, while the loop goes on looking for
    // an ordinary one. A record without a layout counts as not ordinary.
    int32_t other = -1;
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* record = level.GetRoomInSlot(slot);
        if (record == nullptr || record->IsClear())
            continue;
        if (record->Data != nullptr && record->Data->Type == ROOM_DEFAULT)
            return record->SafeGridIndex;
        if (other < 0)
            other = record->SafeGridIndex;
    }
    return other;
}

} // namespace

bool Level::IsNextStageAvailable() const
{
    FloorGenerationInputs inputs;
    // If the inputs cannot be filled the answer is false, and callers then offer no error room.
    return Program().FillFloorInputs(inputs) && IsNextStageAvailable(inputs);
}

// The seed, the floor, the current room and the error room's availability fix the result, so the
// same call repeats its answer.
int32_t Level::GetRandomRoomIndex(bool allowErrorRoom, uint32_t seed)
{
    RNG rng;
    rng.SetSeed(seed, kShiftIdx21525);
    std::array<int32_t, kMaxCandidates> candidates{};
    size_t count = 0;
    if (allowErrorRoom && IsNextStageAvailable())
    {
        candidates[count++] = kErrorRoomIdx;
        // This draw happens only when the error room is on offer, so offering it also shifts the
        // draw that picks the room below.
        if (rng.Next() % kRareErrorRoomOdds == 0)
            candidates[count++] = kRareErrorRoomIdx;
    }
    const int32_t currentListIdx = GetCurrentRoomDesc().ListIndex;
    for (int32_t cell = 0; cell < kCellCount; ++cell)
    {
        const int32_t listSlot = m_grid[cell];
        // Candidates are cells, not rooms: a room whose slot fills four cells has four times the
        // chance of one that fills a single cell.
        if (listSlot >= 0 && listSlot != currentListIdx)
            candidates[count++] = cell;
    }
    // A floor of one room leaves nothing to choose; the caller stays where it is.
    if (count == 0)
        return -1;
    return candidates[rng.Next() % count];
}

bool Level::CanOpenChallengeRoom(int32_t roomIdx, const ChallengeHearts& hearts)
{
    const RoomDescriptor& record = GetRoomByIdx(roomIdx);
    if (record.Data == nullptr)
        return false;
    // A challenge already done keeps its door open whatever the hearts are.
    if (record.GetChallengeDone())
        return true;
    if (m_hasBossChallenge != 0)
        return hearts.AllPlayersHearts <= kMaxHalfHeartsForBossChallenge;
    // Soul hearts fill in for missing red ones: with a maximum of 6, 4 red and 2 soul open the
    // door, 4 red and 1 soul do not.
    return hearts.Hearts + hearts.SoulHearts >= hearts.MaxHearts;
}

// Changes the saved grid of the room on the other side, so that its half of the doorway is open as
// well.
void Level::UncoverHiddenDoor(int32_t roomIdx, int32_t slot)
{
    if (slot < 0 || slot >= kDoorSlots)
        return;
    const int32_t target = GetRoomByIdx(roomIdx).DoorTargetGridIndex[static_cast<size_t>(slot)];
    // -1 marks a door off the map, not the devil room behind it.
    if (target < 0)
        return;
    RoomDescriptor& neighbour = GetRoomByIdx(target);
    if (neighbour.Data == nullptr)
        return;
    const RoomConfig::Room& layout = *neighbour.Data;
    // Turns the slot into the opposite side: slot 0 gives 2, and slot 5 gives 7 % 4 = 3.
    // get_target_slot then finds the neighbour's own slot on that side.
    const int32_t facing = get_target_slot(target, (slot + 2) % 4);
    // The layout's size leaves out the walls, hence the 2 added to each dimension.
    const int32_t cell = RoomGrid::GetDoorGridIndex(facing, layout.Width + 2, layout.Height + 2, layout.Shape);
    if (cell < 0 || cell >= RoomDescriptor::kGridCells)
        return;
    GridEntity::Desc& saved = neighbour.SavedGrid[static_cast<size_t>(cell)];
    // An empty cell gets a new door and a hidden door is opened; doors of another variant, and
    // cells holding something else, stay as they are.
    if (saved.Type == GridEntityType::Null)
    {
        saved.Type = GridEntityType::Door;
        saved.Variant = kDoorUnlocked;
    }
    else if (saved.Type == GridEntityType::Door && saved.Variant == kDoorHidden)
        saved.Variant = kDoorUnlocked;
}

int32_t Level::QueryRoomTypeIndex(int32_t type, bool visited, RNG& rng, RoomConfig& config,
                                  FloorGenerationInputs& inputs)
{
    if (type == ROOM_DEVIL || type == ROOM_ANGEL)
    {
        // Asking for either type prepares the off-grid room as a side effect; visited and rng play
        // no part.
        InitializeDevilAngelRoom(false, false, config, inputs);
        return kDevilRoomIdx;
    }
    return QueryPlacedRoomTypeIndex(type, visited, rng);
}

int32_t Level::QueryRoomTypeIndex(int32_t type, bool visited, RNG& rng)
{
    if (type == ROOM_DEVIL || type == ROOM_ANGEL)
    {
        InitializeDevilAngelRoom(false, false);
        return kDevilRoomIdx;
    }
    return QueryPlacedRoomTypeIndex(type, visited, rng);
}

int32_t Level::QueryPlacedRoomTypeIndex(int32_t type, bool visited, RNG& rng) const
{
    if (type == ROOM_ERROR)
        return kErrorRoomIdx;
    if (type == ROOM_BLACK_MARKET)
        return kBlackMarketIdx;
    RoomSlots slots{};
    size_t count = CollectRoomsOfType(*this, type, slots);
    if (count > 0)
    {
        ShuffleInts(slots.data(), slots.data() + count, rng);
        for (size_t i = 0; i < count; ++i)
        {
            const RoomDescriptor& record = m_rooms[static_cast<size_t>(slots[i])];
            // The visited state is a wish, not a condition. If no room of the type meets it, the
            // first of the shuffled rooms is returned.
            if ((record.VisitedCount > 0) == visited)
                return record.SafeGridIndex;
        }
        return m_rooms[static_cast<size_t>(slots[0])].SafeGridIndex;
    }
    // With no room of the type on the floor, an ordinary room stands in, whatever its visited
    // state.
    count = CollectRoomsOfType(*this, ROOM_DEFAULT, slots);
    if (count == 0)
        return -1;
    ShuffleInts(slots.data(), slots.data() + count, rng);
    return m_rooms[static_cast<size_t>(slots[0])].SafeGridIndex;
}

int32_t Level::GetNonCompleteRoomIndex()
{
    const int32_t uncleared = FirstUnclearedRoom(*this);
    if (uncleared >= 0)
        return uncleared;
    // Once the map is done, the error room is offered only if the devil room's record is clear and
    // a further stage exists.
    return GetRoomByIdx(kDevilRoomIdx).IsClear() && IsNextStageAvailable() ? kErrorRoomIdx : -1;
}

int32_t Level::GetNonCompleteRoomIndex(const FloorGenerationInputs& inputs)
{
    const int32_t uncleared = FirstUnclearedRoom(*this);
    if (uncleared >= 0)
        return uncleared;
    return GetRoomByIdx(kDevilRoomIdx).IsClear() && IsNextStageAvailable(inputs) ? kErrorRoomIdx : -1;
}

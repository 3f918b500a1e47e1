/*
 * Copies a floor into a FloorRecord and sets a level up from one without generating the floor
 * again. Storing replaces layout pointers with keys, and restoring looks the layouts up again by
 * those keys. RestoreState checks the whole record before it writes a member, so a refused record
 * leaves the level as it was. Entering the current room is a separate step, EnterSavedRoom, which
 * relies on the current room index being in place already.
 */
#include <algorithm>

#include "System/Log.h"
#include "core/ids/RoomIds.h"
#include "entity/FeedbackServices.h"
#include "level/FloorDraws.h"
#include "level/FloorRecord.h"
#include "level/Level.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RoomHost.h"
#include "room/RunningGame.h"
#include "roomgrid/GridEntityType.h"

namespace {

// The record holds only the number GetSeed returned, not the shift index, so the generator
// continues the same sequence only when it is seeded again with the index it ran with.
constexpr uint32_t kShiftIdx1519 = 2;
// The custom room is rebuilt at every entry and never carried over.
constexpr int32_t kCustomRoomIdx = -3;
// Together with kCellCount this bounds every room index: -9 passes IsRoomIndex and -10 does not.
constexpr int32_t kFirstOffGridIdx = -9;
// Slots 0 to 127 are the ones RoomCount counts; RestoreRooms takes the later slots from the record
// whatever the count is. It also caps RoomCount at 128.
constexpr int32_t kLastGridSlot = 127;
constexpr int32_t kDoorSlots = 8;
constexpr int32_t kHardDifficulty = 2;

bool IsRoomIndex(int32_t index)
{
    return index >= kFirstOffGridIdx && index < Level::kCellCount;
}

bool IsValidRoom(const RoomDescriptor& room)
{
    // The room is const, so this walk uses the read-only iterators: a room that never stored cells
    // is checked against the shared empty array and gets no cells of its own.
    const bool cellsKnown = std::all_of(room.SavedGrid.begin(), room.SavedGrid.end(), [](const GridEntity::Desc& cell) {
        const auto type = static_cast<int32_t>(cell.Type);
        return type >= 0 && type <= static_cast<int32_t>(GridEntityType::RockSuperSpecial);
    });
    return cellsKnown && (room.GridIndex == -1 || IsRoomIndex(room.GridIndex)) &&
           (room.SafeGridIndex == -1 || IsRoomIndex(room.SafeGridIndex)) && room.ListIndex >= -1 &&
           room.ListIndex < Level::kRoomSlots;
}

// Every index the floor later follows must lead inside it; a record that breaks one is refused whole.
bool PointsInsideItself(const FloorRecord& record)
{
    const int32_t rooms = record.RoomCount;
    // A grid cell holds -1 or a slot below RoomCount. With 12 rooms, 11 passes and 12 refuses the
    // record.
    const bool gridKnown = std::all_of(record.Grid.begin(), record.Grid.end(),
                                       [&](int32_t slot) { return slot >= -1 && slot < rooms; });
    const bool roomsKnown =
        std::all_of(record.Rooms.begin(), record.Rooms.end(), [](const RoomDescriptor& room) { return IsValidRoom(room); });
    // Only the upper bound of the room count is tested here; SavedFloorProblem has already turned
    // away counts below 1. The starting room must be a real cell, while the current, previous and
    // return rooms may also be off the grid.
    return rooms <= kLastGridSlot + 1 && gridKnown && roomsKnown &&
           IsRoomIndex(record.CurrentRoomIndex) && IsRoomIndex(record.PreviousRoomIndex) &&
           IsRoomIndex(record.DungeonReturnRoomIndex) && record.StartingRoomIndex >= 0 &&
           record.StartingRoomIndex < Level::kCellCount && record.LastBossRoomListIndex >= -1 &&
           record.LastBossRoomListIndex < Level::kRoomSlots && record.EnterDoor >= -1 && record.EnterDoor < kDoorSlots &&
           record.StateFlagCount >= 0 && record.StateFlagCount <= Level::kStateFlagCount;
}

RoomLayoutKey KeyOf(const RoomDescriptor& room)
{
    // A record without a layout gets the default key. RestoreRooms takes a key of type 0 to mean
    // that there is no layout to look up.
    if (room.Data == nullptr)
        return RoomLayoutKey{};
    return RoomLayoutKey{room.Data->StageID, room.Data->Type, room.Data->Variant};
}

} // namespace

// A floor saved without a room was one that never got built: continuing it would leave the
// player in a room without doors.
const char* Level::SavedFloorProblem(const FloorRecord& record)
{
    // The count is tested first because PointsInsideItself relies on it being at least 1. The
    // result is a string literal or null, so the caller has nothing to free.
    if (record.RoomCount < 1)
        return "the saved floor holds no room";
    if (!PointsInsideItself(record))
        return "the saved floor points outside itself";
    return nullptr;
}

void Level::StoreState(FloorRecord& record) const
{
    record.Stage = m_stage;
    record.StageType = m_stageType;
    record.StartingRoomIndex = m_startRoomIdx;
    record.LastBossRoomListIndex = m_lastBossRoomListIdx;
    record.Curses = m_curses;
    record.DungeonPlacementSeed = m_dungeonPlacementSeed;
    record.DevilAngelRngState = m_devilAngelRoomRNG.GetSeed();
    record.AngelRoomChance = m_angelRoomChance;
    record.HeartPicked = m_heartPicked;
    record.DevilRoomDisabled = m_devilRoomDisabled;
    record.CanSeeEverything = m_canSeeEverything;
    record.HasBossChallenge = m_hasBossChallenge;
    // The count travels with the flags so that RestoreState knows how many entries of the array to
    // read.
    record.StateFlagCount = kStateFlagCount;
    for (int32_t flag = 0; flag < kStateFlagCount; ++flag)
        record.StateFlags[static_cast<size_t>(flag)] = m_stateFlags.test(static_cast<size_t>(flag)) ? 1 : 0;
    record.WaveModeWave = m_waveModeWave;
    record.WaveWaveSeeds = m_waveWaveSeeds;
    record.SpecialTreasureRoomIndex = m_specialTreasureRoomIdx;
    record.WaveModeWaveSaved = m_waveModeWaveSaved;
    record.WaveWaveRewardLevel = m_waveWaveRewardLevel;
    record.RoomCount = m_roomCount;
    for (int32_t slot = 0; slot < kRoomSlots; ++slot)
    {
        const RoomDescriptor& room = m_rooms[static_cast<size_t>(slot)];
        if (room.GridIndex == kCustomRoomIdx)
            continue;
        RoomDescriptor& copy = record.Rooms[static_cast<size_t>(slot)];
        copy = room;
        // Both pointers lead to layouts that belong to the running program, so they mean nothing
        // in a saved record. The key is taken from the live room, not from the copy, whose Data is
        // already null here. OverrideData has no key and comes back as null.
        copy.Data = nullptr;
        copy.OverrideData = nullptr;
        record.LayoutKeys[static_cast<size_t>(slot)] = KeyOf(room);
    }
    record.Grid = m_grid;
    record.CurrentRoomIndex = m_currentRoomIdx;
    record.PreviousRoomIndex = m_previousRoomIdx;
    record.DungeonReturnPosition = m_dungeonReturnPosition;
    record.DungeonReturnRoomIndex = m_dungeonReturnRoomIdx;
    record.EnterDoor = m_enterDoor;
}

bool Level::RestoreState(const FloorRecord& record, uint32_t stageSeed)
{
    // This check has to stay ahead of every assignment: once members are overwritten, returning
    // false would leave a mix of two floors.
    if (const char* problem = SavedFloorProblem(record))
    {
        Log(LOG_ERROR, "The floor is not restored: %s\n", problem);
        return false;
    }
    m_stage = record.Stage;
    m_stageType = record.StageType;
    m_startRoomIdx = record.StartingRoomIndex;
    m_lastBossRoomListIdx = record.LastBossRoomListIndex;
    m_curses = record.Curses;
    m_dungeonPlacementSeed = record.DungeonPlacementSeed;
    m_devilAngelRoomRNG.SetSeed(record.DevilAngelRngState, kShiftIdx1519);
    m_angelRoomChance = record.AngelRoomChance;
    m_heartPicked = record.HeartPicked;
    m_devilRoomDisabled = record.DevilRoomDisabled;
    m_canSeeEverything = record.CanSeeEverything;
    m_hasBossChallenge = record.HasBossChallenge;
    // Clearing first matters when the record holds fewer flags than kStateFlagCount: those past
    // its count end up off instead of keeping the value of the previous floor.
    m_stateFlags.reset();
    for (int32_t flag = 0; flag < record.StateFlagCount; ++flag)
        m_stateFlags.set(static_cast<size_t>(flag), record.StateFlags[static_cast<size_t>(flag)] != 0);
    // The wave never comes back higher than the saved one: a record with wave 5 and saved wave 3
    // resumes at 3.
    m_waveModeWave = std::min(record.WaveModeWave, record.WaveModeWaveSaved);
    m_waveWaveSeeds = record.WaveWaveSeeds;
    m_specialTreasureRoomIdx = record.SpecialTreasureRoomIndex;
    m_waveModeWaveSaved = record.WaveModeWaveSaved;
    m_waveWaveRewardLevel = record.WaveWaveRewardLevel;
    // The leave door, the portals and the count of rooms since red heart damage are not in the
    // record, so they start afresh.
    m_leaveDoor = -1;
    m_portals = {};
    m_roomsSinceRedHeartDamage = 0;
    // The floor is not generated again: its generator only has to go on from the stage seed.
    m_rng.SetSeed(stageSeed, kShiftIdx597);
    // Clearing comes before the grid, the count and the rooms are filled in. RestoreRooms reads
    // m_roomCount and leaves the slots it skips as the clearing made them, so it must run after
    // both.
    ClearRooms();
    m_grid = record.Grid;
    m_roomCount = record.RoomCount;
    RestoreRooms(record);
    m_currentRoomIdx = record.CurrentRoomIndex;
    m_previousRoomIdx = record.PreviousRoomIndex;
    m_dungeonReturnPosition = record.DungeonReturnPosition;
    m_dungeonReturnRoomIdx = record.DungeonReturnRoomIndex;
    m_enterDoor = record.EnterDoor;
    // Needs the restored stage and the layouts that RestoreRooms has just looked up.
    RestoreFinalBossDistance();
    return true;
}

void Level::RestoreRooms(const FloorRecord& record)
{
    RoomConfig* config = Running().Rooms();
    // With 12 rooms, slots 0 to 11 are copied, 12 to 127 are skipped, and 128 onwards are copied
    // again.
    for (int32_t slot = 0; slot < kRoomSlots; ++slot)
    {
        // The records past the placed rooms are not saved: they stay as ClearRooms made them.
        if (slot >= m_roomCount && slot <= kLastGridSlot)
            continue;
        const RoomLayoutKey& key = record.LayoutKeys[static_cast<size_t>(slot)];
        RoomDescriptor& room = m_rooms[static_cast<size_t>(slot)];
        room = record.Rooms[static_cast<size_t>(slot)];
        // Must follow the copy above, which brings in the null Data that StoreState wrote. Without
        // a room configuration the layout stays null.
        room.Data = key.Type != 0 && config != nullptr
                        ? config->GetRoomByStageTypeAndVariant(key.StageID, key.Type, key.Variant)
                        : nullptr;
        room.OverrideData = nullptr;
    }
}

// The distances to the first boss room are not saved: the last floor works them out again.
void Level::RestoreFinalBossDistance()
{
    m_firstBossRoomListIdx = -1;
    // Ends at the lowest slot with a boss layout; the index stays -1 when none of the counted
    // rooms has one.
    for (int32_t slot = 0; slot < m_roomCount && m_firstBossRoomListIdx < 0; ++slot)
    {
        const RoomConfig::Room* layout = m_rooms[static_cast<size_t>(slot)].Data;
        if (layout != nullptr && layout->Type == RoomTypeBoss)
            m_firstBossRoomListIdx = slot;
    }
    // The inputs are asked for only on stage 12 with a boss room found, and the distances are
    // computed only for difficulties below 2.
    FloorGenerationInputs inputs;
    if (m_stage == StageTwelve && m_firstBossRoomListIdx >= 0 && Program().FillFloorInputs(inputs) &&
        inputs.Difficulty < kHardDifficulty)
        ComputeFinalBossDistance();
}

// Entering the room again is no new visit: the record comes back as it was saved.
void Level::EnterSavedRoom()
{
    // Read before load_room and written back after it, so a room saved with 3 visits still has 3,
    // whatever loading does to the count. The room is looked up afresh afterwards instead of
    // keeping a reference across the load.
    const int32_t visits = GetRoomByIdx(m_currentRoomIdx).VisitedCount;
    load_room();
    GetRoomByIdx(m_currentRoomIdx).VisitedCount = visits;
    if (m_room == nullptr)
        return;
    m_room->PlayMusic();
    Feedback().RefreshMinimap();
}

/*
 * Keeps the state of the current floor: a list of room records, a cell map that holds slots of
 * that list, and the live room. A lookup goes from a cell index through the map to a record, while
 * the negative indices go straight to the off-grid slots. SeedFloor puts the per-floor fields back
 * to their start values; it reads the stage, so SetStage has to come first.
 */
#include "level/Level.h"

#include "System/Log.h"
#include "entity/FeedbackServices.h"
#include "level/FloorDraws.h"
#include "room/Room.h"

namespace {

constexpr uint32_t kShiftIdx1519 = 2;
// The list slot of off-grid room -1; room -k sits k - 1 slots after it.
constexpr int32_t kFirstOffGridSlot = 128;

} // namespace

Level::Level()
{
    // Slot 0 is a real room, so an empty cell must hold -1 and not the array's zero default.
    m_grid.fill(-1);
}

Level::~Level()
{
    delete m_room;
}

void Level::SetStage(int32_t stage, int32_t stageType)
{
    m_stage = stage;
    m_stageType = stageType;
    Feedback().ShowStageOnNightmareBar(stage, stageType);
}

void Level::SetCurrentRoom(Room* room)
{
    // Without this check, passing the current room again would delete it and keep the dangling
    // pointer.
    if (room == m_room)
        return;
    delete m_room;
    m_room = room;
}

void Level::Update()
{
    if (m_room != nullptr)
        m_room->Update();
}

RoomDescriptor& Level::GetRoomByIdx(int32_t roomIdx)
{
    // Index -1 gives 128 - 1 + 1 = 128, and -9 gives 136, the last slot.
    if (roomIdx >= -9 && roomIdx <= -1)
        return m_rooms[kFirstOffGridSlot - 1 - roomIdx];
    const int32_t slot = GetGridSlot(roomIdx);
    if (slot >= 0)
        return m_rooms[slot];
    static RoomDescriptor s_blank;
    s_blank = RoomDescriptor();
    return s_blank;
}

const RoomDescriptor* Level::GetRoomInSlot(int32_t slot) const
{
    return slot >= 0 && slot < kRoomSlots ? &m_rooms[slot] : nullptr;
}

int32_t Level::GetGridSlot(int32_t gridIdx) const
{
    return gridIdx >= 0 && gridIdx < kCellCount ? m_grid[gridIdx] : -1;
}

bool Level::GetStateFlag(int32_t flag) const
{
    if (flag < 0 || flag >= kStateFlagCount)
    {
        Log(LOG_ASSERT, "Level: state flag %d out of range\n", flag);
        return false;
    }
    return m_stateFlags.test(static_cast<size_t>(flag));
}

void Level::SetStateFlag(int32_t flag, bool on)
{
    if (flag < 0 || flag >= kStateFlagCount)
    {
        Log(LOG_ASSERT, "Level: state flag %d out of range\n", flag);
        return;
    }
    m_stateFlags.set(static_cast<size_t>(flag), on);
}

void Level::SetRedHeartDamage()
{
    m_stateFlags.set(2);
    m_roomsSinceRedHeartDamage = 0;
}

void Level::SetPortal(int32_t slot, int32_t gridIdx)
{
    if (slot < 0 || slot > 1)
    {
        Log(LOG_ASSERT, "PortalIdx is bigger than 2!");
        return;
    }
    m_portals[slot] = {m_currentRoomIdx, gridIdx};
}

void Level::ClearRooms()
{
    m_rng.Next();
    for (int32_t slot = 0; slot < kRoomSlots; ++slot)
    {
        // A fresh record does not know its slot, so the number is written back at once.
        m_rooms[slot] = RoomDescriptor();
        m_rooms[slot].ListIndex = slot;
    }
}

void Level::SeedFloor(uint32_t stageSeed)
{
    m_stateFlags.reset();
    m_roomsSinceRedHeartDamage = 0;
    m_heartPicked = 0;
    m_canSeeEverything = 0;
    m_devilRoomDisabled = 0;
    m_portals = {};
    // One seed with two shift indices sets up two separate generators. Seeding must precede
    // ClearRooms, which already steps m_rng once; a step added or dropped here shifts the later
    // draws of the floor.
    m_rng.SetSeed(stageSeed, kShiftIdx597);
    m_devilAngelRoomRNG.SetSeed(stageSeed, kShiftIdx1519);
    ClearRooms();
    Log(LOG_INFO, "Level::Init m_Stage %d, m_StageType %d Seed %u\n", m_stage, m_stageType, stageSeed);
    m_grid.fill(-1);
    m_roomCount = 0;
    m_rng.Next();
    m_hasBossChallenge = (m_stage == 2 || m_stage == 4 || m_stage == 6 || m_stage == 8) ? 1 : 0;
    m_leaveDoor = -1;
    m_enterDoor = -1;
    m_startRoomIdx = kStartRoomIdx;
    m_waveModeWave = 0;
    m_waveModeWaveSaved = 0;
    m_waveWaveRewardLevel = 0;
    m_waveWavesSpawned = 0;
    m_waveWaveSeeds = {};
    m_specialTreasureRoomIdx = -1;
    m_angelRoomChance = 0.0f;
    m_firstBossRoomListIdx = -1;
    m_lastBossRoomListIdx = -1;
    m_dungeonReturnRoomIdx = kStartRoomIdx;
    m_dungeonReturnPosition = ZIRK::Math::Vector2(320.0f, 280.0f);
}

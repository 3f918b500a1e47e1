#include "level/Level.h"

#include "System/Log.h"
#include "room/Room.h"

namespace {

constexpr uint32_t kShiftIdx597 = 35;
constexpr uint32_t kShiftIdx1519 = 2;
// The list slot of off-grid room -1; room -k sits k - 1 slots after it.
constexpr int32_t kFirstOffGridSlot = 128;

} // namespace

Level::Level()
{
    m_Grid.fill(-1);
}

Level::~Level()
{
    delete m_Room;
}

void Level::SetCurrentRoom(Room* room)
{
    if (room == m_Room)
        return;
    delete m_Room;
    m_Room = room;
}

RoomDescriptor& Level::GetRoomByIdx(int32_t roomIdx)
{
    if (roomIdx >= -9 && roomIdx <= -1)
        return m_Rooms[kFirstOffGridSlot - 1 - roomIdx];
    const int32_t slot = GetGridSlot(roomIdx);
    if (slot >= 0)
        return m_Rooms[slot];
    static RoomDescriptor s_blank;
    s_blank = RoomDescriptor();
    return s_blank;
}

const RoomDescriptor* Level::GetRoomInSlot(int32_t slot) const
{
    return slot >= 0 && slot < kRoomSlots ? &m_Rooms[slot] : nullptr;
}

int32_t Level::GetGridSlot(int32_t gridIdx) const
{
    return gridIdx >= 0 && gridIdx < kCellCount ? m_Grid[gridIdx] : -1;
}

bool Level::GetStateFlag(int32_t flag) const
{
    if (flag < 0 || flag >= kStateFlagCount)
    {
        Log(LOG_ASSERT, "Level: state flag %d out of range\n", flag);
        return false;
    }
    return m_StateFlags.test(static_cast<size_t>(flag));
}

void Level::SetStateFlag(int32_t flag, bool on)
{
    if (flag < 0 || flag >= kStateFlagCount)
    {
        Log(LOG_ASSERT, "Level: state flag %d out of range\n", flag);
        return;
    }
    m_StateFlags.set(static_cast<size_t>(flag), on);
}

void Level::SetRedHeartDamage()
{
    m_StateFlags.set(2);
    m_RoomsSinceRedHeartDamage = 0;
}

void Level::SetPortal(int32_t slot, int32_t gridIdx)
{
    if (slot < 0 || slot > 1)
    {
        Log(LOG_ASSERT, "PortalIdx is bigger than 2!");
        return;
    }
    m_Portals[slot] = {m_CurrentRoomIdx, gridIdx};
}

void Level::ClearRooms()
{
    m_RNG.Next();
    for (int32_t slot = 0; slot < kRoomSlots; ++slot)
    {
        m_Rooms[slot] = RoomDescriptor();
        m_Rooms[slot].ListIndex = slot;
    }
}

void Level::SeedFloor(uint32_t stageSeed)
{
    m_StateFlags.reset();
    m_RoomsSinceRedHeartDamage = 0;
    m_HeartPicked = 0;
    m_CanSeeEverything = 0;
    m_DevilRoomDisabled = 0;
    m_Portals = {};
    m_RNG.SetSeed(stageSeed, kShiftIdx597);
    m_DevilAngelRoomRNG.SetSeed(stageSeed, kShiftIdx1519);
    ClearRooms();
    m_Grid.fill(-1);
    m_RoomCount = 0;
    m_RNG.Next();
    m_HasBossChallenge = (m_Stage == 2 || m_Stage == 4 || m_Stage == 6 || m_Stage == 8) ? 1 : 0;
    m_LeaveDoor = -1;
    m_EnterDoor = -1;
    m_StartRoomIdx = kStartRoomIdx;
    m_GreedModeWave = 0;
    m_GreedModeWaveSaved = 0;
    m_GreedWaveRewardLevel = 0;
    m_GreedWaveSeeds = {};
    m_SpecialTreasureRoomIdx = -1;
    m_AngelRoomChance = 0.0f;
    m_FirstBossRoomListIdx = -1;
    m_LastBossRoomListIdx = -1;
    m_DungeonReturnRoomIdx = kStartRoomIdx;
    m_DungeonReturnPosition = ZIRK::Math::Vector2(320.0f, 280.0f);
}

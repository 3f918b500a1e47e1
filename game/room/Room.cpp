/*
 * Manages the room's lifetime, its grid entities and what happens to it on leaving. The room owns
 * the entities and hands out plain pointers, while m_grid and the door cells mirror them and must
 * be kept in step. SaveState settles pending work before storing the contents.
 */
#include "room/Room.h"

#include "core/Run.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kRoomIndexDebug = -3;
uint64_t g_destroyedRooms = 0;

} // namespace

// The parts receive the room while it is still being built, so their constructors must not rely on
// members initialised later.
Room::Room()
    : m_population(*this),
      m_view(*this),
      m_soundscape(*this),
      m_shop(*this),
      m_clearAward(*this)
{
}

Room::~Room()
{
    ++g_destroyedRooms;
    // The grid entities go before the rest of the room they stand in.
    for (std::unique_ptr<GridEntity>& entity : m_gridEntities)
        entity.reset();
}

uint64_t Room::GetDestroyedCount()
{
    return g_destroyedRooms;
}

void Room::DeleteGridEntity(int index)
{
    if (index < 0 || index >= kMaxGridSize || m_gridEntities[index] == nullptr)
        return;
    // Door cells naming this index are released too, or they would point at an empty cell.
    for (int32_t& door : m_doorCells)
    {
        if (door == index)
            door = kNoDoor;
    }
    m_gridEntities[index].reset();
    m_grid.SetGridEntity(index, GridEntityType::Null, GridCollisionClass::None);
}

GridEntity* Room::GetGridEntity(int index) const
{
    if (index < 0 || index >= kMaxGridSize)
        return nullptr;
    return m_gridEntities[index].get();
}

GridEntity* Room::GetGridEntityFromPos(const Vector2& position) const
{
    return GetGridEntity(GetGridIndex(position));
}

void Room::SaveState()
{
    // Done before the early return, so a restock is finished even when nothing is saved.
    m_shop.FinishPendingRestock();
    const Level* level = Running().CurrentLevel();
    if (m_descriptor == nullptr || (level != nullptr && level->GetCurrentRoomIndex() == kRoomIndexDebug))
        return;
    // Clearing comes before saving, so the saved contents reflect it. It also needs the descriptor
    // checked above.
    CompleteClearOnLeave();
    m_population.SaveContents();
}

// Leaving while the doors wait to open still clears the room, quietly: no sound and no
// special exit doors.
void Room::CompleteClearOnLeave()
{
    if (m_keepDoorsClosedTimer < 1 || m_keepDoorsClosedTimer > kKeepDoorsClosedFrames - 2 || IsClear())
        return;
    m_keepDoorsClosedTimer = 0;
    CountClear();
    if (!m_descriptor->GetNoReward())
        RewardClear();
}

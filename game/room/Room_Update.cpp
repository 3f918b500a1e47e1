#include "core/Run.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

constexpr int32_t kSoundRoomClear = 36;
constexpr int32_t kPathDecayFrames = 3;

} // namespace

// Not built yet: ambushes, boss bookkeeping, the door passage check, falling ambient
// effects, wall blood, rising water, pressure plates, greed waves and bomb showers.
void Room::Update()
{
    DeletePendingGridEntities();
    UpdateGridEntities();
    if (Run::FrameCount() % kPathDecayFrames == 0)
        m_grid.DecayGridPaths();
    m_entityList.Update();
    UpdateClearCheck();
    if (m_slowDownDuration > 0)
        --m_slowDownDuration;
    if (m_bloodFromWallsDuration > 0)
        --m_bloodFromWallsDuration;
}

void Room::UpdateGridEntities()
{
    const int cells = GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        if (m_gridEntities[index] != nullptr)
            m_gridEntities[index]->Update();
    }
}

// The doors open after ten frames in a row without a living enemy; the first time, the
// room is marked clear and rewarded.
void Room::UpdateClearCheck()
{
    if (GetAliveEnemiesCount() > 0)
    {
        m_keepDoorsClosedTimer = kKeepDoorsClosedFrames;
        return;
    }
    if (m_keepDoorsClosedTimer > 0)
    {
        --m_keepDoorsClosedTimer;
        return;
    }
    for (GridEntity_Door* door : m_doors)
    {
        if (door != nullptr)
            door->Open();
    }
    if (m_descriptor != nullptr && !IsClear())
        HandleClear();
}

void Room::HandleClear()
{
    SetClear(true);
    ++m_descriptor->ClearCount;
    Run::PlaySound(kSoundRoomClear, 1.0f, 2, false, 1.0f);
    if (!m_descriptor->GetNoReward())
        SpawnClearAward();
}

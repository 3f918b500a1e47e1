#include <algorithm>

#include "System/Log.h"
#include "core/WindowLayout.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

// The room's playing field as the screen frames it, and the border its surfaces add around it.
constexpr float kFieldScreenWidth = 338.0f;
constexpr float kFieldScreenHeight = 182.0f;
constexpr float kSurfaceBorder = 52.0f;

} // namespace

Vector2 Room::ComputeRenderSurfaceTopLeft()
{
    return Vector2((ScreenWidth - kFieldScreenWidth) * 0.5f - kSurfaceBorder,
                   (ScreenHeight - kFieldScreenHeight) * 0.5f - kSurfaceBorder);
}

int Room::GetRoomShape() const
{
    if (m_descriptor == nullptr || m_descriptor->Data == nullptr)
        return 1;
    return m_descriptor->Data->Shape;
}

bool Room::HasLayoutFlags(uint32_t mask) const
{
    return m_descriptor != nullptr && m_descriptor->Data != nullptr && (m_descriptor->Data->Flags & mask) != 0;
}

uint32_t Room::GetSpawnSeed() const
{
    return m_descriptor != nullptr ? m_descriptor->SpawnSeed : 0;
}

uint32_t Room::GetDecorationSeed() const
{
    return m_descriptor != nullptr ? m_descriptor->DecorationSeed : 0;
}

uint32_t Room::GetAwardSeed() const
{
    return m_descriptor != nullptr ? m_descriptor->AwardSeed : 0;
}

int32_t Room::GetFinalBossDistance() const
{
    return m_descriptor != nullptr ? m_descriptor->FinalBossDistance : 0;
}

bool Room::IsSacrificeDone() const
{
    return m_descriptor != nullptr && m_descriptor->HasFlag(RoomDescriptor::kFlagSacrificeDone);
}

void Room::SetSacrificeDone(bool done)
{
    if (m_descriptor != nullptr)
        m_descriptor->SetFlag(RoomDescriptor::kFlagSacrificeDone, done);
}

bool Room::IsAmbushDone() const
{
    return m_descriptor != nullptr && m_descriptor->GetChallengeDone();
}

void Room::SetAmbushDone(bool done)
{
    if (m_descriptor != nullptr)
        m_descriptor->SetChallengeDone(done);
}

int32_t Room::GetRoomConfigStage() const
{
    if (m_descriptor == nullptr || m_descriptor->Data == nullptr)
    {
        Log(LOG_WARN, "Room stage config is missing, returning a default one\n");
        return 0;
    }
    return m_descriptor->Data->StageID;
}

bool Room::IsClear() const
{
    return m_descriptor != nullptr && m_descriptor->IsClear();
}

void Room::SetClear(bool clear)
{
    if (m_descriptor != nullptr)
        m_descriptor->SetClear(clear);
}

bool Room::HasWaterPits() const
{
    return m_descriptor != nullptr && m_descriptor->GetHasWater();
}

GridEntity_Door* Room::GetDoor(int slot) const
{
    if (slot < 0 || slot >= kDoorSlots)
        return nullptr;
    return m_doors[slot];
}

void Room::EmitBloodFromWalls(int32_t duration, int32_t count)
{
    m_bloodFromWallsDuration = duration;
    m_bloodFromWallsCount = count;
}

void Room::SetSlowDown(int32_t duration)
{
    m_slowDownDuration = std::max(m_slowDownDuration, duration);
}

void Room::SetShockwaveParam(int32_t id, const ShockwaveParams& params)
{
    // Compared unsigned, so a negative id is too large as well.
    if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(kShockwaveCount))
    {
        Log(LOG_ASSERT, "Shockwave id is too large!");
        return;
    }
    m_shockwaves[id] = params;
}

void Room::SetBackdropSurfaces(const ZIRK::Graphics::ProceduralImageHandle& floor,
                               const ZIRK::Graphics::ProceduralImageHandle& wall)
{
    m_floorSurface = floor;
    m_wallSurface = wall;
    m_entityList.SetDecalSurfaces(floor, wall, m_renderSurfaceTopLeft);
    m_floorPixels.ReadFrom(floor.Get());
}

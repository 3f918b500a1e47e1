#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/NamedIds.h"
#include "core/Run.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

constexpr int32_t kSoundRoomClear = 36;
constexpr int32_t kPathDecayFrames = 3;
constexpr uint32_t kPlainPlateVariant = 0;
constexpr int32_t kEffectBlood = 5;
constexpr int32_t kMaxBloodPerFrame = 32;
constexpr float kBloodSpeed = 5.0f;
constexpr float kTwoPi = 6.28318530718f;
constexpr int32_t kTypeFirePlace = 33;

} // namespace

// Not built yet: ambushes, boss bookkeeping, the door passage check, falling ambient
// effects, rising water, greed waves and bomb showers.
void Room::Update()
{
    DeletePendingGridEntities();
    UpdateGridEntities();
    if (Run::FrameCount() % kPathDecayFrames == 0)
        m_grid.DecayGridPaths();
    m_entityList.Update();
    CheckDoorPassage();
    UpdateClearCheck();
    UpdatePressurePlates();
    if (m_slowDownDuration > 0)
        --m_slowDownDuration;
    EmitWallBlood();
    UpdateAmbientSounds();
}

// Blood spurts from random points of the walkable area's border.
void Room::EmitWallBlood()
{
    if (m_bloodFromWallsDuration <= 0)
        return;
    --m_bloodFromWallsDuration;
    const ZIRK::Math::Vector2 topLeft = GetTopLeftPos();
    const ZIRK::Math::Vector2 bottomRight = GetBottomRightPos();
    const float w = bottomRight.X - topLeft.X;
    const float h = bottomRight.Y - topLeft.Y;
    const int count = std::min(m_bloodFromWallsCount, kMaxBloodPerFrame);
    for (int i = 0; i < count; ++i)
    {
        const float r = RandomFloat() * (2.0f * w + 2.0f * h);
        const uint32_t seed = Random();
        const float angle = RandomFloat() * kTwoPi;
        ZIRK::Math::Vector2 position;
        if (r < w)
            position = ZIRK::Math::Vector2(topLeft.X + r, topLeft.Y);
        else if (r < w + h)
            position = ZIRK::Math::Vector2(bottomRight.X, topLeft.Y + r - w);
        else if (r < 2.0f * w + h)
            position = ZIRK::Math::Vector2(topLeft.X + r - w - h, bottomRight.Y);
        else
            position = ZIRK::Math::Vector2(topLeft.X, topLeft.Y + r - 2.0f * w - h);
        const ZIRK::Math::Vector2 velocity(std::cos(angle) * kBloodSpeed, std::sin(angle) * kBloodSpeed);
        if (Entity* blood = Run::Spawn(EntEffect, kEffectBlood, position, velocity, nullptr, 0, seed))
            blood->Update();
    }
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

void Room::UpdatePressurePlates()
{
    if (m_descriptor == nullptr || m_descriptor->GetPressurePlatesTriggered())
        return;
    int plates = 0;
    int unpressed = 0;
    const int cells = GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        const GridEntity* entity = m_gridEntities[index];
        if (entity == nullptr || entity->GetType() != GridEntityType::PressurePlate ||
            entity->GetVariant() != kPlainPlateVariant)
            continue;
        ++plates;
        unpressed += entity->GetState() == 0 ? 1 : 0;
    }
    m_triggerPressurePlates = plates > 0;
    if (plates == 0 || unpressed > 0)
        return;
    m_descriptor->SetPressurePlatesTriggered(true);
    // Fire places the plates kept burning (variants 1 and 3) turn into their plain kinds.
    for (Entity* entity : m_entityList.GetRoomList())
    {
        auto* npc = dynamic_cast<Entity_NPC*>(entity);
        if (npc == nullptr || npc->Type != kTypeFirePlace || (npc->Variant != 1 && npc->Variant != 3))
            continue;
        npc->Morph(kTypeFirePlace, npc->Variant - 1, 0, -1);
        npc->Update();
    }
}

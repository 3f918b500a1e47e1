#include "room/Room.h"

#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"

using ZIRK::Math::Vector2;

Room::Room()
    : m_gridEntities{}
{
}

Room::~Room()
{
    for (GridEntity*& entity : m_gridEntities)
    {
        delete entity;
        entity = nullptr;
    }
}

void Room::Update()
{
    m_entityList.Update();
    for (GridEntity_Door* door : m_doors)
    {
        if (door != nullptr)
            door->Update();
    }
    CheckDoorPassage();
}

bool Room::CheckLine(const Vector2& pos1, const Vector2& pos2, int mode, int gridPathThreshold,
                     [[maybe_unused]] bool ignoreWalls, [[maybe_unused]] bool blockBreakable) const
{
    return m_grid.CheckLine(pos1, pos2, mode, gridPathThreshold);
}

GridEntity* Room::GetGridEntity(int index) const
{
    if (index < 0 || index >= kMaxGridSize)
        return nullptr;
    return m_gridEntities[index];
}

GridEntity* Room::GetGridEntityFromPos(const Vector2& position) const
{
    return GetGridEntity(GetGridIndex(position));
}

bool Room::SpawnGridEntity(int index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData)
{
    if (index < 0 || index >= kMaxGridSize)
        return false;
    GridEntity* entity = CreateGridEntity(type, index);
    if (entity == nullptr)
        return false;
    delete m_gridEntities[index];
    m_gridEntities[index] = entity;
    entity->PlaceInGrid(&m_grid);
    entity->SetVariant(variant);
    entity->GetSaveState().VarData = varData;
    entity->Init(seed);
    return true;
}

bool Room::DestroyGrid(int index, bool immediate)
{
    GridEntity* entity = GetGridEntity(index);
    return entity != nullptr && entity->Destroy(immediate);
}

bool Room::TryMakeBridge(GridEntity*)
{
    return false;
}

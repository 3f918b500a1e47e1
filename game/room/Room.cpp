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

void Room::DeleteGridEntity(int index)
{
    if (index < 0 || index >= kMaxGridSize || m_gridEntities[index] == nullptr)
        return;
    for (GridEntity_Door*& door : m_doors)
    {
        if (static_cast<GridEntity*>(door) == m_gridEntities[index])
            door = nullptr;
    }
    delete m_gridEntities[index];
    m_gridEntities[index] = nullptr;
    m_grid.SetGridEntity(index, GridEntityType::Null, GridCollisionClass::None);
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



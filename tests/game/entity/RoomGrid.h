#pragma once

#include "grid/GridEntity.h"
#include "room/Room.h"

// Places a grid entity in a cell with the collision class its kind would give itself once
// it is built; the tests lay out small grids with it. The cell's path value is cleared first,
// since a blocked cell takes no new grid entity.
inline GridEntity* PlaceGrid(Room& room, int column, int row, GridEntityType type, GridCollisionClass collision)
{
    const int index = column + row * room.GetGridWidth();
    room.SetGridPath(index, 0);
    if (!room.SpawnGridEntity(index, type, 0, 1, 0))
        return nullptr;
    GridEntity* entity = room.GetGridEntity(index);
    entity->SetCollisionClass(collision);
    return entity;
}

// The centre of a cell.
inline ZIRK::Math::Vector2 CellCenter(int column, int row)
{
    return ZIRK::Math::Vector2(40.0f + 40.0f * static_cast<float>(column), 120.0f + 40.0f * static_cast<float>(row));
}

#include "grid/GridEntity_Wall.h"

#include "roomgrid/RoomGrid.h"

void GridEntity_Wall::LoadGraphics()
{
    SetCollisionClass(GridCollisionClass::Wall);
    if (m_grid != nullptr)
        m_grid->SetGridPath(m_gridIndex, RoomGrid::kGridPathBlocked);
}

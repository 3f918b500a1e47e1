#include "grid/GridEntity_Door.h"

#include "roomgrid/RoomGrid.h"

bool GridEntity_Door::IsRoomType(int32_t) const
{
    return false;
}

void GridEntity_Door::LoadGraphics()
{
    if (m_desc.State == STATE_UNSET || m_desc.State == STATE_OPEN)
        m_desc.State = STATE_CLOSED;
    SetCollisionClass(GridCollisionClass::Wall);
    if (m_grid != nullptr)
        m_grid->SetGridPath(m_gridIndex, RoomGrid::kGridPathBlocked);
}

void GridEntity_Door::Open()
{
    m_desc.State = STATE_OPEN;
    // Only the player walks through an open door.
    SetCollisionClass(GridCollisionClass::GroundBlocker);
}

void GridEntity_Door::Close(bool force)
{
    if (m_desc.State == STATE_CLOSED && !force)
        return;
    m_desc.State = STATE_CLOSED;
    SetCollisionClass(GridCollisionClass::Wall);
}

/*
 * Makes a wall cell block movement and grid paths, and in the item dungeon gives it a random brick
 * picture. The picture depends on the cell above, so it is chosen in PostInit and not while
 * graphics load.
 */
#include "grid/GridEntity_Wall.h"

#include <cstdio>

#include "Math/Random.h"
#include "core/RoomType.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

void GridEntity_Wall::LoadGraphics()
{
    SetCollisionClass(GridCollisionClass::Wall);
    if (m_grid != nullptr)
        m_grid->SetGridPath(m_gridIndex, RoomGrid::kGridPathBlocked);
    if (CurrentStepFacts().RoomType == ROOM_DUNGEON)
        m_sprite.Load("gfx/grid/tiles_itemdungeon.anm2", true);
}

void GridEntity_Wall::PostInit()
{
    const StepFacts facts = CurrentStepFacts();
    const RoomGrid* grid = m_grid != nullptr ? m_grid : facts.Grid;
    if (facts.RoomType != ROOM_DUNGEON || grid == nullptr)
        return;
    // The cell rule truncates toward zero, so the top row's upper neighbour is the cell itself.
    const int32_t width = grid->GetWidth();
    // With a width of 15, cell 20 looks at cell 5, while cell 7 looks at itself.
    const int32_t aboveIndex = m_gridIndex >= width ? m_gridIndex - width : m_gridIndex;
    const GridEntityType above = grid->GetGridEntityType(aboveIndex);
    const bool open = above == GridEntityType::Null || above == GridEntityType::Decoration ||
                      above == GridEntityType::Gravity;
    // The longest name, "LowBrick2", takes 10 characters with its terminator.
    char name[16];
    if (open)
        std::snprintf(name, sizeof(name), "Brick%u", 1 + Random() % 3);
    else
        std::snprintf(name, sizeof(name), "LowBrick%u", 1 + Random() % 2);
    m_sprite.Play(name, true);
}

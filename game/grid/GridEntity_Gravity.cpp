/*
 * Marks a cell that sets the gravity flag on the first player whenever an update finds the
 * player's position inside it. The cell never blocks, and it shows a floor tile only if PostInit
 * finds something solid underneath.
 */
#include "grid/GridEntity_Gravity.h"

#include <cstdio>

#include "Math/Random.h"
#include "grid/GridFirstPlayer.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// The item dungeon's movement reads this flag of the player.
constexpr uint64_t kFlagGravity = 0x8000;

} // namespace

void GridEntity_Gravity::LoadGraphics()
{
    SetCollisionClass(GridCollisionClass::None);
}

void GridEntity_Gravity::PostInit()
{
    const RoomGrid* grid = m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    // Looks up the cell 40 units further down, which needs the neighbouring entities to be in the
    // grid already.
    const GridEntityType below = grid->GetGridEntityType(grid->GetGridIndex(GetPosition() + Vector2(0.0f, 40.0f)));
    if (below != GridEntityType::RockBlock && below != GridEntityType::Wall)
        return;
    m_sprite.Load("gfx/grid/tiles_itemdungeon.anm2", true);
    char name[16];
    // Gives Floor1, Floor2 or Floor3.
    std::snprintf(name, sizeof(name), "Floor%u", 1 + Random() % 3);
    m_sprite.Play(name, true);
}

void GridEntity_Gravity::Update()
{
    const RoomGrid* grid = m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
    Entity_Player* player = GridFirstPlayer();
    if (grid != nullptr && player != nullptr && grid->GetGridIndex(player->Position) == m_gridIndex)
        player->AddEntityFlags(kFlagGravity);
    m_sprite.Update();
}

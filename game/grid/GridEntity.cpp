/*
 * Keeps a static room object and its grid cell in agreement. Kind and state decide a collision
 * class, and the class decides the cell's path value; the setters write the entity's copy and,
 * once PlaceInGrid has given it a grid, the cell's copy too. Init and Restore both end in
 * FinishInit, which lets the virtual LoadGraphics settle looks and class and counts the spawn.
 */
#include "grid/GridEntity.h"

#include "Math/Random.h"
#include "core/WindowLayout.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// The damage with which a plain destroy request hurts the entity.
constexpr int32_t kDestroyDamage = 4;
constexpr int32_t kBrokenRockState = 2;
constexpr int32_t kBridgedPitState = 1;
constexpr int32_t kBrokenLockState = 1;
constexpr int32_t kBlownState = 4;
constexpr int32_t kLastBurningFireState = 3;
constexpr int32_t kFallenStatueState = 2;

int PathValueOf(GridCollisionClass collision)
{
    switch (collision)
    {
    case GridCollisionClass::Pit:
        return RoomGrid::kGridPathPit;
    case GridCollisionClass::None:
        return 0;
    // Walls, solid cells and objects block a path alike; only pits and open cells have values of
    // their own.
    default:
        return RoomGrid::kGridPathBlocked;
    }
}

} // namespace

GridCollisionClass GetKindCollisionClass(GridEntityType type, int32_t state)
{
    switch (type)
    {
    case GridEntityType::Rock:
    case GridEntityType::RockBlock:
    case GridEntityType::RockTinted:
    case GridEntityType::RockBomb:
    case GridEntityType::RockAlt:
    case GridEntityType::RockSuperSpecial:
        return state == kBrokenRockState ? GridCollisionClass::None : GridCollisionClass::Solid;
    case GridEntityType::Pit:
        return state == kBridgedPitState ? GridCollisionClass::None : GridCollisionClass::Pit;
    case GridEntityType::Lock:
        return state == kBrokenLockState ? GridCollisionClass::None : GridCollisionClass::Wall;
    case GridEntityType::TNT:
        // TNT stands in states 0 to 3 and is open from 4 on. The fireplace test, <= 3, draws the
        // same line.
        return state < kBlownState ? GridCollisionClass::Object : GridCollisionClass::None;
    case GridEntityType::FirePlace:
        return state <= kLastBurningFireState ? GridCollisionClass::Object : GridCollisionClass::None;
    case GridEntityType::Poop:
        return state < kBlownState ? GridCollisionClass::Solid : GridCollisionClass::None;
    case GridEntityType::Statue:
        return state == kFallenStatueState ? GridCollisionClass::None : GridCollisionClass::Solid;
    case GridEntityType::Wall:
    case GridEntityType::Door:
        return GridCollisionClass::Wall;
    default:
        return GridCollisionClass::None;
    }
}

GridEntity::GridEntity()
{
    // Init replaces this spawn seed but keeps VariableSeed; Restore replaces both.
    m_desc.SpawnSeed = Random();
    m_desc.VariableSeed = Random();
}

void GridEntity::PlaceInGrid(RoomGrid* grid)
{
    // A null grid detaches the entity, and its later changes stay its own. The cell index must be
    // set before a real grid is passed, as it addresses the cell.
    m_grid = grid;
    if (m_grid == nullptr)
        return;
    m_grid->SetGridEntity(m_gridIndex, m_desc.Type, m_collisionClass);
    m_grid->SetGridEntityVariant(m_gridIndex, m_desc.Variant);
}

void GridEntity::SetCollisionClass(GridCollisionClass collision)
{
    // Leaves the cell's path value alone; UpdateKindCollision writes both.
    m_collisionClass = collision;
    if (m_grid != nullptr)
        m_grid->SetGridEntityCollision(m_gridIndex, collision);
}

void GridEntity::SetVariant(uint32_t variant)
{
    m_desc.Variant = variant;
    if (m_grid != nullptr)
        m_grid->SetGridEntityVariant(m_gridIndex, variant);
}

void GridEntity::Init(uint32_t seed)
{
    m_desc.SpawnSeed = seed;
    FinishInit();
}

void GridEntity::Restore(const Desc& desc)
{
    // This overwrites the variant without SetVariant, so the cell's copy is updated separately.
    m_desc = desc;
    if (m_grid != nullptr)
        m_grid->SetGridEntityVariant(m_gridIndex, m_desc.Variant);
    FinishInit();
}

void GridEntity::FinishInit()
{
    // A LoadGraphics override that sets no class leaves the entity at this None. After one Init
    // and one Restore of the saved description SpawnCount is 2, and Initialized was already true
    // while the graphics loaded again.
    SetCollisionClass(GridCollisionClass::None);
    // Initialized turns true only after the graphics, so a kind draws its lasting looks once.
    LoadGraphics();
    ++m_desc.SpawnCount;
    m_desc.Initialized = true;
    m_initFrame = CurrentStepFacts().FrameCount;
}

void GridEntity::LoadGraphics()
{
    UpdateKindCollision();
}

void GridEntity::UpdateKindCollision()
{
    // A rock restored in state 2 thus comes back with class None and path value 0.
    const GridCollisionClass collision = GetKindCollisionClass(m_desc.Type, m_desc.State);
    SetCollisionClass(collision);
    if (m_grid != nullptr)
        m_grid->SetGridPath(m_gridIndex, PathValueOf(collision));
}

bool GridEntity::Hurt(int32_t)
{
    return false;
}

bool GridEntity::Destroy(bool)
{
    // Goes through the virtual Hurt, so a kind that overrides Hurt alone also reacts to Destroy.
    return Hurt(kDestroyDamage);
}

void GridEntity::Render(const Vector2&) {}

void GridEntity::BeginRenderBatch()
{
    m_sprite.BeginImageBatch();
}

void GridEntity::EndRenderBatch()
{
    m_sprite.EndImageBatch();
}

const RoomGrid* GridEntity::Grid() const
{
    // An entity not yet placed answers from the current room's grid; with neither grid, IsHarmless
    // and IsCrushable return true.
    return m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
}

Vector2 GridEntity::GetPosition() const
{
    const RoomGrid* grid = Grid();
    // Without a room (a script on the title screen) there is no width to divide by.
    if (grid == nullptr || grid->GetWidth() < 1)
        return Vector2();
    return grid->GetGridPosition(m_gridIndex);
}

bool GridEntity::IsHarmless() const
{
    const RoomGrid* grid = Grid();
    return grid == nullptr || grid->IsHarmless(m_gridIndex);
}

bool GridEntity::IsCrushable() const
{
    const RoomGrid* grid = Grid();
    return grid == nullptr || grid->IsCrushable(m_gridIndex);
}

int32_t GridEntity::GetCellPath() const
{
    // Uses m_grid without the fallback of Grid(), so an unplaced entity does not read the current
    // room's path values; SetCellPath keeps the same rule for writing.
    return m_grid != nullptr ? m_grid->GetGridPath(m_gridIndex) : 0;
}

void GridEntity::SetCellPath(int32_t value)
{
    if (m_grid != nullptr)
        m_grid->SetGridPath(m_gridIndex, value);
}

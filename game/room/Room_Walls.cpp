/*
 * Fills the room's grid with walls, doors and other grid entities. PutGridEntity is the common
 * step that swaps a cell's content, and the caller must then run Init on the result. MakeWalls
 * traces the outline of the room's shape and leaves each cell to make_wall, which skips filled
 * cells and handles the crawl-space exceptions. SpawnDoor and RemoveDoor exchange a wall for a
 * door and back, and keep m_doorCells in step with the grid.
 */
#include "Math/Random.h"
#include "System/Log.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomShape.h"

namespace {

// Path values from which a cell takes no new grid entity.
constexpr int kOccupiedPath = 900;
constexpr int kCrawlSpacePassageColumn = 14;
// The crawl-space layout whose right wall opens into a falling passage.
constexpr int32_t kCrawlSpacePassageLayout = 1;

// These types are judged by the cell's collision instead of its path value.
bool NeedsEmptyCell(GridEntityType type)
{
    return type == GridEntityType::TrapDoor || type == GridEntityType::Stairs || type == GridEntityType::PressurePlate;
}

} // namespace

// The index is not checked here, so callers must pass one inside the grid. The room owns the new
// entity, and the returned pointer is valid only until the cell is replaced or deleted.
GridEntity* Room::PutGridEntity(int index, GridEntityType type)
{
    // The new entity is made before the old one is deleted, so a type that cannot be created
    // leaves the cell as it was.
    std::unique_ptr<GridEntity> made(CreateGridEntity(type, index));
    if (made == nullptr)
        return nullptr;
    DeleteGridEntity(index);
    m_gridEntities[index] = std::move(made);
    GridEntity* entity = m_gridEntities[index].get();
    entity->PlaceInGrid(&m_grid);
    return entity;
}

bool Room::SpawnGridEntity(int index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData)
{
    if (index < 0 || index >= kMaxGridSize)
    {
        Log(LOG_ASSERT, "SpawnGridEntity: Grid index invalid\n");
        return false;
    }
    // For types outside NeedsEmptyCell a path value of exactly 900 still passes and 901 is
    // refused. A refusal leaves the cell's present entity alone.
    if (NeedsEmptyCell(type) ? GetGridCollision(index) != GridCollisionClass::None
                             : GetGridPath(index) > kOccupiedPath)
        return false;
    GridEntity* entity = PutGridEntity(index, type);
    if (entity == nullptr)
        return false;
    // Variant and extra data are set before Init, so that they are in place when it runs.
    entity->SetVariant(variant);
    entity->SetVarData(varData);
    entity->Init(seed);
    return true;
}

// Returns true only when a plain wall was placed; a filled cell, a decoration or a passage gives
// false. Each wall takes one random draw and a skipped cell takes none, so the order of calls
// decides which wall gets which seed.
bool Room::make_wall(int column, int row)
{
    const int index = column + row * GetGridWidth();
    // The column needs its own test, since column -1 of row 3 would otherwise give a valid index
    // at the end of row 2. In a grid 15 wide, column 14 of row 3 is cell 59.
    if (column < 0 || row < 0 || column >= GetGridWidth() || index >= GetGridSize())
    {
        Log(LOG_ASSERT, "make_wall index out of bounds\n");
        return false;
    }
    // Outline walks pass over corners twice, and this makes the second visit harmless. It also
    // keeps whatever was placed before the walls.
    if (m_gridEntities[index] != nullptr)
        return false;
    if (Type == ROOM_DUNGEON && column == 2 && row == 0)
    {
        SpawnGridEntity(index, GridEntityType::Decoration, 10, Random(), 0);
        return false;
    }
    // The second crawl-space layout opens its right wall into a falling passage.
    if (Type == ROOM_DUNGEON && column == kCrawlSpacePassageColumn && (row == 3 || row == 4) &&
        m_descriptor != nullptr && m_descriptor->Data != nullptr && m_descriptor->Data->Variant == kCrawlSpacePassageLayout)
    {
        GridEntity* gravity = PutGridEntity(index, GridEntityType::Gravity);
        gravity->Init(Random());
        gravity->PostInit();
        return false;
    }
    GridEntity* wall = PutGridEntity(index, GridEntityType::Wall);
    wall->Init(Random());
    return true;
}

void Room::MakeWalls()
{
    const int width = GetGridWidth();
    const int height = GetGridHeight();
    const int shape = m_grid.GetShape();
    switch (shape)
    {
    case ROOM_SHAPE_SMALL_NARROW_H:
    case ROOM_SHAPE_SMALL_NARROW_V:
    case ROOM_SHAPE_TALL_NARROW:
    case ROOM_SHAPE_WIDE_NARROW:
    {
        // Narrow rooms fill just part of their grid, so their walls form a rectangle one cell
        // outside the inner tiles rather than along the grid's edge.
        const RoomGrid::LRoomTileDesc tiles = GetLRoomTileDesc();
        const int left = tiles.UpperTopLeft.Column - 1;
        const int top = tiles.UpperTopLeft.Row - 1;
        const int right = tiles.UpperBottomRight.Column + 1;
        const int bottom = tiles.UpperBottomRight.Row + 1;
        for (int column = left; column <= right; ++column)
        {
            make_wall(column, top);
            make_wall(column, bottom);
        }
        for (int row = top; row <= bottom; ++row)
        {
            make_wall(left, row);
            make_wall(right, row);
        }
        return;
    }
    default:
        break;
    }
    // Each L shape moves one stretch of its top or bottom wall and of one side wall in to
    // the missing quarter's edge.
    for (int column = 0; column < width; ++column)
    {
        int top = 0;
        int bottom = height - 1;
        if (shape == ROOM_SHAPE_L_NO_TOP_LEFT)
            top = column <= 13 ? 7 : 0;
        else if (shape == ROOM_SHAPE_L_NO_TOP_RIGHT)
            top = column <= 14 ? 0 : 7;
        else if (shape == ROOM_SHAPE_L_NO_BOTTOM_LEFT)
            bottom = column <= 12 ? 8 : height - 1;
        else if (shape == ROOM_SHAPE_L_NO_BOTTOM_RIGHT)
            bottom = column <= 14 ? height - 1 : 8;
        make_wall(column, top);
        make_wall(column, bottom);
    }
    // The last row is left out because the column loop has already laid it, including the ends of
    // the side walls.
    for (int row = 0; row < height - 1; ++row)
    {
        int left = 0;
        int right = width - 1;
        if (shape == ROOM_SHAPE_L_NO_TOP_LEFT)
            left = row <= 7 ? 13 : 0;
        else if (shape == ROOM_SHAPE_L_NO_TOP_RIGHT)
            right = row <= 7 ? 14 : width - 1;
        else if (shape == ROOM_SHAPE_L_NO_BOTTOM_LEFT)
            left = row <= 7 ? 0 : 13;
        else if (shape == ROOM_SHAPE_L_NO_BOTTOM_RIGHT)
            right = row <= 7 ? width - 1 : 14;
        make_wall(left, row);
        make_wall(right, row);
    }
}

bool Room::SpawnDoor(int slot)
{
    // A slot that already has a door is refused, so callers can try again without replacing it.
    if (slot < 0 || slot >= kDoorSlots || m_doorCells[slot] != kNoDoor)
        return false;
    const int index = m_doorGridIndices[slot];
    if (index < 0 || index >= kMaxGridSize)
    {
        Log(LOG_ASSERT, "invalid GridIndex while spawning door (slot %d)", slot);
        return false;
    }
    // A slot the shape has no wall for would put the door on a floor cell.
    if ((GetRoomShapeDoorSlots(m_grid.GetShape()) & (1u << slot)) == 0)
    {
        Log(LOG_ERROR, "Room: a room of shape %d has no door slot %d\n", m_grid.GetShape(), slot);
        return false;
    }
    // A door already in the cell is reused and initialised again; otherwise the wall there is
    // replaced.
    auto* door = dynamic_cast<GridEntity_Door*>(m_gridEntities[index].get());
    if (door == nullptr)
        door = static_cast<GridEntity_Door*>(PutGridEntity(index, GridEntityType::Door));
    door->Init(Random());
    // Slots repeat the four directions, so slot 5 faces the same way as slot 1.
    door->SetDirection(slot % 4);
    m_doorCells[slot] = index;
    return true;
}

void Room::RemoveDoor(int slot)
{
    if (slot < 0 || slot >= kDoorSlots || m_doorCells[slot] == kNoDoor)
        return;
    const int index = m_doorGridIndices[slot];
    if (index < 0 || index >= kMaxGridSize)
    {
        Log(LOG_ASSERT, "invalid GridIndex while removing door (slot %d)", slot);
        return;
    }
    DeleteGridEntity(index);
    // The slot is freed so that SpawnDoor can use it again, and a wall goes back in to keep the
    // outline closed.
    m_doorCells[slot] = kNoDoor;
    PutGridEntity(index, GridEntityType::Wall)->Init(Random());
}

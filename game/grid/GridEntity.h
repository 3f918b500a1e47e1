#pragma once

#include <cstdint>

#include "roomgrid/GridCollisionClass.h"
#include "roomgrid/GridEntityType.h"

class RoomGrid;

// The static object of one room cell. Not built yet: what the entity model reads of it; the
// kinds, their looks and their behaviour come with the grid entities themselves.
class GridEntity
{
public:
    // The part of a grid entity that a room keeps while it is left.
    struct Desc
    {
        GridEntityType Type = GridEntityType::Null;
        uint32_t Variant = 0;
        int32_t State = 0;
        int32_t SpawnCount = 0;
        uint32_t SpawnSeed = 0;
        int32_t VarData = 0;
        bool Initialized = false;
        uint32_t VariableSeed = 0;
    };

    GridEntity() = default;
    virtual ~GridEntity() = default;
    GridEntity(const GridEntity&) = delete;
    GridEntity& operator=(const GridEntity&) = delete;

    // Records the entity in its cell of the grid, which then follows its collision class.
    void PlaceInGrid(RoomGrid* grid);
    // Sets the spawn seed, clears the collision class and counts the initialisation.
    void Init(uint32_t seed);
    // True when the hit changed the entity.
    virtual bool Hurt(int32_t damage);
    // True when the entity was broken.
    virtual bool Destroy(bool immediate);

    GridEntityType GetType() const { return m_desc.Type; }
    uint32_t GetVariant() const { return m_desc.Variant; }
    void SetVariant(uint32_t variant) { m_desc.Variant = variant; }
    int32_t GetGridIndex() const { return m_gridIndex; }
    int32_t GetVarData() const { return m_desc.VarData; }
    void SetVarData(int32_t value) { m_desc.VarData = value; }
    Desc& GetSaveState() { return m_desc; }
    GridCollisionClass GetCollisionClass() const { return m_collisionClass; }
    void SetCollisionClass(GridCollisionClass collision);

protected:
    friend GridEntity* CreateGridEntity(GridEntityType type, int32_t gridIndex);

    Desc m_desc;
    int32_t m_gridIndex = -1;
    GridCollisionClass m_collisionClass = GridCollisionClass::None;
    // The grid of the room the entity stands in; null while it stands in none. Not owned.
    RoomGrid* m_grid = nullptr;
};

// A new grid entity of the class that serves the kind, placed at the index and not yet
// initialised; null for a kind outside 1..22.
GridEntity* CreateGridEntity(GridEntityType type, int32_t gridIndex);

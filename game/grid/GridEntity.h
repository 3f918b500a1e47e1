#pragma once

#include <cstdint>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "grid/GridEntityLife.h"
#include "roomgrid/GridCollisionClass.h"
#include "roomgrid/GridEntityType.h"

class Entity;
class RoomGrid;

// The static object of one room cell. The kinds derive from it; a kind whose class is not
// built yet is served by this base with the collision class its kind stands with.
class GridEntity
{
public:
    // The part of a grid entity that a room keeps while it is left.
    struct Desc
    {
        GridEntityType Type = GridEntityType::Null;
        uint32_t Variant = 0;
        int32_t State = 0;
        // Initialisations so far: 1 after the first, one more after every restore.
        int32_t SpawnCount = 0;
        uint32_t SpawnSeed = 0;
        int32_t VarData = 0;
        bool Initialized = false;
        // Seed of the lasting random look; drawn once and kept.
        uint32_t VariableSeed = 0;

        bool operator==(const Desc&) const = default;
    };

    // Contact damage: who is hurt and how hard.
    struct ContactDamage
    {
        float Damage = 0.0f;
        int32_t PlayerDamage = 0;
        uint32_t DamageFlags = 0;
        bool HitFlying = false;
    };

    static constexpr uint32_t kDamageFire = 0x2;
    static constexpr uint32_t kDamageSpikes = 0x80;
    static constexpr uint32_t kDamagePoison = 0x200;

    GridEntity();
    virtual ~GridEntity() = default;
    GridEntity(const GridEntity&) = delete;
    GridEntity& operator=(const GridEntity&) = delete;

    // Called once every cell of a layout exists, so that a kind can look at its neighbours.
    virtual void PostInit() {}
    virtual void Update() {}
    // Nothing of its own: each kind draws itself, most through RenderSprite.
    virtual void Render(const ZIRK::Math::Vector2& offset);
    // True when the hit changed the entity.
    virtual bool Hurt(int32_t damage);
    // Hurt with 4, whatever immediate asks.
    virtual bool Destroy(bool immediate);
    virtual void BeginRenderBatch();
    virtual void EndRenderBatch();

    // Records the entity in its cell of the grid, which then follows its kind, variant and
    // collision class.
    void PlaceInGrid(RoomGrid* grid);
    // Sets the spawn seed, then runs the initialisation: class None, the kind's graphics
    // and class, one more spawn count.
    void Init(uint32_t seed);
    // Takes a saved description whole (seeds included) and initialises from it.
    void Restore(const Desc& desc);

    GridEntityType GetType() const { return m_desc.Type; }
    uint32_t GetVariant() const { return m_desc.Variant; }
    void SetVariant(uint32_t variant);
    int32_t GetState() const { return m_desc.State; }
    void SetState(int32_t state) { m_desc.State = state; }
    int32_t GetGridIndex() const { return m_gridIndex; }
    int32_t GetVarData() const { return m_desc.VarData; }
    void SetVarData(int32_t value) { m_desc.VarData = value; }
    int32_t GetInitFrame() const { return m_initFrame; }
    Desc& GetSaveState() { return m_desc; }
    const Desc& GetSaveState() const { return m_desc; }
    GridCollisionClass GetCollisionClass() const { return m_collisionClass; }
    void SetCollisionClass(GridCollisionClass collision);
    RNG& GetRNG() { return m_rng; }
    const RNG& GetRNG() const { return m_rng; }
    ANM2& GetSprite() { return m_sprite; }
    const ANM2& GetSprite() const { return m_sprite; }

    // The cell centre in the current room; (0, 0) without a room.
    ZIRK::Math::Vector2 GetPosition() const;
    // The cell centre on the screen, snapped to whole render pixels.
    ZIRK::Math::Vector2 GetRenderPosition() const;
    // Draws the sprite at the render position plus offset; an unloaded sprite draws nothing.
    void RenderSprite(const ZIRK::Math::Vector2& offset);
    // Sets the class the kind stands with in its present state, and the cell's path value
    // with it; kinds whose class follows more than their state set it themselves.
    void UpdateKindCollision();
    // Loads the kind's looks again after the room around it changed (rising water).
    void ReloadGraphics() { LoadGraphics(); }
    // Asked of the cell by path searches and line checks.
    bool IsHarmless() const;
    bool IsCrushable() const;

    // Hurts every entity of the room within radius (playerRadius for players) plus its own
    // size that has an entity collision class.
    void HurtEntitiesInRange(float radius, float playerRadius, const ContactDamage& damage);
    // One entity's contact damage; false when the rules spare it or it refuses the hit.
    bool HurtEntity(Entity& entity, const ContactDamage& damage);

protected:
    friend GridEntity* CreateGridEntity(GridEntityType type, int32_t gridIndex);

    // The kinds load their looks here and set their class and the cell's path value.
    virtual void LoadGraphics();
    // The cell's grid path value in the grid the entity stands in; 0 while it stands in none.
    int32_t GetCellPath() const;
    void SetCellPath(int32_t value);
    // Preloads the sounds of the entity kinds (type, variant pairs) the kind spawns.
    static void PreloadSoundsOf(const int32_t (*kinds)[2], int32_t count);

    Desc m_desc;
    int32_t m_gridIndex = -1;
    int32_t m_initFrame = 0;
    RNG m_rng;
    GridCollisionClass m_collisionClass = GridCollisionClass::None;
    ANM2 m_sprite;
    // The grid of the room the entity stands in; null while it stands in none. Not owned.
    RoomGrid* m_grid = nullptr;

private:
    const RoomGrid* Grid() const;
    void FinishInit();

    GridEntityLife m_life;
};

// A new grid entity of the class that serves the kind, placed at the index and not yet
// initialised; null for a kind outside 1..22.
GridEntity* CreateGridEntity(GridEntityType type, int32_t gridIndex);
// The collision class a kind stands with in a state, before its own rules change it.
GridCollisionClass GetKindCollisionClass(GridEntityType type, int32_t state);

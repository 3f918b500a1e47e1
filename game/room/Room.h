#pragma once

#include <cstdint>
#include <memory>

#include "Graphics/ImageManager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Math/Vector2.h"
#include "entity/EntityList.h"
#include "room/Camera.h"
#include "room/ShockwaveParams.h"
#include "roomgrid/RoomGrid.h"

class GridEntity;
class GridEntity_Door;
class RoomDescriptor;
class SFXManager;

// The room being played: its grid (a RoomGrid, whose geometry the grid queries below pass
// on), the grid entities standing in it and its entities.
class Room
{
public:
    static constexpr int kMaxGridSize = RoomGrid::kMaxGridSize;
    static constexpr int kGridPathPit = RoomGrid::kGridPathPit;
    static constexpr int kGridPathBlocked = RoomGrid::kGridPathBlocked;

    Room();
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // One room update: the entities, then the room's own rules.
    void Update();

    EntityList* GetEntities() { return &m_entityList; }
    // The index the next spawned entity gets; counts up from 0 in every room.
    int32_t TakeEntityIndex() { return m_entityCounter++; }

    int GetType() const { return Type; }
    int GetBossID() const { return BossID; }
    // How far the room's picture is scrolled on the screen (a room transition moves it).
    const ZIRK::Math::Vector2& GetRenderScrollOffset() const { return RenderScrollOffset; }
    // The cells as a value, kept in step with the grid entities.
    const RoomGrid& GetGrid() const { return m_grid; }
    // Column + row x width of the position's cell; -1 off the grid.
    int GetGridIndex(const ZIRK::Math::Vector2& position) const { return m_grid.GetGridIndex(position); }
    GridCollisionClass GetGridCollision(int index) const { return m_grid.GetGridCollision(index); }
    GridCollisionClass GetGridCollisionAtPos(const ZIRK::Math::Vector2& position) const
    {
        return m_grid.GetGridCollisionAtPos(position);
    }
    // 0 for an index outside 0..447.
    int GetGridPath(int index) const { return m_grid.GetGridPath(index); }
    // False for an index outside 0..447.
    bool SetGridPath(int index, int value) { return m_grid.SetGridPath(index, value); }

    // The cell's grid entity; null for an empty cell or an index outside 0..447.
    GridEntity* GetGridEntity(int index) const;
    GridEntity* GetGridEntityFromPos(const ZIRK::Math::Vector2& position) const;
    // The centre of the cell with that index.
    ZIRK::Math::Vector2 GetGridPosition(int index) const { return m_grid.GetGridPosition(index); }
    // Places a new grid entity of the kind in the cell, replacing the one there. False for
    // an index outside 0..447 or an unknown kind.
    bool SpawnGridEntity(int index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData);
    // The destroy operation of the cell's grid entity; false for an empty cell.
    bool DestroyGrid(int index, bool immediate);
    // Turns a pit into a bridge; true on success.
    bool TryMakeBridge(GridEntity* pit);

    // The corners of the walkable area: the grid without its ring of wall cells.
    ZIRK::Math::Vector2 GetTopLeftPos() const { return m_grid.GetTopLeftPos(); }
    ZIRK::Math::Vector2 GetBottomRightPos() const { return m_grid.GetBottomRightPos(); }
    // The position moved into the walkable area shrunk by the margins.
    ZIRK::Math::Vector2 ClampPosition(const ZIRK::Math::Vector2& position, float left, float top, float right,
                                      float bottom) const
    {
        return m_grid.ClampPosition(position, left, top, right, bottom);
    }
    // ClampPosition with one margin on all four sides.
    ZIRK::Math::Vector2 GetClampedPosition(const ZIRK::Math::Vector2& position, float margin) const
    {
        return ClampPosition(position, margin, margin, margin, margin);
    }
    // The position itself when its cell is free; otherwise the centre of the first free cell
    // (in index order) that improves on the nearest so far and lies closer than distance, or
    // the nearest one found.
    ZIRK::Math::Vector2 FindFreeTilePosition(const ZIRK::Math::Vector2& position, float distance) const
    {
        return m_grid.FindFreeTilePosition(position, distance);
    }

    // True when the line is clear. Samples every 10 units from pos1 towards pos2; mode 1 tests
    // each sample point: any collision class but 0 blocks, and more than 8 samples whose cell
    // (other than the start cell) has a grid path value above gridPathThreshold block too.
    // The other modes test no point.
    bool CheckLine(const ZIRK::Math::Vector2& pos1, const ZIRK::Math::Vector2& pos2, int mode,
                   int gridPathThreshold, bool ignoreWalls, bool blockBreakable) const;

    // Cells per row and per column, the wall ring included.
    int GetGridWidth() const { return m_grid.GetWidth(); }
    int GetGridHeight() const { return m_grid.GetHeight(); }
    // The layout's size plus the wall ring; false, leaving the size, when it does not fit.
    bool SetGridSize(int width, int height) { return m_grid.SetSize(width, height); }

    // The room type, which also picks the room's item pool.
    int Type = 0;
    // The boss of the room's layout, 0 for none.
    int BossID = 0;
    ZIRK::Math::Vector2 RenderScrollOffset;

    // The floor's record of this room; null while the room has none. Not owned.
    RoomDescriptor* GetDescriptor() const { return m_descriptor; }
    void SetDescriptor(RoomDescriptor* descriptor) { m_descriptor = descriptor; }
    // The layout's shape; 1 without a layout.
    int GetRoomShape() const;
    int GetGridSize() const { return m_grid.GetSize(); }
    // Whether the layout's flag word has any bit of mask; false without a layout.
    bool HasLayoutFlags(uint32_t mask) const;
    // Through the descriptor: 0 or false without one.
    uint32_t GetSpawnSeed() const;
    bool IsClear() const;
    void SetClear(bool clear);
    bool HasWaterPits() const;

    int32_t GetAliveEnemiesCount() const { return m_entityList.GetAliveEnemiesCount(); }
    int32_t GetAliveBossesCount() const { return m_entityList.GetAliveBossesCount(); }
    // The door in slot 0..7; null for an empty slot or any other slot.
    GridEntity_Door* GetDoor(int slot) const;
    bool IsInitialized() const { return m_initialized; }
    bool IsFirstEnemyDead() const { return m_firstEnemyDead; }
    void SetFirstEnemyDead(bool dead) { m_firstEnemyDead = dead; }
    bool HasTriggerPressurePlates() const { return m_triggerPressurePlates; }
    void EmitBloodFromWalls(int32_t duration, int32_t count);
    // Slows the room for at least duration frames; a shorter request leaves the longer one.
    void SetSlowDown(int32_t duration);
    bool HasSlowDown() const { return m_slowDownDuration > 0; }
    // The screen position of the room's render surfaces' top-left corner.
    const ZIRK::Math::Vector2& GetRenderSurfaceTopLeft() const { return m_renderSurfaceTopLeft; }
    // Replaces shockwave record 0 or 1.
    void SetShockwaveParam(int32_t id, const ShockwaveParams& params);

    // The backdrop's painted floor and walls, drawn with the surface's own pixels as units
    // (one game pixel each). Decal entities are drawn into them for good. Null until the
    // room is given them.
    ZIRK::Graphics::ProceduralImageBase* GetFloorSurface() const { return m_floorSurface.Get(); }
    ZIRK::Graphics::ProceduralImageBase* GetWallSurface() const { return m_wallSurface.Get(); }
    void SetBackdropSurfaces(const ZIRK::Graphics::ProceduralImageHandle& floor,
                             const ZIRK::Graphics::ProceduralImageHandle& wall);

    // Doors, room changes, music and the camera.
    // Places a new door in slot 0..7 at the cell, facing out of the wall the slot names;
    // false for a slot or cell out of range or a slot that holds a door already.
    bool SpawnDoor(int slot, int gridIndex);
    // Starts the room change when the first player stands in an open door, and unlocks a
    // locked door the player walks into in a cleared room.
    void CheckDoorPassage();
    // The camera of the room's current visit; null before the first.
    Camera* GetCamera() const { return m_camera.get(); }
    // Replaces the camera by a new one for the room as it now stands.
    void ResetCamera();
    // Chooses the room's music and hands it to the music manager.
    void PlayMusic();
    // One frame of the fire and insect loops and of the hint cue.
    void UpdateAmbientSounds();
    int SecondBossID = 0;
    bool FirstVisit = false;
    // 1 slows the music, 2 hurries it.
    int32_t BrokenWatchState = 0;
    // The smoothed volumes of the fire and the insect loops.
    float AmbientVolumeA = 0.0f;
    float AmbientVolumeB = 0.0f;
    // -1 while no hint cue runs.
    int32_t HintSoundTimer = -1;

private:
    void CheckCrawlSpaceExits(Entity& player);
    void UpdateHintCue(SFXManager& sounds);
    std::unique_ptr<Camera> m_camera;

    RoomGrid m_grid;
    GridEntity* m_gridEntities[kMaxGridSize];
    EntityList m_entityList;
    int32_t m_entityCounter = 0;

    static constexpr int kDoorSlots = 8;
    static constexpr int kShockwaveCount = 2;

    // From the game screen's current size.
    static ZIRK::Math::Vector2 ComputeRenderSurfaceTopLeft();

    bool m_initialized = false;
    RoomDescriptor* m_descriptor = nullptr;
    GridEntity_Door* m_doors[kDoorSlots] = {};
    ZIRK::Math::Vector2 m_renderSurfaceTopLeft = ComputeRenderSurfaceTopLeft();
    ShockwaveParams m_shockwaves[kShockwaveCount];
    ZIRK::Graphics::ProceduralImageHandle m_floorSurface;
    ZIRK::Graphics::ProceduralImageHandle m_wallSurface;
    int32_t m_bloodFromWallsDuration = 0;
    int32_t m_bloodFromWallsCount = 0;
    bool m_triggerPressurePlates = false;
    int32_t m_slowDownDuration = 0;
    bool m_firstEnemyDead = false;
};

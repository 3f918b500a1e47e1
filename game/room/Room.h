#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Graphics/BlendMode.h"
#include "Graphics/ImageManager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "entity/EntityHandle.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "room/Backdrop.h"
#include "room/BackdropRoom.h"
#include "room/Camera.h"
#include "room/FXLayers.h"
#include "room/RoomClearAward.h"
#include "room/RoomConfig.h"
#include "room/RoomDeathRecord.h"
#include "room/RoomLayoutEntry.h"
#include "room/RoomLighting.h"
#include "room/RoomPartHost.h"
#include "room/RoomPopulation.h"
#include "room/RoomShop.h"
#include "room/RoomSoundscape.h"
#include "room/RoomSurfaces.h"
#include "room/RoomView.h"
#include "room/ShockwaveParams.h"
#include "room/SurfacePixels.h"
#include "roomgrid/RoomGrid.h"

class Entity;
class Entity_NPC;
class EntityFactory;
class Entity_Player;
class GridEntity;
class GridEntity_Door;
class RNG;
class Level;
class RoomDescriptor;
class SFXManager;
struct SavedEntity;

// The room being played: its grid (a RoomGrid, whose geometry the grid queries below pass
// on), the grid entities standing in it and its entities.
class Room : public RoomServices, public RoomPartHost
{
    // The population places the layout's and the saved grid entities itself and measures
    // from the layout's door cells.
    friend class RoomPopulation;

public:
    static constexpr int kMaxGridSize = RoomGrid::kMaxGridSize;
    static constexpr int kGridPathPit = RoomGrid::kGridPathPit;
    static constexpr int kGridPathBlocked = RoomGrid::kGridPathBlocked;

    Room();
    ~Room();
    // The pools the room's spawns come from, its owner's; without them nothing spawns.
    void SetEntityFactory(EntityFactory* factory) { m_entityFactory = factory; }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    // How many rooms were destroyed so far: a kept view of a room checks it before use.
    static uint64_t GetDestroyedCount();

    // What its entities ask of and tell the room (Room_Services.cpp).
    const RoomGrid* CurrentGrid() const override;
    EntityList* RoomEntities() override;
    int32_t RoomType() const override;
    int32_t RoomBossID() const override;
    ZIRK::Math::Vector2 RoomScrollOffset() const override;
    int32_t RoomFrameCount() const override;
    bool IsRoomInitialized() const override;
    bool IsRoomClear() const override;
    bool IsRoomFirstVisit() const override;
    uint32_t RoomSpawnSeed() const override;
    bool RoomHasLayoutFlags(uint32_t mask) const override;
    int32_t RoomLayoutStage() const override;
    int32_t RoomWatchState() const override;
    void SetRoomWatchState(int32_t state) override { SetBrokenWatchState(state); }
    bool RoomHasWater() const override;
    bool RoomFloorPixel(const ZIRK::Math::Vector2& world, ZIRK::Graphics::Color& out) const override;
    bool DestroyGridAt(int32_t index, bool immediate) override;
    bool MakeBridgeAt(int32_t index) override;
    bool SetGridPathAt(int32_t index, int32_t value) override;
    bool RoomHasDoor(int32_t slot) const override;
    bool IsDoorToRoomType(int32_t index, int32_t roomType) const override;
    void RecordRoomDeath(const Entity& npc) override;
    void SetRoomFirstEnemyDead() override;
    bool IsRoomFirstEnemyDead() const override;
    int32_t RoomAliveBossCount() const override;
    void AddRoomBoss() override;
    void TriggerRoomBossDeath(Entity* boss) override;
    bool RoomPressurePlatesTriggered() const override;
    bool IsRoomSacrificeDone() const override;
    bool IsRoomChallengeDone() const override;
    bool RoomHasSurpriseMiniboss() const override;
    bool RoomHasDescriptorFlags(uint32_t mask) const override;
    uint32_t RoomDecorationSeed() const override;
    int32_t CurrentBackdropType() const override;
    ANM2* RoomBackdropSprite() override;
    int32_t RoomDecorationCount() const override;
    void AddRoomDecoration() override;
    void KeepRoomDoorsClosed() override;
    void SetRoomClear(bool clear) override;
    void SetRoomNoReward() override;
    void CloseRoomDoors() override;
    ZIRK::Math::Vector2 RoomDoorPosition(int32_t slot) const override;
    ZIRK::Math::Vector2 FreePickupSpawnPosition(const ZIRK::Math::Vector2& position, float initialStep,
                                                bool avoidActiveEntities) const override;
    bool SpawnGridEntityAt(int32_t index, GridEntityType type, uint32_t variant, uint32_t seed,
                           int32_t varData) override;
    GridEntity* GridEntityInCell(int32_t index) const override;
    bool HurtGridInCell(int32_t index, int32_t strength) override;
    GridEntityType GridTypeInCell(int32_t index) const override;
    GridCollisionClass GridCollisionInCell(int32_t index) const override;
    bool RoomHasWaterPits() const override;
    // The monsters' questions (Room_Services.cpp).
    bool RoomHasTriggerPlates() const override { return m_triggerPressurePlates; }
    int32_t RoomDoorsHeldFrames() const override { return m_keepDoorsClosedTimer; }
    void ConsumeLayoutSpawn(int32_t index) override;
    void AddRoomPersistentEffect(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position,
                                 uint32_t seed) override;
    void StartRoomShockwave(const ZIRK::Math::Vector2& position, float strength, int32_t lifeSpan,
                            float timeStep) override;
    void StartRoomBombRain(int32_t countdown) override;
    int32_t RoomWaveWaveDelay() const override;
    void SetRoomWaveWaveDelay(int32_t delay) override;
    int32_t SeededCollectible(uint32_t seed) override { return GetSeededCollectible(seed); }
    // The shop's commands, answered by its table (RoomShop.h).
    void QueueRoomShopRestock(int32_t gridIndex, int32_t slot) override;
    int32_t RoomShopItemPrice(int32_t variant, int32_t subtype) const override;
    int32_t RoomShopSaleSlot() const override;
    int32_t PickRoomShopItem(int32_t& variant, int32_t& subtype, int32_t& price, uint32_t seed) override;
    void PickRoomShopItemAt(int32_t slot, int32_t& variant, int32_t& subtype, uint32_t seed) override;
    void RestockRoomShop() override;
    // Spawns (Room_Spawn.cpp), blasts and clouds (Room_Blasts.cpp).
    Entity* Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position,
                  const ZIRK::Math::Vector2& velocity, Entity* spawner, int32_t subtype, uint32_t seed) override;
    void SpawnText(const ZIRK::Math::Vector2& position, const ColorMod& color, const char* text) override;
    void SpawnParticles(const ZIRK::Math::Vector2& position, int32_t variant, int32_t count, float speed) override;
    void BombDamageFrom(const ZIRK::Math::Vector2& position, float damage, float radius, Entity* source,
                        uint32_t damageFlags) override;
    void BombDamage(const ZIRK::Math::Vector2& position, float damage, float radius, bool lineCheck,
                    uint64_t tearFlags, uint32_t damageFlags) override;
    void BombExplosionEffects(const ZIRK::Math::Vector2& position, float damage, uint64_t tearFlags,
                              const ColorMod& color, Entity* source, float radiusMultiplier, bool lineCheck,
                              bool damageSource) override;
    void FartFrom(const ZIRK::Math::Vector2& position, float radius, Entity* source) override;
    void Fart(const ZIRK::Math::Vector2& position, float radius, float scale) override;
    void StartRoomPooClouds(const ColorMod& color) override;
    int32_t RoomLayoutVariant() const override;
    // Commands to the room's pickups, enemies, cells and doors: the clouds and tears
    // (Room_Clouds.cpp), the blasts' tear flags (Room_BlastEffects.cpp), rerolls (Room_Rerolls.cpp),
    // respawns and remembered deaths (Room_Respawns.cpp), free pickups (Room_FreePickups.cpp), doors
    // (Room_DoorCommands.cpp) and cells (Room_CellCommands.cpp).
    void ButterBeanFart(const ZIRK::Math::Vector2& position, float radius, Entity* source, bool showEffect) override;
    void CharmFart(const ZIRK::Math::Vector2& position, float radius, Entity* source) override;
    void UpdateStrangeAttractor(const ZIRK::Math::Vector2& position) override;
    void TurnShotsIntoTears(Entity* player, float radius) override;
    void BombTearflagEffects(const ZIRK::Math::Vector2& position, float radius, uint64_t tearFlags,
                             Entity* source) override;
    void WholeRoomExplosion() override;
    bool RerollEnemy(Entity* entity) override;
    void RespawnRoomEnemies() override;
    int32_t RecentDeaths(ZIRK::Math::Vector2* positions, int32_t* keys, int32_t capacity) override;
    void ForgetRecentDeath(int32_t key) override;
    void RerollRoomPedestals() override;
    void RerollRoomPickups(Entity* player) override;
    void RerollRoomRocks(RNG& rng) override;
    void DuplicateRoomPickups(Entity* player, int32_t item) override;
    void CopyRandomRoomPickup(RNG& rng) override;
    void GambleRoomPickups(Entity* player, RNG& rng) override;
    int32_t AbsorbRoomPedestals(int32_t* ids, int32_t capacity) override;
    void StoreRoomPickups(std::vector<StoredPickup>& store) override;
    void ReleaseStoredPickups(const std::vector<StoredPickup>& store, Entity* player) override;
    void ReplaceFreePickups(int32_t variant, Entity* spawner) override;
    void CopyFreePickups(Entity* spawner) override;
    void MakeRoomPickupsFree() override;
    bool MakeRandomPickupFree(RNG& rng) override;
    int32_t ConvertFreePickups(ZIRK::Math::Vector2* places, int32_t capacity, int32_t& placeCount) override;
    void StartKeeperFight() override;
    void UnlockAndOpenDoors() override;
    bool OpenRoomDoor(int32_t slot) override;
    bool HasDoorToUnseenSecretRoom() const override;
    void RemoveGridEntityLater(int32_t cell, int32_t pathValue) override;
    bool RespawnRedPoopAt(int32_t cell) override;
    bool OpenCrawlSpaceOrTrapdoor(Entity* player, int32_t item) override;
    ZIRK::Math::Vector2 RoomRandomSpawnPosition() const override;
    void PlaceLadder(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity, Entity* ladder) override;
    int32_t TintedRockIdx() const override;
    int32_t DungeonRockIdx() const override;
    void SetRoomSacrificeDone() override { SetSacrificeDone(true); }
    bool RoomHasSlowDown() const override { return HasSlowDown(); }
    bool IsOnRoomScreen(const ZIRK::Math::Vector2& position) const override;
    bool IsOnRoomCamera(const ZIRK::Math::Vector2& position) const override;
    void FocusRoomCamera(const ZIRK::Math::Vector2& point) override;
    void RaiseRoomSlowDown(int32_t frames) override { SetSlowDown(frames); }

    void SpawnColoredParticles(const ZIRK::Math::Vector2& position, int32_t variant, int32_t count, float speed,
                               const ColorMod& color, float height) override;
    // An explosion's damage, push and broken cells around the position; damageSource hurts the
    // source too.
    void Blast(const ZIRK::Math::Vector2& position, float damage, float radius, bool lineCheck, Entity* source,
               uint64_t tearFlags, uint32_t damageFlags, bool damageSource);
    // A poisoning cloud of the scale and subtype around the position, the source spared.
    void PoisonCloud(const ZIRK::Math::Vector2& position, float radius, Entity* source, float scale,
                     int32_t subtype);
    // Milliseconds spent spawning since start-up, over every room.
    static uint32_t SpawnMilliseconds();

    // Builds the room of the descriptor from the layout: walls, the saved or the layout's
    // grid entities, the layout's spawns from the descriptor's spawn seed, doors in the
    // allowed slots and the entities kept from earlier visits. False, leaving an empty
    // one-cell room, for a missing layout or one whose shape or size the grid cannot hold.
    bool Init(const RoomConfig::Room* layout, RoomDescriptor* descriptor);
    // Empties the room between two rooms.
    void Reset();
    // Writes what must outlast the visit into the descriptor: the cells, the entities that
    // come back, and a clear that was still waiting for its delay.
    void SaveState();
    // Who lives in the room: the layout's spawns, the kept entities and the remembered deaths.
    RoomPopulation& Population() { return m_population; }
    const RoomPopulation& Population() const { return m_population; }
    void ResolveLayoutEntry(RoomLayoutEntry& entry, int index, uint32_t seed) override;
    // The reward of a room just cleared (RoomClearAward.h).
    RoomClearAward& ClearAward() { return m_clearAward; }
    const RoomClearAward& ClearAward() const { return m_clearAward; }

    // One room update: pending removals, the grid entities, the entities, then the clear check.
    void Update();

    // Makes a wall in the cell unless it holds something; false for a cell outside the grid.
    bool make_wall(int column, int row);
    // The wall ring of the room's shape.
    void MakeWalls();
    // A closed door in the slot's cell; false when the slot has one or lies outside 0..7.
    bool SpawnDoor(int slot) override;
    // Puts a wall back in place of the slot's door.
    void RemoveDoor(int slot);
    // The plates that must be pressed: once all are, the descriptor remembers it and the
    // fire places they keep lit go out.
    void UpdatePressurePlates();
    // Spawns the layout's monsters again, from the spawn seed, in place of whatever stands
    // on their cells; a room that gets none is clear.
    void RespawnEnemies() { m_population.RespawnEnemies(); }
    bool IsFirstVisit() const { return m_firstVisit; }
    void SetFirstVisit(bool firstVisit) { m_firstVisit = firstVisit; }
    int GetSecondBossID() const { return m_secondBossID; }
    int GetTintedRockIdx() const { return m_population.GetTintedRockIdx(); }
    int GetDungeonRockIdx() const { return m_dungeonRockIdx; }
    // Frames since the room was entered; -1 before it is initialised.
    int32_t GetFrameCount() const;
    // Keeps the doors shut for ten frames.
    void KeepDoorsClosed() { m_keepDoorsClosedTimer = kKeepDoorsClosedFrames; }

    EntityList* GetEntities() override { return &m_entityList; }
    // The index the next spawned entity gets; counts up from 0 in every room.
    int32_t TakeEntityIndex() { return m_nextEntityIndex++; }

    // 0 normal, 1 slowed, 2 sped up; the fast-music challenge speeds every room up.
    int32_t GetBrokenWatchState() const;
    void SetBrokenWatchState(int32_t state) { m_soundscape.BrokenWatchState = state; }
    bool HasWater() const { return m_view.WaterAmount > 0.0f; }
    int GetType() const override { return Type; }
    int GetBossID() const override { return BossID; }
    // How far the room's picture is scrolled on the screen (a room transition moves it).
    const ZIRK::Math::Vector2& GetRenderScrollOffset() const { return RenderScrollOffset; }
    // The cells as a value, kept in step with the grid entities.
    const RoomGrid& GetGrid() const override { return m_grid; }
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
    bool SetGridPath(int index, int value) override { return m_grid.SetGridPath(index, value); }

    // The cell's grid entity; null for an empty cell or an index outside 0..447.
    GridEntity* GetGridEntity(int index) const override;
    GridEntity* GetGridEntityFromPos(const ZIRK::Math::Vector2& position) const;
    // The centre of the cell with that index.
    ZIRK::Math::Vector2 GetGridPosition(int index) const { return m_grid.GetGridPosition(index); }
    // Places a new grid entity of the kind in the cell, replacing the one there. False for
    // an index outside 0..447 or an unknown kind.
    bool SpawnGridEntity(int index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData) override;
    // The hurt operation of the cell's grid entity; false for an empty cell or an index
    // outside 0..447.
    bool DamageGrid(int index, int32_t damage);
    // The destroy operation of the cell's grid entity; false for an empty cell.
    bool DestroyGrid(int index, bool immediate);
    // Marks the cell's grid entity for deletion at the start of the next update and gives
    // the cell the path value; a decoration stays, untouched, with keepDecoration.
    void RemoveGridEntity(int index, int pathValue, bool keepDecoration);
    // Turns a pit into a bridge; false, leaving it, for anything but a pit and for a pit
    // with pits beside it on both axes.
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

    // True when the line is clear; the modes are the grid's.
    bool CheckLine(const ZIRK::Math::Vector2& pos1, const ZIRK::Math::Vector2& pos2, int mode,
                   int gridPathThreshold, bool ignoreWalls, bool blockBreakable) const
    {
        return m_grid.CheckLine(pos1, pos2, mode, gridPathThreshold, ignoreWalls, blockBreakable);
    }
    int GetClampedGridIndex(const ZIRK::Math::Vector2& position) const { return m_grid.GetClampedGridIndex(position); }
    int GetGridIndexAt(int column, int row) const { return m_grid.GetGridIndexAt(column, row); }
    GridEntity* GetGridEntityAt(int column, int row) const { return GetGridEntity(GetGridIndexAt(column, row)); }
    int GetGridPathFromPos(const ZIRK::Math::Vector2& position) const { return GetGridPath(GetGridIndex(position)); }
    ZIRK::Math::Vector2 GetCenterPos() const { return m_grid.GetCenterPos(); }
    bool IsLShapedRoom() const { return m_grid.IsLShaped(); }
    RoomGrid::LRoomTileDesc GetLRoomTileDesc() const { return m_grid.GetLRoomTileDesc(); }
    RoomGrid::LRoomAreaDesc GetLRoomAreaDesc() const { return m_grid.GetLRoomAreaDesc(); }
    int GetRandomTileIndex(uint32_t seed) const { return m_grid.GetRandomTileIndex(seed); }
    ZIRK::Math::Vector2 GetRandomPosition(float margin) const { return m_grid.GetRandomPosition(margin); }
    // A free cell centre near position, from a fixed sequence of angles at growing distances
    // (the same answer for the same room and arguments); cells of trap doors, stairs and
    // plates, marked cells and cells under pickups, bombs and slots (and, with
    // avoidActiveEntities, players and monsters) are passed over. After 100 draws the cell
    // under the position clamped 20 units inside the room.
    ZIRK::Math::Vector2 FindFreePickupSpawnPosition(const ZIRK::Math::Vector2& position, float initialStep,
                                                    bool avoidActiveEntities) const override;
    // A free cell around the room's middle at a random distance from the global generator.
    ZIRK::Math::Vector2 GetRandomSpawnPosition() const;
    // The centre of slot 0..7's door cell; (0, 0) for any other slot.
    ZIRK::Math::Vector2 GetDoorSlotPosition(int slot) const override;
    // Whether the layout's doors include slot 0..7; false without a layout.
    bool IsDoorSlotAllowed(int slot) const;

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
    RoomDescriptor* GetDescriptor() const override { return m_descriptor; }
    void SetDescriptor(RoomDescriptor* descriptor) { m_descriptor = descriptor; }
    // The layout's shape; 1 without a layout.
    int GetRoomShape() const override;
    int GetGridSize() const { return m_grid.GetSize(); }
    // Whether the layout's flag word has any bit of mask; false without a layout.
    bool HasLayoutFlags(uint32_t mask) const;
    // Through the descriptor: 0 or false without one.
    uint32_t GetSpawnSeed() const override;
    uint32_t GetDecorationSeed() const override;
    uint32_t GetAwardSeed() const;
    int32_t GetFinalBossDistance() const;
    bool IsClear() const;
    void SetClear(bool clear);
    bool IsSacrificeDone() const;
    void SetSacrificeDone(bool done);
    bool IsAmbushDone() const;
    void SetAmbushDone(bool done);
    bool HasWaterPits() const;
    // The layout's StageID; 0, with a warning, without a layout.
    int32_t GetRoomConfigStage() const;
    // 0 and 1 in turn.
    int32_t GetNextShockwaveId() { return m_view.GetNextShockwaveId(); }

    int32_t GetAliveEnemiesCount() const { return m_entityList.GetAliveEnemiesCount(); }
    int32_t GetAliveBossesCount() const { return m_entityList.GetAliveBossesCount(); }
    // The door in slot 0..7; null for an empty slot or any other slot.
    GridEntity_Door* GetDoor(int slot) const override;
    bool IsInitialized() const { return m_initialized; }
    bool IsFirstEnemyDead() const { return m_firstEnemyDead; }
    void SetFirstEnemyDead(bool dead) { m_firstEnemyDead = dead; }
    bool HasTriggerPressurePlates() const { return m_triggerPressurePlates; }
    void EmitBloodFromWalls(int32_t duration, int32_t count) override;
    // Slows the room for at least duration frames; a shorter request leaves the longer one.
    void SetSlowDown(int32_t duration);
    bool HasSlowDown() const { return m_slowDownDuration > 0; }
    // Replaces shockwave record 0 or 1.
    void SetShockwaveParam(int32_t id, const ShockwaveParams& params) { m_view.SetShockwaveParam(id, params); }


    // Doors, room changes, music and the camera.
    // Places a new door in slot 0..7 at the cell, facing out of the wall the slot names;
    // false for a slot or cell out of range or a slot that holds a door already.
    bool SpawnDoor(int slot, int gridIndex);
    // Starts the room change when the first player stands in an open door, and unlocks a
    // locked door the player walks into in a cleared room.
    void CheckDoorPassage();
    // Chooses the room's music and hands it to the music manager.
    void PlayMusic() { m_soundscape.PlayMusic(); }
    // The music, the ambient loops and the hint cue.
    RoomSoundscape& Soundscape() { return m_soundscape; }
    const RoomSoundscape& Soundscape() const { return m_soundscape; }
    // One frame of the fire and insect loops and of the hint cue.
    void UpdateAmbientSounds() { m_soundscape.UpdateAmbientSounds(); }
    int SecondBossID = 0;
    // What the room sells and restocks.
    RoomShop& Shop() { return m_shop; }
    const RoomShop& Shop() const { return m_shop; }
    // The puddle decorations standing in the room; zero at every build.
    int32_t DecorationCount = 0;

private:
    void DamageByBlast(Entity& entity, float damage, uint64_t tearFlags, uint32_t damageFlags, Entity* source,
                       bool sparingPlayer);
    void DestroyGridByBlast(const ZIRK::Math::Vector2& position, float radius);
    void CheckCrawlSpaceExits(Entity& player);
    // A door into the still empty devil or angel room has the floor fill that room first.
    void PrepareDevilAngelRoom(const GridEntity_Door& door);

    RoomGrid m_grid;
    std::unique_ptr<GridEntity> m_gridEntities[kMaxGridSize];
    EntityList m_entityList;
    int32_t m_nextEntityIndex = 0;

    static constexpr int kDoorSlots = 8;
    static constexpr int32_t kNoDoor = -1;
    static constexpr int32_t kKeepDoorsClosedFrames = 10;

    bool IsPickupCandidate(const ZIRK::Math::Vector2& candidate, int rememberedIndex) const;
    bool IsNearPickupOrActive(const ZIRK::Math::Vector2& centre, bool avoidActiveEntities) const;
    void DeleteGridEntity(int index);
    void DeletePendingGridEntities();
    // Stores a new grid entity in the cell and places it in the grid, without initialising.
    GridEntity* PutGridEntity(int index, GridEntityType type);
    bool ApplyLayout(const RoomConfig::Room* layout);
    void FindBossIDs(const RoomConfig::Room& layout);
    void RollFirstVisitFlags();
    void UpdateGridEntities();
    void UpdateClearCheck();
    void HandleClear();
    void EmitWallBlood();
    void CompleteClearOnLeave();

    bool m_initialized = false;
    bool m_firstVisit = false;
    int m_secondBossID = 0;
    int m_dungeonRockIdx = -1;
    int32_t m_enterFrame = 0;
    int32_t m_keepDoorsClosedTimer = 0;
    int32_t m_doorGridIndices[kDoorSlots] = {};
    RoomDescriptor* m_descriptor = nullptr;
    // The cell of the door standing in each slot.
    int32_t m_doorCells[kDoorSlots] = {kNoDoor, kNoDoor, kNoDoor, kNoDoor, kNoDoor, kNoDoor, kNoDoor, kNoDoor};
    int32_t m_bloodFromWallsDuration = 0;
    int32_t m_bloodFromWallsCount = 0;
    bool m_triggerPressurePlates = false;
    int32_t m_slowDownDuration = 0;
    bool m_firstEnemyDead = false;
    // Cells whose grid entity goes at the start of the next update, in index order.
    std::bitset<kMaxGridSize> m_pendingGridRemovals;

    // The update's per-frame mechanics.
public:
    // The frame between two logic steps: the players get a whole extra update, everything
    // else moves.
    void InterpolationUpdate();
    // Set once the frame between two logic steps has run; cleared by every update.
    bool IsInterpolationDone() const { return m_interpolationDone; }
    // Drops a bomb every five frames of the countdown.
    void StartBombRain(int32_t countdown) { m_bombRainTimer = countdown; }
    // Frames until the next wave wave starts by itself; -1 for none. The room is not clear
    // while it runs.
    int32_t GetWaveWaveDelay() const { return m_waveWaveDelay; }
    void SetWaveWaveDelay(int32_t delay) { m_waveWaveDelay = delay; }
    // Wave-wave countdown and the last wave floor's boss trigger; only in the wave modes.
    void UpdateWaveMode();
    // How much water covers the floor: full on flooded backdrops, and in some rooms of the
    // wet grotto, from the decoration seed.
    void RollWaterAmount(int32_t backdropType);

private:
    void UpdateAmbush();
    void RunEntrySteps(const RoomConfig::Room& layout);
    void RunFirstVisitSteps(const RoomConfig::Room& layout);
    void SpawnAmbience(const RoomConfig::Room& layout, RNG& rng);
    void UpdateBombRain();
    void CountClear();
    void RewardClear();

    bool m_interpolationDone = false;
    int32_t m_bombRainTimer = 0;
    int32_t m_waveWaveDelay = -1;

    // Drawing the room: its backdrop, the render passes, the surfaces they draw through and
    // the lights, all of them the view's (RoomView.h).
public:
    using RenderSettings = RoomView::RenderSettings;

    // Its backdrop, render passes, surfaces, camera and lights.
    RoomView& View() { return m_view; }
    const RoomView& View() const { return m_view; }

    // The type chosen for the room being entered (or last painted); 0 before any.
    int GetBackdropType() const { return m_view.GetBackdropType(); }
    void Render() { m_view.Render(); }
    // Where a world point is drawn: snapped to whole pixels, scrolled and shaken.
    ZIRK::Math::Vector2 WorldToScreenPosition(const ZIRK::Math::Vector2& world) const
    {
        return m_view.WorldToScreenPosition(world);
    }

    // How strongly the light map darkens the room, 0..1; answered with lighting off too.
    float GetLightingAlpha() const { return m_view.GetLightingAlpha(); }

public:
    // NPC deaths and the painted floor the NPCs take their colour from.
    // Bosses still alive; each boss's Init adds one, its death takes one off and every
    // update recounts the living ones.
    int32_t BossesRemaining = 0;
    // A boss of the room died: counts it off once, and the last one plays the victory music
    // and drops its loot (Room_BossDeath.cpp).
    void TriggerBossDeath(Entity_NPC& boss);

    // What the update calls beyond its own mechanics: the clear's exit doors, the
    // connected doors and the item effects that need a frame hook (Room_ClearDoors.cpp,
    // Room_ItemHooks.cpp).
public:
    // The card that fills the room is in effect; the next room build ends it.
    void SetRoomCard() override { m_roomCard = true; }
    bool HasRoomCard() const { return m_roomCard; }
    // The door of every slot in the descriptor's door set, each joined to the room behind
    // it, then the map's visibility.
    void SpawnConnectedDoors();
    // The special exit doors a clear may open; each answers whether it made one.
    bool TrySpawnDevilRoomDoor(bool animate);
    // The deal door of an earlier clear of this floor again, quietly; else the usual roll.
    bool TryRestoreDevilRoomDoor();
    bool TrySpawnBossRushDoor(bool ignoreTime);
    bool TrySpawnPaleFleshDoor(bool animate, bool ignoreTime);
    bool TrySpawnVoidDoor();
    bool TryTriggerFastClearHint();
    // How many special exits (the fast-clear hint among them) the clears have tried so far.
    int32_t GetExitDoorTryCount() const { return m_exitDoorTries; }
    // How often the floor-clearing blast has gone off so far.
    int32_t GetFloorBlastCount() const { return m_floorBlastCount; }
    // Hurts every enemy, blows the doors open and breaks what stands inside the walls.
    void WholeRoomExplossion();
    // Whether this is the floor's last boss room.
    bool IsCurrentRoomLastBoss() const override;
    // The floor's stage, one further on a floor the labyrinth curse joins to the next.
    int32_t LabyrinthAdjustedStage() const override;
    bool IsStartRoom() const override;

private:
    void UpdateRoomCard();
    void UpdateEnemyMark();
    // The floor-clearing item's blast on the first frame of a first visit.
    void CheckFloorBlast();
    void UpdateSaleReroll();
    void TrySpawnExitDoors();

    int32_t m_exitDoorTries = 0;
    int32_t m_floorBlastCount = 0;

    // Building a room: the entry steps beyond the layout, the marked enemy and the calls
    // into subsystems built elsewhere (Room_InitSteps.cpp, Room_MarkedKill.cpp).
public:
    // The enemy an item marked this visit; null when none is marked or it is gone.
    Entity* GetMarkedEnemy() const { return m_markedEnemy.Get(); }
    void SetMarkedEnemy(Entity* enemy) { m_markedEnemy = EntityHandle(enemy); }
    // Set once the mark can no longer pay out in this room.
    bool IsMarkFailed() const { return m_markFailed; }
    bool IsRoomMarkBroken() const override { return m_markFailed; }
    void SetMarkFailed(bool failed) { m_markFailed = failed; }
    // Where the last death counted for the mark happened; (0, 0) for none.
    const ZIRK::Math::Vector2& GetMarkedDeathPos() const { return m_markedDeathPos; }
    // A death seen by a player who holds the marking item: any death but the marked
    // enemy's or a friendly one fails the mark; while it holds, the position is kept.
    void RecordMarkedKill(const Entity& dead) override;
    // A player lost red hearts in this room.
    bool GetRedHeartDamage() const override { return m_redHeartDamage; }
    void SetRedHeartDamage() { m_redHeartDamage = true; }
    // The variant an entry door of a room with that type gets when it has none yet: locked
    // in the locked-doors challenge, barred in front of an uncleared miniboss, the key
    // familiar's door towards the special boss room, hidden for secret rooms, else open.
    static int32_t ChooseEntryDoorVariant(int32_t roomType, int32_t challenge, bool unclearedMiniboss,
                                          int32_t targetRoomIndex);
    // A collectible drawn for the seed from the pool of the room's type; a boss who guards a
    // deal draws from the devil pool, and the wave modes' plain treasure rooms from pool 2.
    int32_t GetSeededCollectible(uint32_t seed) const override;
    // The room-wide gold effect: the floor and walls turn gold, poop golden, the rest tinted.
    void TurnGold();

private:
    void ResetEntryState();
    void FlagSurpriseMinibossDate();
    void CountShopVisit();
    void SpawnChallengeReturnDoor(const RoomConfig::Room& layout);
    void PlaceCrawlSpaceRock();
    void FillCrawlSpace();
    void SpawnWaveDecorations(const RoomConfig::Room& layout, RNG& rng);
    void SpawnDecorationsOfType(const RoomConfig::Room& layout);
    void SpawnMarkers();
    void SpawnStartRoomSecretEffect();
    void CountRoomTypeEntry(const RoomConfig::Room& layout);
    void SealCrawlSpaceRocks();
    bool RemovesAllDoors() const;
    void SpawnChallengeStartReward();
    void SpawnStartRoomSlot();
    void ShowMinibossTitle(const RoomConfig::Room& layout);

    EntityHandle m_markedEnemy;
    bool m_markFailed = false;
    ZIRK::Math::Vector2 m_markedDeathPos;
    bool m_redHeartDamage = false;
    bool m_roomCard = false;

    // The room's parts; each reads the room through the reference it is given.
    RoomPopulation m_population;
    RoomView m_view;
    RoomSoundscape m_soundscape;
    RoomShop m_shop;
    RoomClearAward m_clearAward;

public:

    // The special exit doors' chance and secrets, the ladder over pits and the wave rooms'
    // waves (Room_SpecialDoors.cpp, Room_Ladder.cpp, Room_WaveMode.cpp).
public:
    // The chance that the floor's last boss room opens a deal door; 1 or more always does.
    float GetDevilRoomChance() const;
    // The eleventh floor's start room's door to the hidden floor; true when one was made.
    bool TrySpawnHiddenFloorDoor();
    // Run by every bomb blast; uncovers the first floor's hidden prize. Always false.
    bool TrySpawnStartRoomSecret();
    // Lays the ladder entity over the pit ahead of the position in the direction, and takes
    // it off the pit left more than 57 units behind.
    void TryPlaceLadder(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& direction, Entity* ladder);
    // The pit cell carrying the ladder; -1 for none.
    int32_t GetLadderGridIndex() const { return m_ladderGridIndex; }
    // Starts the wave room's next wave.
    void SpawnWaveModeWave() override;

private:
    int FindExitDoorSlot(int first, const RoomDescriptor* dealRoom) const;
    int ReturnDoorSlot(int32_t target) const;
    uint32_t FirstExitDoorSlot(uint32_t shiftIdx) const;
    GridEntity_Door* PlaceExitDoor(int slot, int32_t target, int32_t currentType, int32_t targetType);
    bool HasDoorTo(int32_t target) const;
    void SpawnDealDoorDust(int slot, int32_t subtype);
    bool TrySpawnTwinDealDoors(bool animate);
    bool TrySpawnOneDealDoor(bool animate);
    void TakeLadderOff(Entity* ladder);
    void CloseDoorsForWave();
    void PayWaveCoins(int32_t coins, RNG& rng);
    void SpawnWaveEntries(const RoomConfig::Room& layout, RNG& rng);
    void ChampionOneWaveEnemy(RNG& rng);

    int32_t m_ladderGridIndex = -1;
    EntityFactory* m_entityFactory = nullptr;
};

#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "roomgrid/GridCollisionClass.h"
#include "roomgrid/GridEntityType.h"

class Entity;
class GridEntity;
class RNG;

// The room's cells and doors: what stands in a cell, what breaks, grows or is laid there, and
// the doors that open and close. Part of the room's services (entity/RoomServices.h); every
// answer here is the neutral one given while no room runs.
class RoomCellServices
{
public:
    virtual ~RoomCellServices() = default;

    // The destroy operation of the cell's grid entity; false for an empty cell.
    virtual bool DestroyGridAt(int32_t, bool) { return false; }
    // Turns the cell's pit into a bridge; true on success.
    virtual bool MakeBridgeAt(int32_t) { return false; }
    virtual bool SetGridPathAt(int32_t, int32_t) { return false; }
    // A new grid entity in the cell, replacing what stands there; false when the room refuses.
    virtual bool SpawnGridEntityAt(int32_t, GridEntityType, uint32_t, uint32_t, int32_t) { return false; }
    // The grid entity in the cell; null for an empty cell or an index off the grid.
    virtual GridEntity* GridEntityInCell(int32_t) const { return nullptr; }
    // The hurt of the cell's grid entity: true when it took the hit, false for an empty cell.
    virtual bool HurtGridInCell(int32_t, int32_t) { return false; }
    // The kind and collision of the cell's grid entity; None for an empty cell.
    virtual GridEntityType GridTypeInCell(int32_t) const { return GridEntityType::Null; }
    virtual GridCollisionClass GridCollisionInCell(int32_t) const { return GridCollisionClass::None; }
    // A cell's grid entity goes at the room's next update with the path value left, and a red
    // poop grows back.
    virtual void RemoveGridEntityLater(int32_t, int32_t) {}
    virtual bool RespawnRedPoopAt(int32_t) { return false; }

    virtual bool RoomHasWaterPits() const { return false; }
    // The layout's trigger plates, and the descriptor's mark that they were triggered.
    virtual bool RoomHasTriggerPlates() const { return false; }
    virtual bool RoomPressurePlatesTriggered() const { return false; }
    // The cell of the room's tinted rock; -1 when it has none.
    virtual int32_t TintedRockIdx() const { return -1; }
    // The cell of the room's rock hiding the floor's crawl space; -1 once the floor revealed one.
    virtual int32_t DungeonRockIdx() const { return -1; }
    // The room's rocks become rocks drawn from rng, one special cell among them.
    virtual void RerollRoomRocks(RNG&) {}
    // A crawl-space marker under the player opens, or a trapdoor is made near it; false when
    // neither could be.
    virtual bool OpenCrawlSpaceOrTrapdoor(Entity*, int32_t) { return false; }
    // The ladder laid over a gap the player walks toward.
    virtual void PlaceLadder(const ZIRK::Math::Vector2&, const ZIRK::Math::Vector2&, Entity*) {}
    virtual void EmitBloodFromWalls(int32_t, int32_t) {}

    // Whether slot 0..7 holds a door.
    virtual bool RoomHasDoor(int32_t) const { return false; }
    // True when the cell holds a door whose target or current room is of that type.
    virtual bool IsDoorToRoomType(int32_t, int32_t) const { return false; }
    virtual ZIRK::Math::Vector2 RoomDoorPosition(int32_t) const { return {}; }
    // A shut door may lead to a secret room nobody entered yet.
    virtual bool HasDoorToUnseenSecretRoom() const { return false; }
    // A door opens by its slot; false without a door there.
    virtual bool OpenRoomDoor(int32_t) { return false; }
    // Locked doors unlock, the others open and blow open.
    virtual void UnlockAndOpenDoors() {}
    // Every door of the room closes, without force.
    virtual void CloseRoomDoors() {}
    // Keeps the room from counting as clear for the next ten frames; the frames still held.
    virtual void KeepRoomDoorsClosed() {}
    virtual int32_t RoomDoorsHeldFrames() const { return 0; }
};

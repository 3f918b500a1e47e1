#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"

class EntityList;
class GridEntity;
class GridEntity_Door;
class RoomDescriptor;
struct RoomLayoutEntry;

// What the room's parts (its shop and its clear award) read and do of the room they
// belong to. The room implements it, so the parts need not see the whole room.
class RoomPartHost
{
public:
    virtual ~RoomPartHost() = default;

    virtual int GetType() const = 0;
    virtual int GetBossID() const = 0;
    // The floor's record of this room; null while the room has none.
    virtual RoomDescriptor* GetDescriptor() const = 0;
    virtual uint32_t GetSpawnSeed() const = 0;
    virtual uint32_t GetDecorationSeed() const = 0;
    virtual int GetRoomShape() const = 0;
    virtual bool IsStartRoom() const = 0;
    virtual bool IsCurrentRoomLastBoss() const = 0;
    virtual int32_t LabyrinthAdjustedStage() const = 0;
    virtual bool GetRedHeartDamage() const = 0;
    virtual int32_t GetSeededCollectible(uint32_t seed) const = 0;

    virtual EntityList* GetEntities() = 0;
    virtual const RoomGrid& GetGrid() const = 0;
    virtual bool SetGridPath(int index, int value) = 0;
    virtual GridEntity* GetGridEntity(int index) const = 0;
    virtual bool SpawnGridEntity(int index, GridEntityType type, uint32_t variant, uint32_t seed,
                                 int32_t varData) = 0;
    virtual ZIRK::Math::Vector2 FindFreePickupSpawnPosition(const ZIRK::Math::Vector2& position, float initialStep,
                                                            bool avoidActiveEntities) const = 0;
    virtual void ResolveLayoutEntry(RoomLayoutEntry& entry, int index, uint32_t seed) = 0;

    virtual GridEntity_Door* GetDoor(int slot) const = 0;
    virtual bool SpawnDoor(int slot) = 0;
    virtual ZIRK::Math::Vector2 GetDoorSlotPosition(int slot) const = 0;
};

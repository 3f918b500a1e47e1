#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class EntityList;
class RoomGrid;

// The room's own state: its grid and list, its type, layout and descriptor marks, whether it is
// clear and gives its award, and its pace (the watch and the slow-down). Part of the room's
// services (entity/RoomServices.h); every answer here is the neutral one given while no room runs.
class RoomStateServices
{
public:
    virtual ~RoomStateServices() = default;

    virtual const RoomGrid* CurrentGrid() const { return nullptr; }
    virtual EntityList* RoomEntities() { return nullptr; }
    virtual int32_t RoomType() const { return 0; }
    virtual int32_t RoomBossID() const { return 0; }
    // Frames since the room was entered; -1 before it is initialised.
    virtual int32_t RoomFrameCount() const { return -1; }
    virtual bool IsRoomInitialized() const { return false; }
    virtual bool IsRoomClear() const { return false; }
    virtual void SetRoomClear(bool) {}
    virtual void SetRoomNoReward() {}
    // True on the first visit of a room of the floor; false for a room without a floor record.
    virtual bool IsRoomFirstVisit() const { return false; }

    virtual uint32_t RoomSpawnSeed() const { return 0; }
    virtual bool RoomHasLayoutFlags(uint32_t) const { return false; }
    // The stage the room's layout was made for; 0 without a layout.
    virtual int32_t RoomLayoutStage() const { return 0; }
    // The variant of the room's layout; 0 without one.
    virtual int32_t RoomLayoutVariant() const { return 0; }
    // The descriptor's flag word has any bit of mask.
    virtual bool RoomHasDescriptorFlags(uint32_t) const { return false; }
    // Records a lasting effect in the room's descriptor, so that it comes back at every entry.
    virtual void AddRoomPersistentEffect(int32_t, int32_t, const ZIRK::Math::Vector2&, uint32_t) {}
    virtual bool IsRoomSacrificeDone() const { return false; }
    // The room's mark that its floor button was pressed.
    virtual void SetRoomSacrificeDone() {}
    // The descriptor's flag of a cleared challenge.
    virtual bool IsRoomChallengeDone() const { return false; }

    // The broken-watch state of the room: 1 slows the room, 2 speeds it up.
    virtual int32_t RoomWatchState() const { return 0; }
    // The broken watch of the pills: 1 slow, 2 fast.
    virtual void SetRoomWatchState(int32_t) {}
    virtual bool RoomHasWater() const { return false; }
    // The room's slow-down timer runs; the bosses raise it to at least the frames.
    virtual bool RoomHasSlowDown() const { return false; }
    virtual void RaiseRoomSlowDown(int32_t) {}
};

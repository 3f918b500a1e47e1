#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class RNG;

// The floor's rooms, doors and records, as the entities and the rooms read and mark them.
// The app installs one at start; every answer here is the neutral one given while none is
// (null, 0, false, nothing done).
class FloorServices
{
public:
    virtual ~FloorServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(FloorServices* services);

    // The floor's effective curse bits.
    virtual uint32_t Curses() const { return 0; }
    virtual int32_t CurrentRoomIndex() const { return 0; }
    virtual int32_t PreviousRoomIndex() const { return 0; }

    // How often the room of that floor index was entered.
    virtual int32_t RoomVisitedCount(int32_t) const { return 0; }
    virtual bool IsRoomIndexClear(int32_t) const { return false; }
    virtual bool IsRoomIndexChallengeDone(int32_t) const { return false; }
    virtual int32_t WaveTreasureRoomIndex() const { return -1; }
    virtual int32_t WaveModeWave() const { return 0; }
    virtual bool LevelHasBossChallenge() const { return false; }
    virtual bool CanOpenChallengeRoom(int32_t) const { return false; }
    virtual int32_t DungeonReturnRoomIndex() const { return 0; }

    // Remembers where the item dungeon's exit leads back to.
    virtual void SetDungeonReturn(const ZIRK::Math::Vector2&, int32_t) {}
    virtual bool IsAmbushActive() const { return false; }
    virtual bool LevelStateFlag(int32_t) const { return false; }
    virtual void SetLevelStateFlag(int32_t, bool) {}

    // Where the floor puts the player entering a room; zero for the door's own place.
    virtual ZIRK::Math::Vector2 EnterPosition() const { return {}; }
    virtual int32_t EnterDoor() const { return -1; }

    // The seed the floor placed its crawl spaces from; the players' floor generators start from it.
    virtual uint32_t FloorDungeonPlacementSeed() const { return 0; }

    // A room of the type on the floor, drawn from rng; -1 without one.
    virtual int32_t QueryRoomTypeIndex(int32_t, RNG&) { return -1; }

    // A room of the type on the floor, drawn from rng, among the visited ones too when visited is
    // set; -1 without one.
    virtual int32_t QueryRoomTypeIndexOf(int32_t, bool, RNG&) { return -1; }
    virtual int32_t StartingRoomIndex() const { return 0; }
    virtual bool IsNextStageAvailable() const { return false; }

    // The grid indices of the floor's rooms whose layout has one of the types, each once; the
    // count written (at most capacity).
    virtual int32_t RoomIndicesOfTypes(const int32_t*, int32_t, int32_t*, int32_t) const { return 0; }
    virtual int32_t NonCompleteRoomIndex() { return -1; }

    // Clears flag bits of the record of the room at that floor index.
    virtual void ClearRoomFlags(int32_t, uint32_t) {}

    // The room of the floor's portal in slot 0 or 1; -99999 while none is placed there.
    virtual int32_t PortalRoomIndex(int32_t) const { return -99999; }

    // The seed of the current floor's stage; 0 without a run.
    virtual uint32_t CurrentStageSeed() const { return 0; }

    // The floor keeps the mark that a heart was picked on it.
    virtual void SetHeartPicked() {}

    // A player lost red hearts: the floor and the room keep the mark.
    virtual void RecordRedHeartDamage() {}
    virtual void UncoverHiddenDoor(int32_t, int32_t) {}
    virtual void UpdateLevelVisibility() {}
    virtual void SetLeaveDoor(int32_t) {}
    virtual void SetPortal(int32_t, int32_t) {}
};

// The installed services; a neutral one while none is.
FloorServices& Floor();

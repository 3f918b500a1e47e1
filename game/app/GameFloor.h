/*
 * Declares the floor's questions and small changes as overrides of FloorServices, so callers need
 * just that interface and not the game itself. The class has no fields: answers come from the
 * state at the time of the call, and two calls made around a floor change may describe different
 * floors.
 */
#pragma once

#include "entity/FloorServices.h"

// The FloorServices over the game and the manager of the moment; each answers neutrally while its
// global is unset.
class GameFloor final : public FloorServices
{
public:
    uint32_t Curses() const override;
    int32_t CurrentRoomIndex() const override;
    int32_t PreviousRoomIndex() const override;
    int32_t RoomVisitedCount(int32_t roomIndex) const override;
    bool IsRoomIndexClear(int32_t roomIndex) const override;
    bool IsRoomIndexChallengeDone(int32_t roomIndex) const override;
    int32_t WaveTreasureRoomIndex() const override;
    int32_t WaveModeWave() const override;
    bool LevelHasBossChallenge() const override;
    bool CanOpenChallengeRoom(int32_t roomIndex) const override;
    int32_t DungeonReturnRoomIndex() const override;
    void SetDungeonReturn(const ZIRK::Math::Vector2& position, int32_t roomIndex) override;
    bool IsAmbushActive() const override;
    bool LevelStateFlag(int32_t flag) const override;
    void SetLevelStateFlag(int32_t flag, bool on) override;
    ZIRK::Math::Vector2 EnterPosition() const override;
    // Gives -1 without a game, unlike the room index getters above, which give 0.
    int32_t EnterDoor() const override;
    uint32_t FloorDungeonPlacementSeed() const override;
    int32_t QueryRoomTypeIndex(int32_t type, RNG& rng) override;
    int32_t QueryRoomTypeIndexOf(int32_t type, bool visited, RNG& rng) override;
    int32_t StartingRoomIndex() const override;
    bool IsNextStageAvailable() const override;
    int32_t NonCompleteRoomIndex() override;
    // Takes the bits to remove, not the bits to keep.
    void ClearRoomFlags(int32_t roomIndex, uint32_t bits) override;
    int32_t PortalRoomIndex(int32_t slot) const override;
    uint32_t CurrentStageSeed() const override;
    void SetHeartPicked() override;
    void RecordRedHeartDamage() override;
    void UncoverHiddenDoor(int32_t roomIndex, int32_t slot) override;
    void UpdateLevelVisibility() override;
    void SetLeaveDoor(int32_t slot) override;
    void SetPortal(int32_t slot, int32_t gridIndex) override;
    // The caller owns both arrays. There must be space for capacity entries in indices, and the
    // entries beyond the returned count are left as they were.
    int32_t RoomIndicesOfTypes(const int32_t* types, int32_t typeCount, int32_t* indices,
                               int32_t capacity) const override;
};

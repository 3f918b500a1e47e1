/*
 * Declares the floor changes as overrides of FloorChangeServices, which lets callers ask for them
 * without knowing the game. No method returns a result, so a caller can't tell a change that was
 * made from one dropped for want of a game.
 */
#pragma once

#include "entity/FloorChangeServices.h"

// The FloorChangeServices over the game and the manager of the moment; each answers neutrally while its
// global is unset.
class GameFloorChanges final : public FloorChangeServices
{
public:
    void StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type) override;
    void StartStageTransition(bool sameStage, int32_t transitionType) override;
    void TeleportToAngelRoom() override;
    void MoveToRandomRoom(bool includeSpecial, uint32_t seed) override;
    void ForgetStageSeed(int32_t stage) override;
    void ShowLevelMap() override;
    void ApplyBlueMapEffect() override;
    void ApplyMapEffect() override;
    void ApplyCompassEffect(bool permanent) override;
    void RemoveCompassEffect() override;
    void RemoveLevelCurses() override;
    void RemoveCurse(uint32_t curses) override;
    void AddCurse(uint32_t curses) override;
    void RevealFloor() override;
    // Same set-up as InitializeDevilAngelRoom with both arguments false.
    void PrepareDevilAngelRoom() override;
    void InitializeDevilAngelRoom(bool forceAngel, bool forceDevil) override;
    void StartRoomAmbush() override;
    void ForceHorsemanBoss(uint32_t seed) override;
    // Does not go back to zero: the wave is held to the count of waves cleared.
    void ResetWaveModeWave() override;
    void RerollLevelPickups(uint32_t seed) override;
    void RerollLevelCollectibles() override;
    void AddAngelRoomChance(float chance) override;
    void TurnRoomGold() override;
};

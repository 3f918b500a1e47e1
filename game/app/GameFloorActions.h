#pragma once

#include "entity/FloorActionServices.h"

// The FloorActionServices over the game of the moment: the floor's changes it holds are carried
// out first, then the action; nothing is done while no game is.
class GameFloorActions final : public FloorActionServices
{
public:
    void StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type) override;
    void StartStageTransition(bool sameStage, int32_t transitionType) override;
    void TeleportToAngelRoom() override;
    void MoveToRandomRoom(bool includeSpecial, uint32_t seed) override;
    void StartRoomAmbush() override;
    void RemoveLevelCurses() override;
    void RemoveCurse(uint32_t curses) override;
    void AddCurse(uint32_t curses) override;
};

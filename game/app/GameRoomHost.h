#pragma once

#include "room/RoomHost.h"

// The program around the rooms over the game and the manager of the moment; each answers
// neutrally while its global is unset.
class GameRoomHost final : public RoomHost
{
public:
    void CollectScriptGarbage() override;
    void ChangeRoom(int32_t roomIndex) override;
    void RestoreRerunState(Entity_Player* player) override;
    bool FillFloorInputs(FloorGenerationInputs& inputs) override;
    void StoreFloorInputs(const FloorGenerationInputs& inputs) override;
    void ClearAngelDonations() override;
    void CaptureRerunState() override;
    void StartMazeShift() override;
};

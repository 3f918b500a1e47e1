#pragma once

#include "entity/FloorChangeRequests.h"

// The FloorChangeServices the program installs for its whole life: each change is queued with
// the requests of the game of the moment, named through the lookup the program gives since games
// come and go under it; nothing is asked while the lookup is missing or names none.
class CurrentFloorChanges final : public FloorChangeServices
{
public:
    using RequestsLookup = FloorChangeRequests* (*)();

    explicit CurrentFloorChanges(RequestsLookup requests) : m_requests(requests) {}

    void ForgetStageSeed(int32_t stage) override { Requests().ForgetStageSeed(stage); }
    void ShowLevelMap() override { Requests().ShowLevelMap(); }
    void ApplyBlueMapEffect() override { Requests().ApplyBlueMapEffect(); }
    void ApplyMapEffect() override { Requests().ApplyMapEffect(); }
    void ApplyCompassEffect(bool permanent) override { Requests().ApplyCompassEffect(permanent); }
    void RemoveCompassEffect() override { Requests().RemoveCompassEffect(); }
    void RevealFloor() override { Requests().RevealFloor(); }
    void PrepareDevilAngelRoom() override { Requests().PrepareDevilAngelRoom(); }
    void InitializeDevilAngelRoom(bool forceAngel, bool forceDevil) override
    {
        Requests().InitializeDevilAngelRoom(forceAngel, forceDevil);
    }
    void ForceHorsemanBoss(uint32_t seed) override { Requests().ForceHorsemanBoss(seed); }
    void ResetWaveModeWave() override { Requests().ResetWaveModeWave(); }
    void RerollLevelPickups(uint32_t seed) override { Requests().RerollLevelPickups(seed); }
    void RerollLevelCollectibles() override { Requests().RerollLevelCollectibles(); }
    void AddAngelRoomChance(float chance) override { Requests().AddAngelRoomChance(chance); }
    void TurnRoomGold() override { Requests().TurnRoomGold(); }

private:
    FloorChangeServices& Requests() const;

    RequestsLookup m_requests;
};

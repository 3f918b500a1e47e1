// The floor changes the floors below asked of the game, carried out in the order asked.
#include <algorithm>

#include "app/Game.h"
#include "room/Room.h"
#include "room/RoomHost.h"

namespace {

using Kind = FloorChangeRequest::Kind;

void ForceHorsemanBoss(Level& level, uint32_t seed)
{
    RoomConfig* config = Program().Rooms();
    FloorGenerationInputs inputs;
    // The config is tested first, so the inputs are filled only when there are rooms to generate
    // from. If either is lacking, the floor stays as it is.
    if (config == nullptr || !Program().FillFloorInputs(inputs))
        return;
    level.ForceHorsemanBoss(seed, *config, inputs);
    // The inputs are a local copy, so they are stored back for any change made to them by the call
    // to last.
    Program().StoreFloorInputs(inputs);
}

void ResetWaveModeWave(Level& level)
{
    // Taking the smaller value means the wave never rises: wave 7 with 4 cleared becomes 4.
    level.SetWaveModeWave(std::min(level.GetWaveModeWave(), level.GetWaveWavesCleared()));
}

void RevealFloor(Level& level)
{
    // The flag is set first so that the visibility update already sees it.
    level.SetCanSeeEverything(true);
    level.UpdateVisibility();
}

} // namespace

// What the changes themselves ask for waits behind them.
void Game::CarryOutFloorChanges()
{
    FloorChangeRequest request;
    // A request leaves the queue before it is carried out, and the loop ends only once Pop finds
    // nothing, so follow-up requests are handled within the same call.
    while (m_floorChanges.Pop(request))
        CarryOut(request);
}

void Game::CarryOut(const FloorChangeRequest& request)
{
    switch (request.What)
    {
    case Kind::ForgetStageSeed: m_seeds.ForgetStageSeed(request.First); break;
    case Kind::ShowLevelMap: m_level.ShowMap(); break;
    case Kind::ApplyBlueMapEffect: m_level.ApplyBlueMapEffect(); break;
    case Kind::ApplyMapEffect: m_level.ApplyMapEffect(); break;
    case Kind::ApplyCompassEffect: m_level.ApplyCompassEffect(request.Flag); break;
    case Kind::RemoveCompassEffect: m_level.RemoveCompassEffect(); break;
    case Kind::RevealFloor: RevealFloor(m_level); break;
    // Both arguments are fixed to false here, while the kind below takes them from the request.
    case Kind::PrepareDevilAngelRoom: m_level.InitializeDevilAngelRoom(false, false); break;
    case Kind::InitializeDevilAngelRoom: m_level.InitializeDevilAngelRoom(request.Flag, request.OtherFlag); break;
    // Bits carries the seed for this kind.
    case Kind::ForceHorsemanBoss: ForceHorsemanBoss(m_level, request.Bits); break;
    case Kind::ResetWaveModeWave: ResetWaveModeWave(m_level); break;
    case Kind::RerollLevelPickups: RerollLevelPickups(request.Bits); break;
    case Kind::RerollLevelCollectibles: RerollLevelCollectibles(); break;
    case Kind::AddAngelRoomChance: m_level.AddAngelRoomChance(request.Chance); break;
    case Kind::TurnRoomGold:
        // Without a current room the request is used up with no effect.
        if (Room* room = GetRoom())
            room->TurnGold();
        break;
    }
}

/*
 * Applies changes to the floor directly to the global game, its level, its seeds or its current
 * room. Unlike GameFloorActions, nothing here asks the game to carry out waiting changes first, so
 * the order of the calls is the order of the effects. Without a game a call does nothing. Forcing
 * a horseman boss also needs the room configuration and the floor inputs, which come from the
 * program and are stored back afterwards.
 */
#include "app/GameFloorChanges.h"

#include "app/Game.h"
#include <algorithm>
#include "room/Room.h"
#include "room/RoomHost.h"

namespace {

Level* CurrentLevel()
{
    return g_Game != nullptr ? &g_Game->GetLevel() : nullptr;
}

} // namespace

// Starts the game's room transition object directly, where GameFloorActions goes through the
// game's own StartRoomTransition.
void GameFloorChanges::StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type)
{
    if (g_Game != nullptr)
        g_Game->GetRoomTransition().Start(roomIndex, direction, type);
}

void GameFloorChanges::StartStageTransition(bool sameStage, int32_t transitionType)
{
    if (g_Game != nullptr)
        g_Game->StartStageTransition(sameStage, transitionType);
}

// Forces the angel choice, clears the leave door and then starts the transition to index -1; the
// room has to be set up before the move to it begins.
void GameFloorChanges::TeleportToAngelRoom()
{
    if (g_Game == nullptr)
        return;
    g_Game->GetLevel().InitializeDevilAngelRoom(true, false);
    g_Game->GetLevel().SetLeaveDoor(-1);
    g_Game->GetRoomTransition().Start(-1, -1, 3);
}

void GameFloorChanges::MoveToRandomRoom(bool includeSpecial, uint32_t seed)
{
    if (g_Game != nullptr)
        g_Game->MoveToRandomRoom(includeSpecial, seed);
}

void GameFloorChanges::ForgetStageSeed(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->GetSeeds().ForgetStageSeed(stage);
}

void GameFloorChanges::ShowLevelMap()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().ShowMap();
}

void GameFloorChanges::ApplyBlueMapEffect()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().ApplyBlueMapEffect();
}

void GameFloorChanges::ApplyMapEffect()
{
    if (Level* level = CurrentLevel())
        level->ApplyMapEffect();
}

void GameFloorChanges::ApplyCompassEffect(bool permanent)
{
    if (Level* level = CurrentLevel())
        level->ApplyCompassEffect(permanent);
}

void GameFloorChanges::RemoveCompassEffect()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().RemoveCompassEffect();
}

void GameFloorChanges::RemoveLevelCurses()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().RemoveCurses(g_Game->MakeFloorInputs());
}

void GameFloorChanges::RemoveCurse(uint32_t curses)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().RemoveCurse(curses, g_Game->MakeFloorInputs());
}

void GameFloorChanges::AddCurse(uint32_t curses)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().AddCurse(curses, false, g_Game->MakeFloorInputs(), g_Game->GetRoomConfig());
}

// The flag must be set before the visibility update, which is what lets the update take it into
// account.
void GameFloorChanges::RevealFloor()
{
    if (g_Game == nullptr)
        return;
    g_Game->GetLevel().SetCanSeeEverything(true);
    g_Game->GetLevel().UpdateVisibility();
}

// Sets up the room with neither choice forced.
void GameFloorChanges::PrepareDevilAngelRoom()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().InitializeDevilAngelRoom(false, false);
}

void GameFloorChanges::InitializeDevilAngelRoom(bool forceAngel, bool forceDevil)
{
    if (Level* level = CurrentLevel())
        level->InitializeDevilAngelRoom(forceAngel, forceDevil);
}

void GameFloorChanges::StartRoomAmbush()
{
    if (g_Game != nullptr)
        g_Game->GetAmbush().Start();
}

// Needs a level, a room configuration and filled inputs; if one is lacking, nothing is changed or
// stored.
void GameFloorChanges::ForceHorsemanBoss(uint32_t seed)
{
    Level* level = CurrentLevel();
    RoomConfig* config = Program().Rooms();
    FloorGenerationInputs inputs;
    // The tests run left to right, so the inputs are not filled when the level or the
    // configuration is null.
    if (level == nullptr || config == nullptr || !Program().FillFloorInputs(inputs))
        return;
    level->ForceHorsemanBoss(seed, *config, inputs);
    // Hands the inputs back once the level has worked with them, so that what they hold after the
    // call reaches the program.
    Program().StoreFloorInputs(inputs);
}

// Lowers the wave to the number of waves cleared and never raises it. Wave 7 with 5 cleared
// becomes 5, while wave 3 with 5 cleared stays 3.
void GameFloorChanges::ResetWaveModeWave()
{
    if (g_Game == nullptr)
        return;
    Level& level = g_Game->GetLevel();
    level.SetWaveModeWave(std::min(level.GetWaveModeWave(), level.GetWaveWavesCleared()));
}

void GameFloorChanges::RerollLevelPickups(uint32_t seed)
{
    if (g_Game != nullptr)
        g_Game->RerollLevelPickups(seed);
}

void GameFloorChanges::RerollLevelCollectibles()
{
    if (g_Game != nullptr)
        g_Game->RerollLevelCollectibles();
}

void GameFloorChanges::AddAngelRoomChance(float chance)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().AddAngelRoomChance(chance);
}

// The current room can be null even while a game exists, so both are tested before the room is
// turned.
void GameFloorChanges::TurnRoomGold()
{
    if (Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr)
        room->TurnGold();
}

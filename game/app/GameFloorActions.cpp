/*
 * Carries out floor actions at once, but lets the game apply its waiting floor changes first.
 * Every action gets its game through one helper that does this, so an action never runs ahead of a
 * change asked for earlier. A new action should take the same way in, or it would work on a floor
 * that lacks those changes.
 */
#include "app/GameFloorActions.h"

#include "app/Game.h"
#include "core/ids/RunRuleIds.h"

namespace {

// The game with the floor's changes asked before the action carried out; null without a game.
Game* GameAfterEarlierChanges()
{
    if (g_Game != nullptr)
        g_Game->CarryOutFloorChanges();
    // Read after the changes have run, so the caller gets the game as they left it.
    return g_Game;
}

} // namespace

void GameFloorActions::StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type)
{
    if (Game* game = GameAfterEarlierChanges())
        game->StartRoomTransition(roomIndex, direction, type);
}

void GameFloorActions::StartStageTransition(bool sameStage, int32_t transitionType)
{
    if (Game* game = GameAfterEarlierChanges())
        game->StartStageTransition(sameStage, transitionType);
}

void GameFloorActions::TeleportToAngelRoom()
{
    Game* game = GameAfterEarlierChanges();
    if (game == nullptr)
        return;
    // The room is set up and the leave door cleared before the transition to index -1 starts, so
    // both are in place when it begins.
    game->GetLevel().InitializeDevilAngelRoom(true, false);
    game->GetLevel().SetLeaveDoor(-1);
    game->StartRoomTransition(-1, -1, TransitionTeleport);
}

void GameFloorActions::MoveToRandomRoom(bool includeSpecial, uint32_t seed)
{
    if (Game* game = GameAfterEarlierChanges())
        game->MoveToRandomRoom(includeSpecial, seed);
}

void GameFloorActions::StartRoomAmbush()
{
    if (Game* game = GameAfterEarlierChanges())
        game->GetAmbush().Start();
}

void GameFloorActions::RemoveLevelCurses()
{
    // The floor inputs are made after the helper returns, so they take in the earlier changes too.
    if (Game* game = GameAfterEarlierChanges())
        game->GetLevel().RemoveCurses(game->MakeFloorInputs());
}

void GameFloorActions::RemoveCurse(uint32_t curses)
{
    if (Game* game = GameAfterEarlierChanges())
        game->GetLevel().RemoveCurse(curses, game->MakeFloorInputs());
}

void GameFloorActions::AddCurse(uint32_t curses)
{
    if (Game* game = GameAfterEarlierChanges())
        game->GetLevel().AddCurse(curses, false, game->MakeFloorInputs(), game->GetRoomConfig());
}

/*
 * Copies the players' item timers and controllers out to a save and back. Player 0 is the main
 * player, so entry i of the controller list belongs to player i + 1. With no players, Store leaves
 * default extras and Restore changes nothing.
 */
#include "save/SavedPlayerExtras.h"

#include <algorithm>

#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

void SavedPlayerExtras::Store(const PlayerManager& players, GameState::PlayerExtras& extras)
{
    extras = GameState::PlayerExtras();
    if (players.GetNumPlayers() == 0)
        return;
    const Entity_Player& main = *players.GetPlayerAt(0);
    extras.ItemTimerA = main.ItemTimerA;
    extras.ItemTimerB = main.ItemTimerB;
    for (int32_t i = 1; i < players.GetNumPlayers(); ++i)
        extras.CoPlayerControllers.push_back(players.GetPlayerAt(i)->ControllerIndex);
}

void SavedPlayerExtras::Restore(PlayerManager& players, const PlayerRecord& record,
                                const GameState::PlayerExtras& extras)
{
    if (players.GetNumPlayers() == 0)
        return;
    Entity_Player& main = *players.GetPlayerAt(0);
    main.ItemTimerA = extras.ItemTimerA;
    main.ItemTimerB = extras.ItemTimerB;
    // The record, the controller list and the players present can differ in number, so the
    // shortest of the three ends the loop.
    const size_t saved = std::min(record.CoPlayers.size(), extras.CoPlayerControllers.size());
    for (size_t i = 0; i < saved && static_cast<int32_t>(i) + 1 < players.GetNumPlayers(); ++i)
    {
        Entity_Player& coPlayer = *players.GetPlayerAt(static_cast<int32_t>(i) + 1);
        if (coPlayer.CoOp.BabySkin == record.CoPlayers[i].Type)
            coPlayer.ControllerIndex = extras.CoPlayerControllers[i];
    }
}

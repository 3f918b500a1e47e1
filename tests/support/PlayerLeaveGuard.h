#pragma once

#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

// Takes a test's own player out of the game's player list when its scope ends, so the list
// never holds a player that has died with the test's stack.
class PlayerLeaveGuard
{
public:
    PlayerLeaveGuard(PlayerManager& manager, Entity_Player& player) : m_manager(manager), m_player(player) {}
    ~PlayerLeaveGuard() { m_manager.RemovePlayer(&m_player); }
    PlayerLeaveGuard(const PlayerLeaveGuard&) = delete;
    PlayerLeaveGuard& operator=(const PlayerLeaveGuard&) = delete;

private:
    PlayerManager& m_manager;
    Entity_Player& m_player;
};

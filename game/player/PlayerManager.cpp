#include "player/PlayerManager.h"

bool PlayerManager::AddPlayer(Entity_Player* player)
{
    if (player == nullptr || m_players.size() >= kMaxPlayers)
        return false;
    m_players.push_back(player);
    return true;
}

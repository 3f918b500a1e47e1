#include "player/PlayerManager.h"

bool PlayerManager::AddPlayer(Entity_Player* player)
{
    if (player == nullptr || m_Players.size() >= kMaxPlayers)
        return false;
    m_Players.push_back(player);
    return true;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Entity_Player;

// The players of the run, in joining order. It never owns more than the run's players.
class PlayerManager
{
public:
    static constexpr uint32_t kMaxPlayers = 8;

    PlayerManager() { m_players.reserve(kMaxPlayers); }

    int32_t GetNumPlayers() const { return static_cast<int32_t>(m_players.size()); }
    // The player at index, which must be below GetNumPlayers.
    Entity_Player* GetPlayerAt(int32_t index) const { return m_players[static_cast<size_t>(index)]; }
    // False when the list is full.
    bool AddPlayer(Entity_Player* player);
    void RemoveAllPlayers() { m_players.clear(); }

private:
    std::vector<Entity_Player*> m_players;
};

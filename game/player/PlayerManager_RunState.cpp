#include <algorithm>

#include "System/Log.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "player/PlayerRecord.h"

namespace {

// The baby generator's row of the shift-triple table.
constexpr uint32_t kBabyRngShift = 35;

} // namespace

void PlayerManager::StoreGameState(PlayerRecord& record) const
{
    if (!HasPlayers())
        return;
    m_players.front()->StoreGameState(record);
    record.CoPlayers.clear();
    for (size_t i = 1; i < m_players.size(); ++i)
        record.CoPlayers.push_back(m_players[i]->StoreHealthRecord());
    record.BabyRngSeed = m_babyRng.GetSeed();
    record.BabyChoiceCount = m_babyChoiceCount;
    std::copy(std::begin(m_babyChoices), std::end(m_babyChoices), record.BabyChoices.begin());
}

// Co-op players that are not in the run any more are not made again: not built yet, as
// players cannot join.
void PlayerManager::RestoreGameState(const PlayerRecord& record)
{
    if (!HasPlayers())
        return;
    m_players.front()->RestoreGameState(record);
    for (size_t i = 0; i < record.CoPlayers.size() && i + 1 < m_players.size(); ++i)
        if (m_players[i + 1]->BabySkin == record.CoPlayers[i].Type)
            m_players[i + 1]->RestoreHealthRecord(record.CoPlayers[i]);
    m_babyRng.SetSeed(record.BabyRngSeed, kBabyRngShift);
    m_babyChoiceCount = std::clamp(record.BabyChoiceCount, 0, kBabyChoices);
    std::copy(record.BabyChoices.begin(), record.BabyChoices.end(), std::begin(m_babyChoices));
}

/*
 * Connects room updates with the running game's ambush, score sheet and card pool. Without a game
 * the ambush is null, scores are dropped and a drawn card is 0.
 */
#include "core/RunRoomUpdate.h"

#include "app/Game.h"

namespace Run {

Ambush* RunningAmbush()
{
    return g_Game != nullptr ? &g_Game->GetAmbush() : nullptr;
}

void ScoreRoomExplored(int32_t roomType, int32_t amount)
{
    if (g_Game != nullptr)
        g_Game->GetScoreSheet().AddRoomExplored(roomType, amount);
}

void ScoreRoomCleared(int32_t roomType, int32_t amount, bool bossChallenge)
{
    if (g_Game != nullptr)
        g_Game->GetScoreSheet().AddRoomCleared(roomType, amount, bossChallenge);
}

int32_t DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCard(seed, playing, runes, onlyRunes) : 0;
}

} // namespace Run

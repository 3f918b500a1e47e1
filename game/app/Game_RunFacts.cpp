#include <bit>

#include "app/Game.h"
#include "core/ids/ExitDoorIds.h"
#include "core/ids/RunRuleIds.h"
#include "player/Entity_Player.h"

namespace {

ScoreSheet::Hearts HeartsOf(const Entity_Player& player)
{
    const PlayerHealth& health = player.Health;
    ScoreSheet::Hearts hearts;
    hearts.MaxHearts = health.MaxHearts;
    hearts.Hearts = health.Hearts;
    hearts.SoulHearts = health.SoulHearts;
    hearts.EternalHearts = health.EternalHearts;
    hearts.BlackHeartBits = std::popcount(health.BlackHearts);
    hearts.GoldenHearts = health.GoldenHearts;
    hearts.BoneHearts = health.BoneHearts;
    return hearts;
}

} // namespace

ScoreSheet::RunFacts Game::MakeRunFacts() const
{
    ScoreSheet::RunFacts facts;
    facts.Stage = m_level.GetStage();
    facts.TimeCounter = m_run.RunTime;
    facts.BossRushWon = GetStateFlag(RunFlagBossRushWon);
    facts.StageNineWon = GetStateFlag(RunFlagStageNineWon);
    facts.BossRushDoorMade = GetStateFlag(RunFlagBossRushDoorMade);
    facts.PaleFleshDoorMade = GetStateFlag(RunFlagPaleFleshDoorMade);
    const Entity_Player* player = GetPlayer(0);
    if (player == nullptr)
        return facts;
    facts.Player = HeartsOf(*player);
    facts.Coins = player->GetNumCoins();
    facts.Keys = player->GetNumKeys();
    facts.Bombs = player->GetNumBombs();
    facts.DamageTaken = player->TotalDamageTaken;
    facts.Collectibles = player->Inventory.CollectibleCount();
    if (player->SubPlayer != nullptr)
    {
        facts.HasSubPlayer = true;
        facts.SubPlayer = HeartsOf(*player->SubPlayer);
    }
    return facts;
}

int32_t Game::GetFinalScore()
{
    return m_scoreSheet.GetFinalScore(MakeRunFacts());
}

/*
 * Gathers values from the running game into plain records for scoring and for the run state.
 * MakeRunFacts feeds the score sheet through GetFinalScore, and MakeRunStateFacts builds on
 * MakeRunContext, which describes the goal of a challenge or daily run. The records are built anew
 * on each call, so they show the moment of the call and do not follow later changes.
 */
#include <bit>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/ids/ExitDoorIds.h"
#include "core/ids/RunRuleIds.h"
#include "core/ids/SeedEffectIds.h"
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
    // BlackHearts is a bit mask, so the number of set bits is the count: binary 101 gives 2.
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
    facts.TimeCounter = GetRunTime();
    facts.BossRushWon = GetStateFlag(RunFlagBossRushWon);
    facts.StageNineWon = GetStateFlag(RunFlagStageNineWon);
    facts.BossRushDoorMade = GetStateFlag(RunFlagBossRushDoorMade);
    facts.PaleFleshDoorMade = GetStateFlag(RunFlagPaleFleshDoorMade);
    const Entity_Player* player = GetPlayer(0);
    // Stage, time and door facts are filled by now; without a player the others keep the defaults
    // of RunFacts.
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

// A challenge's record comes before a daily run's; the Manager holds the challenge records.
RunStateServices::RunContext Game::MakeRunContext() const
{
    RunStateServices::RunContext context;
    // With a challenge set but no Manager, the daily run is tried next. With neither, the context
    // goes back as constructed.
    if (Challenge != 0 && g_Manager != nullptr)
    {
        // The leading :: names the type, since inside Game the plain name Challenge is the member
        // with the challenge's number.
        const ::Challenge& challenge = g_Manager->GetChallenge(Challenge);
        context.Present = true;
        context.IsChallenge = true;
        context.EndStage = challenge.endstage;
        context.AltPath = challenge.altpath;
        context.FinalPath = challenge.altfinalboss;
    }
    else if (m_dailyChallenge.IsActive())
    {
        context.Present = true;
        context.EndStage = m_dailyChallenge.GetEndStage();
        context.AltPath = m_dailyChallenge.IsAltPath();
        context.FinalPath = m_dailyChallenge.GoesToFinalBoss();
    }
    return context;
}

RunStateRecord::Facts Game::MakeRunStateFacts() const
{
    RunStateRecord::Facts facts;
    // Filled separately from Context, which describes the challenge when both a challenge and a
    // daily run are set.
    if (m_dailyChallenge.IsActive())
    {
        facts.DailySpecialDate = m_dailyChallenge.GetSpecialDateIdOfDay();
        facts.DailyEndStage = m_dailyChallenge.GetEndStage();
        facts.DailyAltPath = m_dailyChallenge.IsAltPath();
    }
    facts.Context = MakeRunContext();
    facts.BossRushParTime = BossRushParTime;
    facts.PaleFleshParTime = StageNineParTime;
    facts.ModifiedRun = IsModifiedRun();
    facts.SeedForcedCurses = GetCursesFromSeedEffects();
    facts.SeedBlockedCurses = GetCursesBlockedBySeedEffects();
    facts.SeedFloorCounter = HasSeedEffect(SeedRepeatFloors) ? m_run.FloorNameValue : 0;
    const Entity_Player* first = GetNumPlayers() > 0 ? GetPlayer(0) : nullptr;
    // A type of 0 is also what a missing player gives, so readers cannot tell the two apart.
    facts.PlayerType = first != nullptr ? first->PlayerType : 0;
    return facts;
}

/*
 * Answers questions about the current run and passes changes on to it, reading g_Game afresh in
 * each method instead of keeping a pointer. Without a game, setters do nothing and getters return
 * 0, false or an untouched RunContext. The daily getters also need an active daily challenge, and
 * CurrentRunContext turns to g_Manager for the definition of a numbered challenge.
 */
#include "app/GameRunState.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"
#include <algorithm>
#include <cmath>
#include <lua.hpp>
#include "core/ids/SeedEffectIds.h"

bool GameRunState::GameStateFlag(int32_t flag) const
{
    return g_Game != nullptr && g_Game->GetStateFlag(flag);
}

void GameRunState::SetGameStateFlag(int32_t flag)
{
    if (g_Game != nullptr)
        g_Game->SetStateFlag(flag, true);
}

void GameRunState::DiscardSavedRun()
{
    if (g_Game != nullptr)
        g_Game->DiscardSavedRun();
}

void GameRunState::EndRun(int32_t ending)
{
    if (g_Game != nullptr)
        g_Game->End(ending);
}

int32_t GameRunState::DailySpecialDate() const
{
    if (g_Game == nullptr || !g_Game->GetDailyChallenge().IsActive())
        return 0;
    return g_Game->GetDailyChallenge().GetSpecialDateIdOfDay();
}

int32_t GameRunState::DailyEndStage() const
{
    if (g_Game == nullptr || !g_Game->GetDailyChallenge().IsActive())
        return 0;
    return g_Game->GetDailyChallenge().GetEndStage();
}

bool GameRunState::DailyAltPath() const
{
    return g_Game != nullptr && g_Game->GetDailyChallenge().IsActive() && g_Game->GetDailyChallenge().IsAltPath();
}

void GameRunState::FinishChallenge()
{
    if (g_Game != nullptr)
        g_Game->FinishChallenge();
}

// Removes the first pocket that holds this card from the rerun state and closes the gap; a second
// copy of the card stays.
void GameRunState::ForgetRerunPocketCard(int32_t card)
{
    if (g_Game == nullptr || !g_Game->IsRerunStateValid())
        return;
    // Bound by reference, so the edits below reach the game's own rerun state.
    auto& pockets = g_Game->GetRerunState().Player.Pockets;
    for (size_t slot = 0; slot < pockets.size(); ++slot)
    {
        // The kind is tested along with the Id, since an entry that is not a card may carry the
        // same number.
        if (pockets[slot].IsCard == 0 || pockets[slot].Id != card)
            continue;
        // Later pockets move one place forward, which keeps their order: with card 7 removed, Ids
        // 5, 7, 9 become 5, 9, 9, and the line after the loop turns the last into 0. For a match
        // in the last slot the loop does not run.
        for (size_t next = slot + 1; next < pockets.size(); ++next)
            pockets[next - 1] = pockets[next];
        pockets.back().Id = 0;
        return;
    }
}

int32_t GameRunState::LastStageWithHealth() const
{
    return g_Game != nullptr ? g_Game->GetLastLevelWithoutHalfHp() : 0;
}

void GameRunState::SetLastStageWithHealth(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->SetLastLevelWithoutHalfHp(stage);
}

RunStateServices::RunContext GameRunState::CurrentRunContext()
{
    RunContext context;
    if (g_Game == nullptr)
        return context;
    // A numbered challenge comes before the daily one. Its stage and path data come from the
    // manager, so without g_Manager this branch is skipped and the daily test still runs.
    if (g_Game->Challenge != 0 && g_Manager != nullptr)
    {
        const Challenge& challenge = g_Manager->GetChallenge(g_Game->Challenge);
        context.Present = true;
        context.IsChallenge = true;
        context.EndStage = challenge.endstage;
        context.AltPath = challenge.altpath;
        context.FinalPath = challenge.altfinalboss;
    }
    else if (g_Game->GetDailyChallenge().IsActive())
    {
        const DailyChallenge& daily = g_Game->GetDailyChallenge();
        context.Present = true;
        context.EndStage = daily.GetEndStage();
        context.AltPath = daily.IsAltPath();
        context.FinalPath = daily.GoesToFinalBoss();
    }
    // A run that is neither kind comes back with RunContext's own defaults, just as when there is
    // no game.
    return context;
}

int32_t GameRunState::LastLevelWithDamage()
{
    return g_Game != nullptr ? g_Game->GetLastLevelWithDamage() : 0;
}

int32_t GameRunState::RunTimeCounter()
{
    return g_Game != nullptr ? g_Game->GetRunTime() : 0;
}

int32_t GameRunState::BossRushParTime()
{
    return g_Game != nullptr ? g_Game->BossRushParTime : 0;
}

int32_t GameRunState::PaleFleshParTime()
{
    return g_Game != nullptr ? g_Game->StageNineParTime : 0;
}

int32_t GameRunState::LastDevilRoomStage()
{
    return g_Game != nullptr ? g_Game->GetLastDevilRoomStage() : 0;
}

void GameRunState::SetLastDevilRoomStage(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->SetLastDevilRoomStage(stage);
}

bool GameRunState::IsModifiedRun()
{
    return g_Game != nullptr && g_Game->IsModifiedRun();
}

bool GameRunState::RunStateFlag(int32_t flag)
{
    return g_Game != nullptr && g_Game->GetStateFlag(flag);
}

void GameRunState::SetRunStateFlag(int32_t flag, bool on)
{
    if (g_Game != nullptr)
        g_Game->SetStateFlag(flag, on);
}

uint32_t GameRunState::SeedForcedCurses()
{
    return g_Game != nullptr ? g_Game->GetCursesFromSeedEffects() : 0;
}

uint32_t GameRunState::SeedBlockedCurses()
{
    return g_Game != nullptr ? g_Game->GetCursesBlockedBySeedEffects() : 0;
}

int32_t GameRunState::SeedFloorCounter()
{
    // The floor name value is reported just while the SeedRepeatFloors effect is on; otherwise the
    // counter reads 0.
    return g_Game != nullptr && g_Game->HasSeedEffect(SeedRepeatFloors) ? g_Game->GetFloorNameValue() : 0;
}

// The first player's character; 0 before a run has players.
int32_t GameRunState::PlayerType()
{
    const Entity_Player* first = g_Game != nullptr ? g_Game->GetPlayer(0) : nullptr;
    return first != nullptr ? first->PlayerType : 0;
}

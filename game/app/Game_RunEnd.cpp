/*
 * Ends a run, carries out queued run requests and rewinds to the rerun record. End takes one of
 * two paths: a daily run goes through its own counters and score screen, another run through the
 * saved run, the Manager's win or loss records and an ending scene. CarryOutRunRequests empties
 * m_runRequests and sends each request to the method that handles it, End among them. The rewind
 * and ForgetRerunPocketCard both work on m_rerunState and do nothing unless m_run.RerunValid is
 * set.
 */
#include <algorithm>

#include "System/Log.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/RunRuleIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "items/ItemConfig.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

// The scene of each ending from 2 on; 0 for none. The third ending's scene follows the
// floor-ending counter.
constexpr int kEndingCutscenes[] = {0, 0, 3, 2, 15, 16, 18, 17, 19, 21, 20, 22, 23};
constexpr int kFloorEndingFirstCutscene = 4;
constexpr uint32_t kFloorEndingCutsceneCount = 11;
constexpr int32_t kFloorEnding = 3;
constexpr float kChallengeFadeoutSpeed = 0.04f;

bool AnyModEnabled()
{
    return g_ModManager.AnyModEnabled();
}

PersistentGameData* SlotData()
{
    return g_Manager != nullptr ? &g_Manager->GetPersistentGameData() : nullptr;
}

// Counters are moved by differences, so clearing one adds its negative: a counter at 7 gets -7.
void BringToZero(PersistentGameData& data, int32_t counter)
{
    data.IncreaseEventCounter(counter, -static_cast<int32_t>(data.GetEventCounter(counter)));
}

int CutsceneOfEnding(int32_t ending)
{
    if (ending == kFloorEnding)
    {
        const PersistentGameData* data = SlotData();
        const uint32_t floors = data != nullptr ? data->GetEventCounter(EventFloorEndings) : 0;
        // A counter of 1 gives scene 4 and 11 gives scene 14. At 0 or from 12 on the table below
        // decides, and its entry 3 is scene 2.
        if (floors >= 1 && floors <= kFloorEndingCutsceneCount)
            return kFloorEndingFirstCutscene + static_cast<int>(floors) - 1;
    }
    // The table has 13 entries, so endings 0 to 12 are looked up and others get 0, which
    // StartEndingScene takes as no scene.
    if (ending < 0 || ending >= static_cast<int32_t>(std::size(kEndingCutscenes)))
        return 0;
    return kEndingCutscenes[ending];
}

bool HoldsRewindItem(const Entity_Player& player)
{
    return player.GetActiveItem(0) == CollectibleRewindCharge ||
           player.Actives.SecondaryActiveItem.Item == CollectibleRewindCharge;
}

int32_t RewindItemMaxCharge()
{
    if (g_Manager == nullptr)
        return 0;
    const ItemConfig::Item* item = g_Manager->GetItemConfig().GetCollectible(CollectibleRewindCharge);
    return item != nullptr ? item->MaxCharges : 0;
}

// The rewinding item keeps what it held before the rewind: up to its maximum as charge, the
// rest as battery charge.
void KeepRewindCharge(Entity_Player& player, int32_t chargeBefore)
{
    if (!HoldsRewindItem(player))
        return;
    // With a maximum of 6 and 8 held before, ActiveCharge gets 6 and BatteryCharge 2; with 4 held
    // they get 4 and 0. A missing Manager or item config makes the maximum 0.
    const int32_t maximum = RewindItemMaxCharge();
    const int32_t charge = std::min(chargeBefore, maximum);
    if (player.GetActiveItem(0) == CollectibleRewindCharge)
    {
        player.Actives.ActiveCharge = charge;
        player.Actives.BatteryCharge = std::max(0, chargeBefore - maximum);
    }
    else
    {
        player.Actives.SecondaryActiveItem.Charge = charge;
    }
}

} // namespace

void Game::End(int32_t ending)
{
    const bool died = ending == EndingDeath;
    if (m_dailyChallenge.IsActive())
    {
        EndDailyRun(ending);
    }
    else
    {
        if (died)
            DeleteSavedRun();
        RecordRunResult(ending);
        StartEndingScene(ending);
    }
    // Lua hears of the end last, when the result is recorded and the scene or score screen has
    // been asked for.
    LuaCallbacks::PostGameEnd(died);
}

void Game::DiscardSavedRun()
{
    DeleteSavedRun();
}

void Game::CarryOutRunRequests()
{
    RunRequest request;
    while (m_runRequests.Pop(request))
        CarryOut(request);
}

void Game::CarryOut(const RunRequest& request)
{
    switch (request.What)
    {
    case RunRequest::Kind::EndRun:
        End(request.First);
        break;
    case RunRequest::Kind::DiscardSavedRun:
        DiscardSavedRun();
        break;
    case RunRequest::Kind::FinishChallenge:
        FinishChallenge();
        break;
    case RunRequest::Kind::ForgetRerunPocketCard:
        ForgetRerunPocketCard(request.First);
        break;
    case RunRequest::Kind::CountPickup:
        m_scoreSheet.CountPickup(request.First, request.Second);
        break;
    case RunRequest::Kind::ScoreRoomExplored:
        m_scoreSheet.CountRoomVisit(request.First, request.Second);
        break;
    case RunRequest::Kind::ScoreRoomCleared:
        m_scoreSheet.CountRoom(request.First, request.Second, request.Flag);
        break;
    case RunRequest::Kind::CountAngelKill:
        // The run's angel kills are the score sheet's special boss kills.
        ++m_scoreSheet.SpecialBossKills;
        break;
    case RunRequest::Kind::UnlockAchievement:
        Run::UnlockAchievement(request.First);
        break;
    default:
        CarryOutOnSaveSlot(request);
        break;
    }
}

// The first of the rerun record's pocket slots holding the card empties and the slots after it
// move up.
void Game::ForgetRerunPocketCard(int32_t card)
{
    if (!m_run.RerunValid)
        return;
    auto& pockets = m_rerunState.Player.Pockets;
    for (size_t slot = 0; slot < pockets.size(); ++slot)
    {
        if (pockets[slot].IsCard == 0 || pockets[slot].Id != card)
            continue;
        for (size_t next = slot + 1; next < pockets.size(); ++next)
            pockets[next - 1] = pockets[next];
        // After the move the last slot still holds a copy of its old content. In three slots,
        // cards 5, 8, 9 without the 5 would otherwise read 8, 9, 9 instead of 8, 9, 0.
        pockets.back().Id = 0;
        return;
    }
}

void Game::EndDailyRun(int32_t ending)
{
    SetReadOnly(false);
    PersistentGameData* data = SlotData();
    if (data != nullptr && !m_dailyChallenge.IsPractice())
    {
        if (ending == EndingDeath)
        {
            BringToZero(*data, EventDailyStreak);
        }
        else
        {
            data->IncreaseEventCounter(EventDailyStreak, 1);
            data->IncreaseEventCounter(EventDailyWins, 1);
        }
        // This write goes straight into the record and not through IncreaseEventCounter, so Dirty
        // is set by hand.
        data->EditRecord().Counters[EventDailyPlayedToday] = 0;
        data->Dirty = true;
    }
    SetReadOnly(true);
    // The ending has to be in the sheet before GetFinalScore works from it, and the score has to
    // be worked out before ShowScore gets the sheet.
    m_scoreSheet.Ending = ending;
    if (ending != EndingDeath)
        RecordDeepestStage();
    GetFinalScore();
    m_leaderboard.ShowScore(m_dailyChallenge.GetDate(), m_scoreSheet, !m_dailyChallenge.IsPractice());
}

void Game::RecordRunResult(int32_t ending)
{
    if (g_Manager == nullptr)
        return;
    if (ending == EndingDeath)
    {
        g_Manager->RecordRunLost();
        return;
    }
    g_Manager->RecordRunWon();
    // The rerun record is written only for a win outside a challenge. The achievement is read
    // after RecordRunWon, so if that call unlocks it, this run is saved too.
    if (Challenge == 0 && g_Manager->GetPersistentGameData().IsAchievementUnlocked(AchievementRerun))
        g_Manager->SaveRerunState();
}

void Game::StartEndingScene(int32_t ending)
{
    if (ending == EndingDeath)
    {
        Log(LOG_INFO, "The run ended in death: the death screen is requested\n");
        m_deathScreen.Show();
        return;
    }
    const int cutscene = CutsceneOfEnding(ending);
    if (cutscene != 0 && g_Manager != nullptr)
        g_Manager->RequestCutscene(cutscene, true);
}

void Game::DeleteSavedRun()
{
    if (g_Manager != nullptr)
        g_Manager->DeleteGameState();
}

void Game::FinishChallenge()
{
    // The method ends by starting a fadeout, so a second request that arrives while the screen is
    // fading does nothing.
    if (m_run.FadeoutLevel > 0.0f)
        return;
    PersistentGameData* data = SlotData();
    if (Challenge != 0 && !AnyModEnabled() && data != nullptr)
    {
        SetReadOnly(false);
        data->CompleteChallenge(Challenge);
        SetReadOnly(true);
    }
    if (g_Manager != nullptr)
        g_Manager->GetAchievementPopup().suppressed = 1;
    if (!m_dailyChallenge.IsActive())
        DeleteSavedRun();
    Fadeout(kChallengeFadeoutSpeed, FadeoutTarget::MenuScreen1);
}

void Game::RestoreRerunState(Entity_Player* player)
{
    if (!m_run.RerunValid)
        return;
    // Read before anything is rewound, as one sum of main and battery charge; KeepRewindCharge
    // splits it again afterwards.
    const int32_t chargeBefore = player != nullptr ? player->Actives.ActiveCharge + player->Actives.BatteryCharge : 0;
    RemoveFriendsBeforeRewind();
    m_restoringRerun = 1;
    LoadFromGameState(m_rerunState);
    m_restoringRerun = 0;
    if (PersistentGameData* data = SlotData())
    {
        for (int32_t i = 0; i < GameState::kEventCounterCount; ++i)
        {
            const uint32_t saved = m_rerunState.EventCounters[static_cast<size_t>(i)];
            const uint32_t now = data->GetEventCounter(i);
            // The difference is taken unsigned and then read as signed, so counters can also go
            // down: saved 5 against 8 now gives -3, saved 8 against 5 gives 3.
            if (saved != now)
                data->IncreaseEventCounter(i, static_cast<int32_t>(saved - now));
        }
    }
    // Counted in the record itself and after the load, so the number keeps growing when the same
    // record is rewound to again.
    ++m_rerunState.RewindCount;
    if (player != nullptr)
        KeepRewindCharge(*player, chargeBefore);
    if (Room* room = GetRoom())
        room->Update();
}

// Familiars and friendly enemies are made again by the restored run, so the old ones go.
void Game::RemoveFriendsBeforeRewind()
{
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    for (Entity* entity : room->GetEntities()->GetUpdateList())
    {
        if (entity == nullptr)
            continue;
        const bool friendlyNpc = entity->Type >= EntNpcFirst && entity->Type <= EntNpcLast &&
                                 entity->HasEntityFlags(EntityFlag::Friendly);
        if (entity->Type == EntFamiliar || friendlyNpc)
            entity->Remove();
    }
}

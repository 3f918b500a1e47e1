#include "app/GameRoomHost.h"

#include <lua.hpp>

#include "Input/Manager.h"
#include "System/Log.h"
#include "app/ConfigSwitches.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/SeedEffectIds.h"
#include "level/FloorGenerationInputs.h"
#include "lua/LuaEngine.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"
#include "save/PersistentGameData.h"

using ZIRK::Math::Vector2;

namespace {

// The action that skips the versus screen; any device counts.
constexpr int kSkipAction = 14;
constexpr int kAnyDevice = -1;

void FillChallenge(FloorGenerationInputs& inputs)
{
    inputs.Challenge = g_Game->Challenge;
    if (inputs.Challenge == 0 || g_Manager == nullptr)
        return;
    const Challenge& challenge = g_Manager->GetChallenge(inputs.Challenge);
    inputs.AltFinalBoss = challenge.altfinalboss;
    inputs.ChallengeRouteFlag = challenge.altpath;
    inputs.ChallengeForcedCurses = static_cast<uint32_t>(challenge.getcurse);
    inputs.ChallengeBlockedCurses = static_cast<uint32_t>(challenge.cursefilter);
    inputs.ChallengeEndStage = challenge.endstage;
    for (int32_t type : challenge.roomfilter)
        if (type >= 0 && type < FloorGenerationInputs::kExcludableRoomTypes)
            inputs.ExcludedRoomTypes |= 1u << type;
}

// A daily run leaves out the room types its day filters, on top of any challenge's.
void FillDailyRoomFilter(FloorGenerationInputs& inputs)
{
    const DailyChallenge& daily = g_Game->GetDailyChallenge();
    for (int32_t type = 0; type < FloorGenerationInputs::kExcludableRoomTypes; ++type)
        if (daily.IsRoomFiltered(type))
            inputs.ExcludedRoomTypes |= 1u << type;
}

void FillProgress(FloorGenerationInputs& inputs)
{
    // A debug run counts every achievement as unlocked.
    if (g_Game->IsDebugRun())
    {
        inputs.Achievements.set();
        return;
    }
    if (g_Manager == nullptr)
        return;
    const PersistentGameData& data = g_Manager->GetPersistentGameData();
    for (int32_t id = 0; id < FloorGenerationInputs::kMaxAchievements; ++id)
        inputs.Achievements.set(static_cast<size_t>(id), data.IsAchievementUnlocked(id));
    inputs.CurseOddsRaised = data.GetEventCounter(EventCursesMoreOften) > 0;
}

void FillFirstPlayer(FloorGenerationInputs& inputs)
{
    if (g_Game->GetNumPlayers() == 0)
        return;
    const Entity_Player* player = g_Game->GetPlayer(0);
    if (player == nullptr)
        return;
    for (int32_t trinket : player->Inventory.Trinkets)
        if (trinket > 0)
            inputs.Trinkets.push_back(trinket);
    for (int32_t id = 1; id < PlayerInventory::kCollectibleCount; ++id)
        if (player->Inventory.CollectibleNum[id] > 0)
            inputs.Collectibles.push_back(id);
    inputs.ActiveItem = player->GetActiveItem(0);
    inputs.PlayerType = player->PlayerType;
    inputs.Keys = player->GetNumKeys();
    inputs.Coins = player->GetNumCoins();
    inputs.RedHearts = player->Health.Hearts;
    inputs.SoulHearts = player->Health.SoulHearts;
    inputs.HeartContainers = player->Health.MaxHearts;
    inputs.BoneHearts = player->Health.BoneHearts;
}

} // namespace

bool GameRoomHost::IsNextStageAvailable()
{
    return g_Game != nullptr && g_Game->GetLevel().IsNextStageAvailable();
}

bool GameRoomHost::WaterSurfaceEnabled()
{
    return IsWaterSurfaceEnabled();
}

int32_t GameRoomHost::AddShopVisit()
{
    if (g_Game == nullptr)
        return 0;
    g_Game->AddShopVisit();
    return g_Game->GetShopVisitCount();
}

void GameRoomHost::AddTreasureRoomVisit()
{
    if (g_Game != nullptr)
        g_Game->AddTreasureRoomsVisited();
}

void GameRoomHost::ResetRoomBlacklist()
{
    if (g_Game != nullptr)
        g_Game->GetItemPool().ResetRoomBlacklist();
}

bool GameRoomHost::IsCollectibleTaken(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().IsCollectibleRemoved(id);
}

void GameRoomHost::ShowItemText(const std::string& title, const std::string& subtitle)
{
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowItemText(title, subtitle);
}

int32_t GameRoomHost::PoolForRoom(int32_t roomType, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetPoolForRoom(roomType, seed) : 0;
}

void GameRoomHost::CollectScriptGarbage()
{
    lua_State* state = g_LuaEngine != nullptr ? g_LuaEngine->GetState() : nullptr;
    if (state == nullptr)
        return;
    lua_gc(state, LUA_GCCOLLECT, 0);
    Log(LOG_INFO, "Lua mem usage: %d KB and %d bytes\n", lua_gc(state, LUA_GCCOUNT, 0), lua_gc(state, LUA_GCCOUNTB, 0));
}

Ambush* GameRoomHost::RunningAmbush()
{
    return g_Game != nullptr ? &g_Game->GetAmbush() : nullptr;
}

void GameRoomHost::ScoreRoomExplored(int32_t roomType, int32_t layoutShape)
{
    if (g_Game != nullptr)
        g_Game->GetScoreSheet().CountRoomVisit(roomType, layoutShape);
}

void GameRoomHost::ScoreRoomCleared(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge)
{
    if (g_Game != nullptr)
        g_Game->GetScoreSheet().CountRoom(roomType, layoutShape, floorHasBossChallenge);
}

int32_t GameRoomHost::DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCard(seed, playing, runes, onlyRunes) : 0;
}

Level* GameRoomHost::CurrentLevel()
{
    return g_Game != nullptr ? &g_Game->GetLevel() : nullptr;
}

Room* GameRoomHost::CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

RoomConfig* GameRoomHost::Rooms()
{
    return g_Game != nullptr ? &g_Game->GetRoomConfig() : nullptr;
}

void GameRoomHost::ChangeRoom(int32_t roomIndex)
{
    if (g_Game != nullptr)
        g_Game->ChangeRoom(roomIndex);
}

void GameRoomHost::RestoreRerunState(Entity_Player* player)
{
    if (g_Game != nullptr)
        g_Game->RestoreRerunState(player);
}

bool GameRoomHost::IsStageFaderActive()
{
    return g_Game != nullptr && g_Game->GetStageTransition().IsActive();
}

void GameRoomHost::SetHudVisible(bool visible)
{
    if (g_Game != nullptr)
        g_Game->GetHUD().Visible = visible;
}

void GameRoomHost::RequestHudRefresh()
{
    // Not built yet: the HUD redraws every frame anyway.
}

int32_t GameRoomHost::PlayerType()
{
    // Not built yet: every player plays the first character.
    return 0;
}

bool GameRoomHost::IsSkipTriggered()
{
    const std::optional<bool> hooked =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionTriggered, kSkipAction);
    if (hooked.has_value())
        return *hooked;
    return ZIRK::Input::g_InputManager.IsActionTriggered(kSkipAction, kAnyDevice);
}

uint32_t GameRoomHost::SeedForcedCurses()
{
    return g_Game != nullptr ? g_Game->GetCursesFromSeedEffects() : 0;
}

uint32_t GameRoomHost::SeedBlockedCurses()
{
    return g_Game != nullptr ? g_Game->GetCursesBlockedBySeedEffects() : 0;
}

int32_t GameRoomHost::SeedFloorCounter()
{
    return g_Game != nullptr && g_Game->HasSeedEffect(SeedRepeatFloors) ? g_Game->GetFloorNameValue() : 0;
}

void GameRoomHost::LiftCurseDarkness()
{
    if (g_Game != nullptr)
        g_Game->LiftCurseDarkness();
}

// The name also reaches the log, for whoever follows a run there.
void GameRoomHost::ShowFloorName(const std::string& title, const std::string& subtitle, bool sticky, bool alternate)
{
    Log(LOG_INFO, "Floor: %s%s%s\n", title.c_str(), subtitle.empty() ? "" : " - ", subtitle.c_str());
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowItemText(title, subtitle, sticky, alternate);
}

void GameRoomHost::RefreshMinimap()
{
    if (g_Game != nullptr)
        g_Game->GetMinimap().Refresh(g_Game->MakeHudFrame());
}

bool GameRoomHost::FillFloorInputs(FloorGenerationInputs& inputs)
{
    if (g_Game == nullptr)
        return false;
    inputs.Difficulty = g_Game->Difficulty;
    const DailyChallenge& daily = g_Game->GetDailyChallenge();
    inputs.DailyRunActive = daily.IsActive();
    if (inputs.DailyRunActive)
    {
        inputs.DailySpecialDate = daily.GetSpecialDateIdOfDay();
        inputs.DailyGoalStage = daily.GetEndStage();
        inputs.AltFinalBoss = daily.GoesToFinalBoss();
        inputs.DailyRouteFlag = daily.IsAltPath();
    }
    inputs.VictoryLaps = g_Game->GetVictoryLap();
    FillChallenge(inputs);
    FillDailyRoomFilter(inputs);
    const Seeds& seeds = g_Game->GetSeeds();
    inputs.StartSeedSet = seeds.IsInitialized();
    // The seeds' own query reports an unset start seed on every call: ask only when it is set.
    if (inputs.StartSeedSet)
        for (int32_t stage = 0; stage < Seeds::kStageCount; ++stage)
            inputs.StageSeeds[static_cast<size_t>(stage)] = seeds.GetStageSeed(stage);
    inputs.WaveDonationCounter = g_Game->GetDonationModWave();
    inputs.DevilRoomDeals = g_Game->GetDevilRoomDeals();
    inputs.AngelDonationCounter = g_Game->GetDonationModAngel();
    for (int32_t flag = 0; flag < Game::kStateFlagCount && flag < FloorGenerationInputs::kMaxRunStateFlags; ++flag)
        inputs.SetStateFlag(flag, g_Game->GetStateFlag(flag));
    FillProgress(inputs);
    FillFirstPlayer(inputs);
    return true;
}

void GameRoomHost::StoreFloorInputs(const FloorGenerationInputs& inputs)
{
    if (g_Game == nullptr)
        return;
    g_Game->SetDonationModWave(inputs.WaveDonationCounter);
    for (int32_t flag = 0; flag < Game::kStateFlagCount && flag < FloorGenerationInputs::kMaxRunStateFlags; ++flag)
        g_Game->SetStateFlag(flag, inputs.GetStateFlag(flag));
}

void GameRoomHost::ClearAngelDonations()
{
    if (g_Game != nullptr)
        g_Game->ClearDonationModAngel();
}

// The run's angel kills are the score sheet's special boss kills.
void GameRoomHost::CountAngelKill()
{
    if (g_Game != nullptr)
        ++g_Game->GetScoreSheet().SpecialBossKills;
}

void GameRoomHost::TriggerPlayersNewStage()
{
    if (g_Game == nullptr)
        return;
    PlayerManager& players = g_Game->GetPlayerManager();
    for (int32_t i = 0; i < players.GetNumPlayers(); ++i)
        players.GetPlayerAt(i)->TriggerNewStage();
}

void GameRoomHost::CaptureRerunState()
{
    if (g_Game != nullptr)
        g_Game->CaptureRerunState();
}

void GameRoomHost::SaveChangedProgress()
{
    // The record clears its changed mark only once a save succeeded, so a failed write is
    // tried again at the next room.
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().Save(true);
}

// Not built yet: the room transition has no maze shift; the room changes without it.
void GameRoomHost::StartMazeShift()
{
}

bool GameRoomHost::RunStateFlag(int32_t flag)
{
    return g_Game != nullptr && g_Game->GetStateFlag(flag);
}

void GameRoomHost::SetRunStateFlag(int32_t flag, bool on)
{
    if (g_Game != nullptr)
        g_Game->SetStateFlag(flag, on);
}

void GameRoomHost::ShowStageOnNightmareBar(int32_t stage, int32_t stageType)
{
    if (g_Manager != nullptr)
        g_Manager->GetNightmareScene().SetStageIcon(stage, stageType);
}

int32_t GameRoomHost::CameraStyle()
{
    return g_Manager != nullptr ? g_Manager->GetOptions().CameraStyle : 1;
}

int32_t GameRoomHost::ScreenShakeCountdown()
{
    return g_Game != nullptr ? g_Game->GetScreenShakeCountdown() : 0;
}

void GameRoomHost::SetScreenShakeOffset(const Vector2& offset)
{
    if (g_Game != nullptr)
        g_Game->ScreenShakeOffset = offset;
}

Entity* GameRoomHost::PlayerWeaponEntity()
{
    Entity_Player* player = g_Game != nullptr ? g_Game->GetPlayer(0) : nullptr;
    return player != nullptr ? player->WeaponEntity.Get() : nullptr;
}

void GameRoomHost::ShakeScreen(int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->ShakeScreen(frames);
}

RoomHost::RunContext GameRoomHost::CurrentRunContext()
{
    RunContext context;
    if (g_Game == nullptr)
        return context;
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
    return context;
}

bool GameRoomHost::IsInItemHistory(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemHistory().Contains(id);
}

bool GameRoomHost::RemoveCollectibleFromPools(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveCollectible(id);
}

int32_t GameRoomHost::DrawPoolCollectible(int32_t pool, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCollectible(pool, true, seed) : 0;
}

int32_t GameRoomHost::LastLevelWithDamage()
{
    return g_Game != nullptr ? g_Game->GetLastLevelWithDamage() : 0;
}

void GameRoomHost::IncreaseLevelCounter(int32_t stage)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().IncreaseLevelCounter(stage);
}

void GameRoomHost::AddBeatenBoss(int32_t id)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().AddBoss(id);
}

void GameRoomHost::AddBeatenMiniBoss(int32_t id)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().AddMiniBoss(id);
}

void GameRoomHost::IncreaseEventCounter(int32_t counter)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().IncreaseEventCounter(counter, 1);
}

int32_t GameRoomHost::EventCounter(int32_t counter)
{
    return g_Manager != nullptr ? g_Manager->GetPersistentGameData().GetEventCounter(counter) : 0;
}

void GameRoomHost::SetCompletionMark(int32_t mark, int32_t playerType, bool hard)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().SetCompletionMark(mark, playerType, hard);
}

void GameRoomHost::EndRun(int32_t ending)
{
    if (g_Game != nullptr)
        g_Game->End(ending);
}

int32_t GameRoomHost::DrawTrinket()
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetTrinket() : 0;
}

int32_t GameRoomHost::RunTimeCounter()
{
    return g_Game != nullptr ? g_Game->GetRunTime() : 0;
}

int32_t GameRoomHost::BossRushParTime()
{
    return g_Game != nullptr ? g_Game->BossRushParTime : 0;
}

int32_t GameRoomHost::PaleFleshParTime()
{
    return g_Game != nullptr ? g_Game->StageNineParTime : 0;
}

int32_t GameRoomHost::LastDevilRoomStage()
{
    return g_Game != nullptr ? g_Game->GetLastDevilRoomStage() : 0;
}

void GameRoomHost::SetLastDevilRoomStage(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->SetLastDevilRoomStage(stage);
}

bool GameRoomHost::IsModifiedRun()
{
    return g_Game != nullptr && g_Game->IsModifiedRun();
}

void GameRoomHost::SetProgressReadOnly(bool readOnly)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().SetReadOnly(readOnly);
}

void GameRoomHost::ShowVictoryLapPrompt()
{
    if (g_Game != nullptr)
        g_Game->ShowVictoryLapPrompt();
}

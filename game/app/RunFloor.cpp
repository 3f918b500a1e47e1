#include "core/RunFloor.h"

#include "System/Log.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/ids/SeedEffectIds.h"
#include "level/FloorGenerationInputs.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

namespace {

// The persistent event counter whose first count makes curses come more often.
constexpr int32_t kCurseOddsCounter = 11;

void FillChallenge(FloorGenerationInputs& inputs)
{
    inputs.Challenge = g_Game->Challenge;
    if (inputs.Challenge == 0 || g_Manager == nullptr)
        return;
    const Challenge& challenge = g_Manager->GetChallenge(inputs.Challenge);
    inputs.AltFinalBoss = challenge.altfinalboss;
    inputs.ChallengeForcedCurses = static_cast<uint32_t>(challenge.getcurse);
    inputs.ChallengeBlockedCurses = static_cast<uint32_t>(challenge.cursefilter);
    inputs.ChallengeEndStage = challenge.endstage;
    for (int32_t type : challenge.roomfilter)
        if (type >= 0 && type < 32)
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
    inputs.CurseOddsRaised = data.GetEventCounter(kCurseOddsCounter) > 0;
}

void FillFirstPlayer(FloorGenerationInputs& inputs)
{
    if (g_Game->GetNumPlayers() == 0)
        return;
    const Entity_Player* player = g_Game->GetPlayer(0);
    if (player == nullptr)
        return;
    for (int32_t trinket : player->Trinkets)
        if (trinket > 0)
            inputs.Trinkets.push_back(trinket);
    for (int32_t id = 1; id < Entity_Player::kCollectibleCount; ++id)
        if (player->CollectibleNum[id] > 0)
            inputs.Collectibles.push_back(id);
    inputs.ActiveItem = player->GetActiveItem(0);
    inputs.PlayerType = player->PlayerType;
    inputs.Keys = player->GetNumKeys();
    inputs.Coins = player->GetNumCoins();
    inputs.RedHearts = player->Hearts;
    inputs.SoulHearts = player->SoulHearts;
    inputs.HeartContainers = player->MaxHearts;
    inputs.BoneHearts = player->BoneHearts;
}

} // namespace

namespace Run {

uint32_t SeedForcedCurses()
{
    return g_Game != nullptr ? g_Game->GetCursesFromSeedEffects() : 0;
}

uint32_t SeedBlockedCurses()
{
    return g_Game != nullptr ? g_Game->GetCursesBlockedBySeedEffects() : 0;
}

int32_t SeedFloorCounter()
{
    return g_Game != nullptr && g_Game->HasSeedEffect(SeedRepeatFloors) ? g_Game->GetFloorNameValue() : 0;
}

void LiftCurseDarkness()
{
    if (g_Game != nullptr)
        g_Game->LiftCurseDarkness();
}

// Not built yet: the HUD's floor banner; the name reaches the log.
void ShowFloorName(const std::string& title, const std::string& subtitle, bool, bool)
{
    Log(LOG_INFO, "Floor: %s%s%s\n", title.c_str(), subtitle.empty() ? "" : " - ", subtitle.c_str());
}

// Not built yet: the HUD's text lines; the text reaches the log.
void ShowHudText(const std::string& text)
{
    Log(LOG_INFO, "HUD text: %s\n", text.c_str());
}

// Not built yet: the minimap draws nothing, so there is nothing to redraw.
void RefreshMinimap()
{
}

} // namespace Run

namespace Run {

bool FillFloorInputs(FloorGenerationInputs& inputs)
{
    if (g_Game == nullptr)
        return false;
    inputs.Difficulty = g_Game->Difficulty;
    inputs.DailyRunActive = g_Game->GetDailyChallenge().IsActive();
    // Not built yet: the daily run keeps no special date, goal stage or room filter.
    inputs.DailySpecialDate = 0;
    inputs.VictoryLaps = g_Game->GetVictoryLap();
    FillChallenge(inputs);
    const Seeds& seeds = g_Game->GetSeeds();
    inputs.StartSeedSet = seeds.IsInitialized();
    // The seeds' own query reports an unset start seed on every call: ask only when it is set.
    if (inputs.StartSeedSet)
        for (int32_t stage = 0; stage < Seeds::kStageCount; ++stage)
            inputs.StageSeeds[static_cast<size_t>(stage)] = seeds.GetStageSeed(stage);
    inputs.GreedDonationCounter = g_Game->GetDonationModGreed();
    inputs.DevilRoomDeals = g_Game->GetDevilRoomDeals();
    inputs.AngelDonationCounter = g_Game->GetDonationModAngel();
    // Not built yet: the challenge and daily-run records keep no route flag; it reads unset.
    inputs.ChallengeRouteFlag = false;
    inputs.DailyRouteFlag = false;
    for (int32_t flag = 0; flag < Game::kStateFlagCount && flag < FloorGenerationInputs::kMaxRunStateFlags; ++flag)
        inputs.SetStateFlag(flag, g_Game->GetStateFlag(flag));
    FillProgress(inputs);
    FillFirstPlayer(inputs);
    return true;
}

void StoreFloorInputs(const FloorGenerationInputs& inputs)
{
    if (g_Game == nullptr)
        return;
    g_Game->SetDonationModGreed(inputs.GreedDonationCounter);
    for (int32_t flag = 0; flag < Game::kStateFlagCount && flag < FloorGenerationInputs::kMaxRunStateFlags; ++flag)
        g_Game->SetStateFlag(flag, inputs.GetStateFlag(flag));
}

void ClearAngelDonations()
{
    if (g_Game != nullptr)
        g_Game->ClearDonationModAngel();
}

void TriggerPlayersNewStage()
{
    if (g_Game == nullptr)
        return;
    PlayerManager& players = g_Game->GetPlayerManager();
    for (int32_t i = 0; i < players.GetNumPlayers(); ++i)
        players.GetPlayerAt(i)->TriggerNewStage();
}

void CaptureRerunState()
{
    if (g_Game != nullptr)
        g_Game->CaptureRerunState();
}

void SaveChangedProgress()
{
    // The record clears its changed mark only once a save succeeded, so a failed write is
    // tried again at the next room.
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().Save(true);
}

// Not built yet: the room transition has no maze shift; the room changes without it.
void StartMazeShift()
{
}

bool RunStateFlag(int32_t flag)
{
    return g_Game != nullptr && g_Game->GetStateFlag(flag);
}

void SetRunStateFlag(int32_t flag, bool on)
{
    if (g_Game != nullptr)
        g_Game->SetStateFlag(flag, on);
}

void ShowStageOnNightmareBar(int32_t stage, int32_t stageType)
{
    if (g_Manager != nullptr)
        g_Manager->GetNightmareScene().SetStageIcon(stage, stageType);
}

} // namespace Run

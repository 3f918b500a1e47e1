/*
 * Gives cutscenes their music, screen layout and facts about the run, and records the scenes
 * watched. Music, options, layout and saved progress come through the manager, while seed, player
 * and times come from the game, so some answers are available before a run exists.
 */
#include "cutscene/SceneRunFacts.h"

#include "Graphics/PC/Manager.h"
#include "Platform/DisplayLoss.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/ids/AchievementIds.h"
#include "entity/PlayerConfig.h"
#include "entity/RunStateServices.h"
#include "player/Entity_Player.h"

namespace Run {

Music* SceneMusic()
{
    return g_Manager != nullptr ? &g_Manager->GetMusic() : nullptr;
}

float SceneMusicVolume()
{
    // Music that is switched off counts as volume 0 whatever the option says; otherwise the
    // option's own value is returned.
    if (g_Manager == nullptr || !g_Manager->GetMusic().IsEnabled())
        return 0.0f;
    return g_Manager->GetOptions().MusicVolume;
}

void CountCutsceneWatched(int32_t id)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().CountCutsceneWatched(id);
}

// A lost display reports no sizes worth laying out; the main loop closes down instead.
void LayOutCutscene(bool letterbox)
{
    if (g_Manager != nullptr && !ZIRK::Platform::IsDisplayLost())
        g_Manager->ComputeCutsceneLayout(ZIRK::Graphics::g_GraphicsManager.GetWidth(),
                                         ZIRK::Graphics::g_GraphicsManager.GetHeight(), letterbox);
}

// The counterpart of LayOutCutscene for normal play, with the same two conditions: on a lost
// display the layout in use stays as it is.
void LayOutGame()
{
    if (g_Manager != nullptr && !ZIRK::Platform::IsDisplayLost())
        g_Manager->ComputeRenderLayout(ZIRK::Graphics::g_GraphicsManager.GetWidth(),
                                       ZIRK::Graphics::g_GraphicsManager.GetHeight());
}

uint32_t RunStartSeed()
{
    return g_Game != nullptr ? g_Game->GetSeeds().GetStartSeed() : 0;
}

int32_t FirstPlayerType()
{
    // The player count is tested before player 0 is asked for, because asking with an empty list
    // is reported as an error.
    const Entity_Player* first = g_Game != nullptr && g_Game->GetNumPlayers() > 0 ? g_Game->GetPlayer(0) : nullptr;
    // -1 means there is no first player.
    return first != nullptr ? first->PlayerType : -1;
}

std::string BigPortraitPath(int32_t playerType)
{
    return PlayerConfig::GetPlayer(playerType).BigPortrait;
}

bool IsWaveRun()
{
    return g_Game != nullptr && g_Game->IsWaveMode();
}

bool ShowsLongFloorBar()
{
    if (g_Manager == nullptr)
        return false;
    // The achievement settles it in any manager state. Without it, the bar is long only during the
    // game state of a daily or debug run.
    if (g_Manager->GetPersistentGameData().IsAchievementUnlocked(AchievementFirstWin))
        return true;
    // Taken by reference, so this reads the manager's own request and not a copy.
    const Manager::RunStartRequest& run = g_Manager->GetRunStartRequest();
    return g_Manager->GetState() == Manager::STATE_GAME && (run.daily.IsActive() || run.debugRun);
}

// The challenge's last stage, else the daily run's; 0 for a run without either.
int32_t RunEndStage()
{
    return RunState().CurrentRunContext().EndStage;
}

int32_t RunTime()
{
    return g_Game != nullptr ? g_Game->GetRunTime() : 0;
}

// The first of the run's par times; the bar's clock measures the run against it.
int32_t RunParTime()
{
    // Without a game the par time is 0, so test for that before dividing by it.
    return g_Game != nullptr ? g_Game->BossRushParTime : 0;
}

} // namespace Run

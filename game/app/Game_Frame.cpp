#include <algorithm>

#include "Input/Manager.h"
#include "Platform/Clock.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/LuaCallbacks.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RunRuleIds.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/Entity.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

constexpr int kRestartAction = 16;
constexpr int kAnyDevice = -1;
// Passes the restart action is held before the run restarts.
constexpr int32_t kRestartHoldPasses = 60;
// The HUD's pickup display shows itself every second of play.
constexpr int32_t kPickupDisplayInterval = 30;
constexpr float kDarkenStep = 1.0f / 21.0f;
constexpr float kLightenStep = 1.0f / 30.0f;
// Menu screens the fade-out targets lead to.
constexpr int kMenuScreen1 = 1;
constexpr int kMenuScreen2 = 2;
constexpr int kMenuScreen3 = 3;
const ZIRK::Graphics::Color kOpaqueBlack(0xFF000000u);

bool IsRestartHeld()
{
    const std::optional<bool> hooked =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionPressed, kRestartAction);
    if (hooked.has_value())
        return *hooked;
    return ZIRK::Input::g_InputManager.IsActionPressed(kRestartAction, kAnyDevice);
}

uint32_t LoadingImageTime()
{
    return g_Manager != nullptr ? g_Manager->GetLoadingImageTime() : 0;
}

void RequestMenu(int screen)
{
    if (g_Manager != nullptr)
        g_Manager->RequestMenu(screen, kOpaqueBlack);
}

uint32_t EventCounter(int32_t counter)
{
    return g_Manager != nullptr ? g_Manager->GetPersistentGameData().GetEventCounter(counter) : 0;
}

void AddToEventCounter(int32_t counter, int32_t amount)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().IncreaseEventCounter(counter, amount);
}

} // namespace

void Game::HandleFrameInput()
{
    UpdateRestartHold();
    const bool consoleWasOpen = m_console.IsOpen();
    m_console.Update();
    // The key that closes the console is not also read by the screens under it.
    if (consoleWasOpen || m_console.IsOpen())
        return;
    if (m_deathScreen.IsShown())
    {
        m_deathScreen.HandleInput();
        if (m_deathScreen.IsShown())
            return;
    }
    m_leaderboard.HandleInput();
    if (m_leaderboard.IsActive())
        return;
    m_roomTransition.HandleSkipInput();
    if (m_roomTransition.State != RoomTransition::STATE_IDLE)
        return;
    if (m_yesNoPrompt.Showing)
    {
        m_yesNoPrompt.HandleInput();
        return;
    }
    if (m_run.FadeinLevel <= 0.0f)
    {
        m_pauseScreen.Update();
        if (m_pauseScreen.IsOpen())
            return;
    }
    m_playerManager.Update();
}

void Game::UpdateRestartHold()
{
    const Entity_Player* first = m_playerManager.GetNumPlayers() > 0 ? GetPlayer(0) : nullptr;
    const bool countedRestarts = first != nullptr && first->PlayerType == PlayerTypeRandomStats;
    const bool noRestartsLeft = countedRestarts && EventCounter(EventRestartsLeft) == 0;
    if (!IsRestartHeld() || m_dailyChallenge.IsActive() || noRestartsLeft)
    {
        m_run.RestartHold = 0;
        return;
    }
    if (++m_run.RestartHold <= kRestartHoldPasses)
        return;
    m_run.RestartHold = 0;
    AddToEventCounter(EventQuickRestarts, -static_cast<int32_t>(EventCounter(EventQuickRestarts)));
    if (countedRestarts)
        AddToEventCounter(EventRestartsLeft, -1);
    RequestRestart(true);
}

// The restart keeps the special seeds; the Manager draws fresh seeds unless they are custom.
void Game::RequestRestart(bool quick)
{
    if (g_Manager != nullptr)
        g_Manager->RequestRestart(false, quick, m_seeds);
}

// The options are taken before the step. What the floors below queued is carried out before the
// HUD moves on (what came between two steps) and after each part of the step that asks for
// it, before the game's own work on the HUD that follows.
void Game::Update()
{
    RefreshFeedbackSettings();
    // What was asked outside the last step lands before this one.
    CarryOutFloorChanges();
    CarryOutRunRequests();
    ApplyFeedback();
    UpdateStep();
    CarryOutFloorChanges();
    ApplyFeedback();
}

void Game::UpdateStep()
{
    if (m_console.UpdateTimers())
        return;
    m_hud.Update(MakeHudFrame());
    UpdateCountdowns();
    if (UpdateFadeout())
        return;
    if (m_run.FrameHold > 0)
    {
        --m_run.FrameHold;
        return;
    }
    if (UpdateOverlays() || UpdateFadein() || UpdatePause())
        return;
    UpdateSimulation();
}

void Game::UpdateCountdowns()
{
    FeedbackRecord::ScreenEffects& screen = m_feedback.Screen();
    if (screen.BloomCountdown > 0)
        --screen.BloomCountdown;
    if (screen.HallucinationCountdown > 0)
        --screen.HallucinationCountdown;
    if (screen.ShakeCountdown > 0 && --screen.ShakeCountdown <= 0)
        ScreenShakeOffset = ZIRK::Math::Vector2();
}

bool Game::UpdateFadeout()
{
    if (m_run.FadeoutLevel <= 0.0f)
        return false;
    m_run.FadeoutLevel += m_fadeSpeed;
    m_hud.WakePickupDisplay();
    if (m_run.FadeoutLevel >= 1.0f)
    {
        m_run.FadeoutLevel = 1.0f;
        CarryOutFadeoutTarget();
    }
    return true;
}

void Game::CarryOutFadeoutTarget()
{
    switch (m_run.FadeTarget)
    {
    case FadeoutTarget::MenuScreen2:
        RequestMenu(kMenuScreen2);
        break;
    case FadeoutTarget::MenuScreen3:
        RequestMenu(kMenuScreen3);
        break;
    case FadeoutTarget::MenuScreen1:
        RequestMenu(kMenuScreen1);
        break;
    case FadeoutTarget::Restart:
    {
        const Entity_Player* first = m_playerManager.GetNumPlayers() > 0 ? GetPlayer(0) : nullptr;
        if (first == nullptr || first->PlayerType != PlayerTypeRandomStats)
            RequestRestart(false);
        else if (EventCounter(EventRestartsLeft) == 0)
            RequestMenu(kMenuScreen3);
        else
        {
            AddToEventCounter(EventRestartsLeft, -1);
            RequestRestart(false);
        }
        break;
    }
    case FadeoutTarget::NextVictoryLap:
        NextVictoryLap();
        break;
    }
    if (g_Manager != nullptr)
        g_Manager->GetAchievementPopup().suppressed = 0;
}

// The overlays in their order of priority: the first active one takes the step.
bool Game::UpdateOverlays()
{
    if (m_deathScreen.IsShown())
    {
        m_deathScreen.Update();
        return true;
    }
    if (m_leaderboard.IsActive())
    {
        m_leaderboard.UpdateAnimation();
        return true;
    }
    if (m_stageTransition.IsActive())
    {
        UpdateStageTransition();
        return true;
    }
    if (m_roomTransition.State != RoomTransition::STATE_IDLE)
    {
        m_roomTransition.Update();
        ApplyFeedback();
        m_minimap.Update(MakeHudFrame());
        return true;
    }
    if (m_giantBook.IsActive())
    {
        // The frame that ends the book's delay still belongs to the run.
        const bool blocking = m_giantBook.State == GiantBook::kStateBlocking;
        m_giantBook.Update();
        return blocking;
    }
    if (m_yesNoPrompt.Showing)
    {
        m_yesNoPrompt.Update();
        if (m_yesNoPrompt.Answer == YesNoPrompt::kAnswerYes)
            Fadeout(0.08f, FadeoutTarget::NextVictoryLap);
        return true;
    }
    return false;
}

void Game::UpdateStageTransition()
{
    switch (m_stageTransition.Update())
    {
    case StageTransition::Event::FadeoutStarted:
        if (g_Manager != nullptr)
            g_Manager->GetSFXManager().StopLoopingSounds();
        break;
    case StageTransition::Event::ChangeFloor:
        ChangeFloorForStageTransition();
        if (g_Manager != nullptr)
            g_Manager->RequestNightmare(m_stageTransition.IsSameStage() ? 1 : 0);
        break;
    case StageTransition::Event::EnterFloor:
        EnterFloorAfterStageTransition();
        break;
    case StageTransition::Event::FadedIn:
        m_level.ShowName(m_roomConfig, false);
        break;
    case StageTransition::Event::Arriving:
        m_giantBook.Update();
        break;
    case StageTransition::Event::None:
        break;
    }
    ApplyFeedback();
    // The HUD stays out of view under the black.
    const int32_t state = m_stageTransition.GetState();
    if (state == StageTransition::STATE_FADING_OUT || state == StageTransition::STATE_FADING_IN)
        m_hud.HidePickupDisplay();
}

void Game::ChangeFloorForStageTransition()
{
    if (m_stageTransition.IsSameStage())
        ChangeSameFloor();
    else if (m_stageTransition.GetKind() == StageTransition::KIND_TO_STAGE_11)
        m_level.SetStage(StageEleven, 0);
    else if (m_stageTransition.GetKind() == StageTransition::KIND_TO_STAGE_12)
        m_level.SetStage(StageTwelve, 0);
    else
        m_level.SetNextStage(MakeFloorInputs());
}

// The floor is built again from a fresh seed of its stage; under the repeating-floors seed it
// alternates between the first two stages, and an alternative first floor stays one.
void Game::ChangeSameFloor()
{
    if (HasSeedEffect(SeedRepeatFloors))
    {
        if (m_level.GetStageType() == StageTypeAlternative)
            m_level.SetStage(1, StageTypeAlternative);
        else
            m_level.SetStage((m_run.FloorNameValue & 1) != 0 ? 1 : 2, 0);
    }
    m_seeds.ForgetStageSeed(m_level.GetStage());
}

// The players' room hooks ask the floor for changes (the wave reset, the maps of the floor) that
// the room's first step, the saved run and the way to the boss room read.
void Game::EnterFloorAfterStageTransition()
{
    UpdateFloorStreaks();
    m_level.Init();
    CarryOutFloorChanges();
    if (Room* room = GetRoom())
        room->Update();
    CarryOutFloorChanges();
    CarryOutRunRequests();
    SaveRun();
    m_playerManager.TriggerNewRoom();
    CarryOutFloorChanges();
    if (Challenge == ChallengeBossRoomStart && m_level.GetStage() != StageEleven)
        GoToLastBossRoom();
}

void Game::GoToLastBossRoom()
{
    m_stageTransition.EndAtBossRoom();
    const RoomDescriptor* bossRoom = m_level.GetRoomInSlot(m_level.GetLastBossRoomListIndex());
    m_roomTransition.Start(bossRoom != nullptr ? bossRoom->GridIndex : m_level.GetStartingRoomIndex(), -1,
                           TransitionBossRoomStart);
    m_roomTransition.Update();
    m_level.GetRoomByIdx(m_level.GetStartingRoomIndex()).SetFlag(1u, false);
    m_level.UpdateVisibility();
}

bool Game::UpdateFadein()
{
    if (m_run.FadeinLevel <= 0.0f)
        return false;
    if (ZIRK::Platform::GetMilliseconds() - LoadingImageTime() <= kFadeinDelayMs)
        return true;
    m_run.FadeinLevel -= m_fadeSpeed;
    m_hud.HidePickupDisplay();
    if (m_run.FadeinLevel > 0.0f)
        return true;
    m_level.ShowName(m_roomConfig, false);
    m_run.FadeinLevel = 0.0f;
    if (m_playerManager.GetNumPlayers() > 0)
        GetPlayer(0)->ControlsEnabled = true;
    if (g_Manager != nullptr)
        g_Manager->ReleaseLoadingImages();
    return false;
}

bool Game::IsFocusPaused() const
{
    return g_Manager != nullptr && !g_Manager->IsWindowFocused() && g_Manager->GetOptions().PauseOnFocusLost != 0;
}

bool Game::UpdatePause()
{
    if (IsFocusPaused() && !m_pauseScreen.IsOpen())
        m_pauseScreen.Open();
    if (!m_pauseScreen.IsOpen())
        return false;
    m_pauseScreen.Animate();
    if (Room* room = GetRoom())
        room->GetEntities()->ClearQueryCache();
    return true;
}

void Game::UpdateSimulation()
{
    m_minimap.Update(MakeHudFrame());
    m_runState.AdvanceRunTime();
    if (++m_run.FrameCount % kPickupDisplayInterval == 0 && m_hud.PickupShowState != 2)
        m_hud.WakePickupDisplay();
    if (Room* room = GetRoom())
        room->Update();
    CarryOutFloorChanges();
    CarryOutRunRequests();
    ApplyFeedback();
    UpdateDarkness();
    FeedbackRecord::ScreenEffects& screen = m_feedback.Screen();
    if (screen.PixelationCountdown > 0)
        --screen.PixelationCountdown;
    LuaCallbacks::PostUpdate();
}

void Game::UpdateDarkness()
{
    FeedbackRecord::ScreenEffects& screen = m_feedback.Screen();
    if (screen.DarknessCountdown > 0)
    {
        screen.DarknessLevel = std::min(1.0f, screen.DarknessLevel + kDarkenStep);
        --screen.DarknessCountdown;
    }
    else
    {
        screen.DarknessLevel = std::max(0.0f, screen.DarknessLevel - kLightenStep);
    }
}

void Game::RestorePositions()
{
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    for (Entity* entity : room->GetEntities()->GetUpdateList())
        if (entity != nullptr && entity->IsInterpolated())
            entity->RestoreRealPosition();
}

// The camera moves in the half steps too, so the options reach it here as well.
void Game::Interpolate()
{
    RefreshFeedbackSettings();
    if (m_console.UpdateTimers())
        return;
    RoomTransition& transition = m_roomTransition;
    if (transition.State != RoomTransition::STATE_IDLE && transition.Frame != transition.Duration &&
        transition.Duration > 0)
        transition.Progress += 0.5f / static_cast<float>(transition.Duration);
    if (IsPaused() || IsFocusPaused())
        return;
    if (Room* room = GetRoom())
        room->InterpolationUpdate();
}

// Without a Manager (tools, a bare Game) there is no state outside the run to pause for.
bool Game::IsPaused() const
{
    const bool managerElsewhere = g_Manager != nullptr && g_Manager->GetState() != Manager::STATE_GAME;
    return m_console.IsOpen() || m_run.FrameHold > 0 || m_deathScreen.IsShown() || m_leaderboard.IsActive() ||
           m_stageTransition.IsActive() || m_roomTransition.State != RoomTransition::STATE_IDLE ||
           (m_giantBook.IsActive() && m_giantBook.State == GiantBook::kStateBlocking) || m_pauseScreen.IsOpen() ||
           managerElsewhere || m_yesNoPrompt.Showing || PendingFeedbackPauses();
}

void Game::StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type)
{
    m_roomTransition.Start(roomIndex, direction, type);
}

void Game::StartStageTransition(bool sameStage, int32_t kind)
{
    RecordDeepestStage();
    m_stageTransition.Start(GetPlayer(0), sameStage, kind);
    ExitRoomForTransition();
    if (m_roomTransition.Type != TransitionRewind || m_roomTransition.State == RoomTransition::STATE_IDLE)
        CaptureRerunState();
    if (HasSeedEffect(SeedRepeatFloors))
        ++m_run.FloorNameValue;
}

// What the players' room-exit hooks ask of the floor (the lent compass taken back) lands before
// the rewind snapshot is taken.
void Game::ExitRoomForTransition()
{
    for (int32_t i = 0; i < m_playerManager.GetNumPlayers(); ++i)
        m_playerManager.GetPlayerAt(i)->TriggerRoomExit();
    CarryOutFloorChanges();
}

// A daily run's score counts floors only up to its goal.
void Game::RecordDeepestStage()
{
    const int32_t stage = m_level.GetStage();
    const bool withinDailyGoal = !m_dailyChallenge.IsActive() || stage <= m_dailyChallenge.GetEndStage();
    if (stage <= m_scoreSheet.DeepestStage || !withinDailyGoal)
        return;
    m_scoreSheet.DeepestStage = stage;
    m_scoreSheet.DeepestStageType = m_level.GetStageType();
    m_scoreSheet.DeepestStageTime = GetRunTime();
}

// The room hooks' changes of the floor land before the next part reads them: the rewind
// snapshot, and the new room's first step (its wave).
void Game::ChangeRoom(int32_t roomIndex)
{
    ExitRoomForTransition();
    if (m_roomTransition.Type != TransitionRewind || m_roomTransition.State == RoomTransition::STATE_IDLE)
        CaptureRerunState();
    m_level.ChangeRoom(roomIndex);
    CarryOutFloorChanges();
    if (Room* room = GetRoom())
        room->Update();
    CarryOutFloorChanges();
    CarryOutRunRequests();
}

void Game::MoveToRandomRoom(bool allowErrorRoom, uint32_t seed)
{
    m_level.SetLeaveDoor(-1);
    const int32_t target = m_level.GetRandomRoomIndex(allowErrorRoom, seed);
    if (target == -1)
        return;
    m_roomTransition.Start(target, -1, TransitionTeleport);
}

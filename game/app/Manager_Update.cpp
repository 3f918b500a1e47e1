/*
 * Drives the program's main states, one pass at a time. Callers do not switch state themselves:
 * the Request methods store what is wanted and raise a pending flag, and the next pass that is not
 * skipped carries it out, in the order run, menu, cutscene, nightmare. Then input is polled, an
 * achievement popup or the current state is advanced, and music and cursor follow. The low bit of
 * the frame counter splits passes into even ones, which step the game's logic, and odd ones, which
 * only interpolate. LeaveState must run before the state is replaced, because it looks at the old
 * state to decide what to close.
 */
#include "app/Manager.h"

#include <cstdio>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Graphics/PC/Manager.h"
#include "Input/Manager.h"
#include "animation/AnmCache.h"
#include "System/Log.h"
#include "app/Game.h"
#include "app/MenuScreens.h"
#include "app/SaveDataPaths.h"
#include "core/LuaCallbacks.h"
#include "level/FloorRecord.h"
#include "level/Level.h"
#include "room/Room.h"

namespace {

// The key combination that takes the platform's achievements over into the save slot.
constexpr ZIRK::Input::InputButton kKeyLeftAlt = 342;
constexpr ZIRK::Input::InputButton kKeyF2 = 291;
constexpr int kKeyboardDevice = 0;
constexpr int kAnyDevice = -1;

// Down now, or pressed and released again since the last poll (that click is then forgotten).
bool IsLeftMouseButtonClicked()
{
    GLFWwindow* window = ZIRK::Graphics::g_GraphicsManager.GetWindow();
    if (window == nullptr)
        return false;
    // Sticky mode has to be on before the poll below; without it a click that begins and ends
    // between two passes would read as released.
    glfwSetInputMode(window, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
    return glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
}

bool IsActionTriggered(int action)
{
    // A script's answer wins in both directions: it can report an action nobody pressed or hide
    // one that was. Input from the devices counts only when no script answers.
    const std::optional<bool> answer =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionTriggered, action);
    if (answer.has_value())
        return *answer;
    return ZIRK::Input::g_InputManager.IsActionTriggered(action, kAnyDevice);
}

// The music pitch a special seed of the run forces, or 0 when none does.
float SeedMusicPitch()
{
    if (g_Game == nullptr)
        return 0.0f;
    // The first match wins, so a run with effects 42 and 44 gets 0.15 and not 2.5.
    const Seeds& seeds = g_Game->GetSeeds();
    if (seeds.HasSeedEffect(42))
        return 0.15f;
    if (seeds.HasSeedEffect(41))
        return 0.75f;
    if (seeds.HasSeedEffect(43))
        return 1.25f;
    if (seeds.HasSeedEffect(44))
        return 2.5f;
    return 0.0f;
}

} // namespace

// A run that is not a debug run starts at the next update.
void Manager::QueueRunStart()
{
    m_runStart.debugRun = 0;
    m_runStart.daily.Reset();
    m_runStart.pending = 1;
    m_quickRestartCount = 0;
}

// Both continue flags are cleared because StartRequestedRun tests them before anything else; one
// left set would turn this new run into a continued one.
void Manager::RequestRunStart(int playerType, int challenge, int difficulty, Seeds seeds)
{
    m_runStart.playerType = playerType;
    m_runStart.challenge = challenge;
    m_runStart.seeds = seeds;
    m_runStart.difficulty = difficulty;
    m_runStart.continueRun = 0;
    m_runStart.continueRerun = 0;
    QueueRunStart();
}

void Manager::RequestContinue()
{
    m_runStart.continueRun = 1;
    m_runStart.continueRerun = 0;
    QueueRunStart();
}

void Manager::RequestContinueRerun()
{
    m_runStart.continueRerun = 1;
    m_runStart.continueRun = 0;
    QueueRunStart();
}

// Sets the pending flag itself instead of calling QueueRunStart, which would clear debugRun again.
// The daily challenge must be reset too, since StartRequestedRun tests it before the debug flag.
void Manager::RequestDebugRunStart(int stage, int stageType, const std::string& roomFile)
{
    m_runStart.debugRun = 1;
    m_runStart.debugStage = stage;
    m_runStart.debugStageType = stageType;
    m_runStart.debugRoomFile = roomFile;
    m_runStart.continueRun = 0;
    m_runStart.continueRerun = 0;
    m_runStart.daily.Reset();
    m_runStart.pending = 1;
    m_quickRestartCount = 0;
}

// Popups are held back from the request on, not just from the start of the scene; EndFinishedScene
// lets them through again.
void Manager::RequestCutscene(int id, bool endsGame)
{
    m_cutsceneId = id;
    m_cutsceneEndsGame = endsGame ? 1 : 0;
    m_cutscenePending = 1;
    m_achievementPopup.suppressed = 1;
}

void Manager::RequestMenu(int screen, const ZIRK::Graphics::Color& fadeColor)
{
    m_menuScreen = screen;
    m_menuFadeColor = fadeColor;
    m_menuPending = 1;
}

void Manager::RequestNightmare(uint8_t param)
{
    m_nightmareParam = param;
    m_nightmarePending = 1;
}

void Manager::Update()
{
    // Without interpolation everything below runs on every other pass only.
    if ((m_frameCounter & 1) != 0 && !m_options.EnableInterpolation)
    {
        ++m_frameCounter;
        return;
    }
    // Requests are served before input and state updates, so a new state gets its first update on
    // this same pass. When several are pending the later call decides the final state: a run and a
    // menu requested together start the run and then leave it for the menu.
    StartGame();
    OpenMenu();
    StartRequestedCutscene();
    StartRequestedNightmare();
    EndFinishedScene();

    ZIRK::Input::g_InputManager.Update();
    UpdateGlobalKeys();

    // A visible popup freezes the current state, while music and cursor go on. The popup is asked
    // again after its update, so the state resumes on the very pass the popup ends. A suppressed
    // popup is not advanced and freezes nothing, which keeps a cutscene running.
    bool announcing = false;
    if (m_achievementPopup.IsShowing() && !m_achievementPopup.suppressed)
    {
        m_achievementPopup.Update();
        announcing = m_achievementPopup.IsShowing();
    }
    if (!announcing)
        UpdateCurrentState();

    m_music.SetCutsceneRunning(m_state == STATE_CUTSCENE);
    m_music.SetForcedPitch(SeedMusicPitch());
    m_music.Update();
    if (m_options.MouseControl)
        UpdateCursor();
    ++m_frameCounter;
}

void Manager::UpdateCursor()
{
    // Without the option at start the cursor was never loaded, and stays away until the next start.
    if (m_cursor.Loaded)
        m_cursor.Play(IsLeftMouseButtonClicked() ? "Clicked" : "Idle", false);
    // The window reports the mouse to the keyboard device, in window points.
    const ZIRK::Math::Vector2 mouse = ZIRK::Input::g_InputManager.GetCursor(kKeyboardDevice);
    // Movement in either axis refills the timer; a resting mouse counts it down by one for each
    // pass that gets here, and it stops at 0.
    if (mouse.X != m_lastMouseX || mouse.Y != m_lastMouseY)
        m_cursorTimer = kCursorShowFrames;
    else if (m_cursorTimer > 0)
        --m_cursorTimer;
    m_lastMouseX = mouse.X;
    m_lastMouseY = mouse.Y;
}

// The Game object is created and loaded once and then reused by later runs. The frame counter is
// made even after the run is set up, so UpdateCurrentState takes its logic branch first: a counter
// of 7 becomes 8 here.
void Manager::StartGame()
{
    if (!m_runStart.pending)
        return;
    // Closes the old state while m_state still names it. For a running game this is where Exit
    // gets the old run's save choice, so m_saveOnLeave may only be set again further down.
    LeaveState();
    if (g_Game == nullptr)
    {
        g_Game = new Game();
        g_Game->Load();
    }
    m_state = STATE_GAME;
    m_nightmareScene.ResetStageIcons();
    m_runRefused = 0;
    // Must be read before StartRequestedRun, which clears both flags; RefuseRun needs it to pick
    // the right message.
    const bool continued = m_runStart.continueRun != 0 || m_runStart.continueRerun != 0;
    if (!StartRequestedRun())
        RefuseRun(continued);
    // The run's first logic step falls on this very pass.
    if ((m_frameCounter & 1) != 0)
        ++m_frameCounter;
    m_runStart.pending = 0;
    m_saveOnLeave = 1;
}

// A run whose first floor cannot be built is not played as a room without doors: the player
// is told, on the terminal too, and the window closes through the ordered shutdown. The slot's
// saved run stays as it was: a refused run is never saved over it.
void Manager::RefuseRun(bool continued)
{
    m_runRefused = 1;
    const char* problem = continued ? Level::SavedFloorProblem(m_gameState.Floor) : nullptr;
    if (continued)
    {
        const char* reason = problem != nullptr ? problem : "it could not be restored";
        Log(LOG_ERROR, "The saved run was refused: %s\n", reason);
        std::fprintf(stderr, "The saved run could not be continued: %s (see the log).\n", reason);
    }
    else
    {
        Log(LOG_ERROR, "The run was refused: its first floor could not be built\n");
        std::fprintf(stderr, "The run could not start: its first floor could not be built (a stage room file is "
                             "missing or damaged; see the log).\n");
    }
    if (GLFWwindow* window = ZIRK::Graphics::g_GraphicsManager.GetWindow())
        glfwSetWindowShouldClose(window, GLFW_TRUE);
}

// Picks the kind of run in a fixed order: continue or rerun, daily, debug, then new. The result is
// false when the Game could not start it.
bool Manager::StartRequestedRun()
{
    RunStartRequest& request = m_runStart;
    bool started = true;
    if (request.continueRun || request.continueRerun)
    {
        if (request.continueRun)
            started = g_Game->ContinueRun(m_gameState);
        else
            started = g_Game->ContinueRerun(m_gameState);
        // A continued run came from the saved state, so its character, challenge, difficulty and
        // seeds are copied back. The request then describes the run being played, and with the
        // flags cleared it no longer asks for a continue.
        request.continueRun = 0;
        request.continueRerun = 0;
        request.playerType = m_gameState.playerType;
        request.challenge = g_Game->Challenge;
        request.difficulty = g_Game->Difficulty;
        request.seeds = g_Game->GetSeeds();
    }
    else if (request.daily.IsActive())
    {
        started = g_Game->StartDailyRun(request.daily);
    }
    else if (request.debugRun)
    {
        started = g_Game->StartDebugRun(request.debugStage, request.debugStageType, request.debugRoomFile);
    }
    else
    {
        started = g_Game->StartNewRun(request.playerType, request.challenge, request.difficulty, request.seeds);
    }
    return started;
}

void Manager::OpenMenu()
{
    if (!m_menuPending)
        return;
    // If the menus are already open this deletes them, so asking for a menu from within a menu
    // builds a fresh set below. With no factory registered the state is still STATE_MENU, but
    // nothing is shown or updated.
    LeaveState();
    m_state = STATE_MENU;
    if (g_MenuScreens == nullptr)
    {
        g_MenuScreens = MenuScreens::Create();
        if (g_MenuScreens != nullptr)
            g_MenuScreens->Init();
    }
    if (g_MenuScreens != nullptr)
    {
        g_MenuScreens->SetScreen(m_menuScreen);
        g_MenuScreens->FadeInFrom(m_menuFadeColor);
    }
    m_menuPending = 0;
}

// The old state is remembered so that EndFinishedScene can return to it. A cutscene that ends the
// game leaves the run first; any other keeps the game or menus in place behind it.
void Manager::StartRequestedCutscene()
{
    if (!m_cutscenePending)
        return;
    if (m_cutsceneEndsGame)
    {
        // The run ends here without being saved.
        m_saveOnLeave = 0;
        LeaveState();
    }
    m_cutscenePlayer.Start(m_cutsceneId);
    m_previousState = m_state;
    m_state = STATE_CUTSCENE;
    m_cutscenePending = 0;
}

void Manager::StartRequestedNightmare()
{
    if (!m_nightmarePending)
        return;
    m_nightmareScene.Start(m_nightmareParam);
    m_previousState = m_state;
    m_state = STATE_NIGHTMARE;
    m_nightmarePending = 0;
}

// Runs on each full pass and acts once the player or the nightmare scene reports that it is done.
// The previous state is put back first, because OpenMenu calls LeaveState, which must see that
// state and not the cutscene.
void Manager::EndFinishedScene()
{
    const bool cutsceneOver = m_state == STATE_CUTSCENE && !m_cutscenePlayer.IsPlaying();
    const bool nightmareOver = m_state == STATE_NIGHTMARE && !m_nightmareScene.IsActive();
    if (!cutsceneOver && !nightmareOver)
        return;
    m_achievementPopup.suppressed = 0;
    m_state = m_previousState;
    if (cutsceneOver && m_cutsceneEndsGame)
    {
        // The menu is opened at once instead of on the next pass, so the ended game gets no
        // further update in between. It fades in from the colour the cutscene finished on.
        RequestMenu(kTitleScreen, m_cutscenePlayer.GetFadeColor());
        OpenMenu();
    }
    else if (m_state == STATE_MENU)
    {
        Log(LOG_INFO, "Cutscene End\n");
        m_music.Crossfade(kMenuMusic);
    }
}

// Does not change m_state; the caller sets the new one afterwards. The menus are deleted, while
// the Game is only told to exit and stays allocated for the next run. Images are purged last, when
// the old state has let go of what it used.
void Manager::LeaveState()
{
    if (m_state == STATE_MENU)
    {
        delete g_MenuScreens;
        g_MenuScreens = nullptr;
    }
    else if (m_state == STATE_GAME && g_Game != nullptr)
    {
        g_Game->Exit(m_saveOnLeave != 0);
    }
    g_AnmCache.PurgeUnusedImages();
}

void Manager::UpdateGlobalKeys()
{
    if (m_globalKeysEnabled)
    {
        if (IsActionTriggered(kMuteAction))
        {
            if (m_music.IsEnabled())
                m_music.Disable();
            else
                m_music.Enable();
        }
        // The window's real mode is taken into the options before the key is looked at. Otherwise,
        // after a switch made outside the options, the toggle would flip a stale value and the
        // first press would seem to do nothing.
        const bool fullscreen = ZIRK::Graphics::g_GraphicsManager.IsFullscreen();
        if (fullscreen != (m_options.Fullscreen != 0))
            m_options.SetFullscreen(fullscreen);
        if (IsActionTriggered(kFullscreenAction))
            m_options.SetFullscreen(!m_options.Fullscreen);
    }
    // Works even while the global keys are disabled, but only on the statistics screen of the
    // menus. Alt must be held and F2 newly pressed, so holding both triggers it once.
    if (ZIRK::Input::g_InputManager.IsButtonPressed(kKeyLeftAlt, kAnyDevice) &&
        ZIRK::Input::g_InputManager.IsButtonTriggered(kKeyF2, kKeyboardDevice) && m_state == STATE_MENU &&
        g_MenuScreens != nullptr && g_MenuScreens->GetScreen() == kStatsScreen)
        ResyncAchievements();
}

void Manager::ResyncAchievements()
{
    m_persistentGameData.TakeOverPlatformAchievements();
    // Marked dirty before saving, so that the values just taken over count as a change to be
    // written.
    m_persistentGameData.Dirty = true;
    m_persistentGameData.Save(true);
}

void Manager::ShowAchievementPopup(int32_t id)
{
    if (m_options.PopUps == 0)
        return;
    m_achievementPopup.Queue(id);
    m_achievementPopup.Update();
}

bool Manager::RunUnlocksEverything() const
{
    return m_state == STATE_GAME && g_Game != nullptr &&
           (g_Game->GetDailyChallenge().IsActive() || g_Game->IsDebugRun());
}

bool Manager::AreOnlineAchievementsBlocked() const
{
    return m_achievementBlock != 0 || (m_state == STATE_GAME && g_Game != nullptr && g_Game->AreAchievementsDisabled());
}

// Called after the requests were served and before the frame counter advances, so its low bit
// belongs to this pass. With interpolation off, Update returns early on odd passes and only even
// ones arrive here.
void Manager::UpdateCurrentState()
{
    const bool oddPass = (m_frameCounter & 1) != 0;
    switch (m_state)
    {
    case STATE_MENU:
        if (g_MenuScreens != nullptr)
            g_MenuScreens->Update();
        break;
    case STATE_GAME:
        // A refused run is not played while the window closes: a step could end it in death
        // and delete the slot's saved run.
        if (g_Game == nullptr || m_runRefused != 0)
            break;
        // Input is handled on odd passes as well, so with interpolation on it is read twice for
        // each logic step.
        g_Game->HandleFrameInput();
        g_Game->GetRoomTransition().HandleSkipInput();
        if (!oddPass)
        {
            // Interpolation on the odd pass moved things for display; the positions are put back
            // first so that the logic step does not start from in-between values.
            g_Game->RestorePositions();
            g_Game->Update();
        }
        else if (m_options.EnableInterpolation)
        {
            g_Game->Interpolate();
        }
        // The room is fetched only after the step, since the step may have changed it. The camera
        // moves on both kinds of pass and is told which one this is.
        if (Room* room = g_Game->GetRoom(); room != nullptr && room->View().GetCamera() != nullptr)
            room->View().GetCamera()->Update(oddPass);
        break;
    case STATE_CUTSCENE:
        m_cutscenePlayer.Update();
        break;
    case STATE_NIGHTMARE:
        m_nightmareScene.Update();
        break;
    case STATE_NONE:
        break;
    }
}

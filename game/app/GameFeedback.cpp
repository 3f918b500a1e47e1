#include "app/GameFeedback.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "room/Camera.h"
#include "room/Room.h"
#include "mods/ModManager.h"
#include <span>
#include <lua.hpp>
#include "app/ConfigSwitches.h"
#include "core/LuaCallbacks.h"

using ZIRK::Math::Vector2;

namespace {

// The action that skips the versus screen; any device counts.
constexpr int kSkipAction = 14;

constexpr int kAnyDevice = -1;

} // namespace

void GameFeedback::CrossfadeMusicKeepingQueue(int32_t music)
{
    if (g_Manager == nullptr)
        return;
    Music& player = g_Manager->GetMusic();
    const int32_t follow = player.GetQueuedMusicID();
    player.Crossfade(music);
    player.Queue(follow);
}

// The text also reaches the log, for whoever follows a run there.
void GameFeedback::ShowHudText(const std::string& text)
{
    Log(LOG_INFO, "HUD text: %s\n", text.c_str());
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowText(text, std::string(), std::string());
}

void GameFeedback::OpenPauseScreen()
{
    if (g_Game != nullptr)
        g_Game->GetPauseScreen().Open();
}

bool GameFeedback::ShowsChargeBars() const
{
    return g_Manager != nullptr && g_Manager->GetOptions().ChargeBars != 0;
}

bool GameFeedback::ControllersRumble() const
{
    return g_Manager != nullptr && g_Manager->GetOptions().RumbleEnabled != 0;
}

void GameFeedback::SetPlayerTearsPreloaded(bool loaded)
{
    if (g_Game == nullptr)
        return;
    if (loaded)
        g_Game->GetPreloadManager().LoadGroup("player tears");
    else
        g_Game->GetPreloadManager().UnloadGroup("player tears");
}

// Without the options read, the option's own default: a line one time in two.
int32_t GameFeedback::AnnouncerVoiceMode() const
{
    return g_Manager != nullptr ? g_Manager->GetOptions().AnnouncerVoiceMode : 0;
}

void GameFeedback::PlayGiantBook(int32_t id, int32_t delay)
{
    if (g_Game != nullptr)
        g_Game->GetItemOverlay().Play(id, delay);
}

void GameFeedback::ReplayItemOverlay()
{
    if (g_Game != nullptr)
        g_Game->GetItemOverlay().ReplayCurrent();
}

void GameFeedback::ShowRandomSeedText(RNG& rng)
{
    if (g_Game != nullptr)
        Fortunes::ShowRandomSeedText(rng, g_Game->GetHUD());
}

void GameFeedback::ShowRule()
{
    if (g_Game != nullptr)
        g_Game->ShowRule();
}

// The HUD draws the pockets afresh every frame; the change brings the pickup display into view.
void GameFeedback::RedrawPocketItems()
{
    if (g_Game != nullptr)
        g_Game->GetHUD().WakePickupDisplay();
}

void GameFeedback::AddPixelation(int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->AddPixelation(frames);
}

void GameFeedback::ShowStreakText(const std::string& key)
{
    Log(LOG_INFO, "HUD streak: %s\n", key.c_str());
    if (g_Game != nullptr && g_Manager != nullptr)
        g_Game->GetHUD().ShowStreakText(g_Manager->Translate(key.c_str()), u"", false, false);
}

void GameFeedback::StartScreenPulse(int32_t frames, int32_t length, float strength)
{
    if (g_Game != nullptr)
        g_Game->SetBloom(frames, length, strength);
}

void GameFeedback::ShowHallucination(int32_t frames, int32_t backdrop)
{
    if (g_Game != nullptr)
        g_Game->ShowHallucination(frames, backdrop);
}

void GameFeedback::ShowItemText(const std::string& title, const std::string& subtitle)
{
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowItemText(title, subtitle);
}

bool GameFeedback::SetupCardSprite(int32_t cardId, ANM2& sprite) const
{
    return g_ModManager.SetupCardSprite(cardId, sprite);
}

void GameFeedback::ShowFortune()
{
    if (g_Game != nullptr)
        g_Game->ShowFortune();
}

void GameFeedback::Darken(float darkness, int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->Darken(darkness, frames);
}

float GameFeedback::DarknessModifier() const
{
    return g_Game != nullptr ? g_Game->GetDarknessModifier() : 0.0f;
}

bool GameFeedback::WaterSurfaceEnabled()
{
    return IsWaterSurfaceEnabled();
}

void GameFeedback::SetHudVisible(bool visible)
{
    if (g_Game != nullptr)
        g_Game->GetHUD().Visible = visible;
}

// The HUD draws its counters every frame; a change brings the pickup display into view.
void GameFeedback::RequestHudRefresh()
{
    if (g_Game != nullptr)
        g_Game->GetHUD().WakePickupDisplay();
}

bool GameFeedback::IsSkipTriggered()
{
    const std::optional<bool> hooked =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionTriggered, kSkipAction);
    if (hooked.has_value())
        return *hooked;
    return ZIRK::Input::g_InputManager.IsActionTriggered(kSkipAction, kAnyDevice);
}

void GameFeedback::LiftCurseDarkness()
{
    if (g_Game != nullptr)
        g_Game->LiftCurseDarkness();
}

// The name also reaches the log, for whoever follows a run there.
void GameFeedback::ShowFloorName(const std::string& title, const std::string& subtitle, bool sticky, bool alternate)
{
    Log(LOG_INFO, "Floor: %s%s%s\n", title.c_str(), subtitle.empty() ? "" : " - ", subtitle.c_str());
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowItemText(title, subtitle, sticky, alternate);
}

void GameFeedback::RefreshMinimap()
{
    if (g_Game != nullptr)
        g_Game->GetMinimap().Refresh(g_Game->MakeHudFrame());
}

void GameFeedback::ShowStageOnNightmareBar(int32_t stage, int32_t stageType)
{
    if (g_Manager != nullptr)
        g_Manager->GetNightmareScene().SetStageIcon(stage, stageType);
}

int32_t GameFeedback::CameraStyle()
{
    return g_Manager != nullptr ? g_Manager->GetOptions().CameraStyle : 1;
}

bool GameFeedback::IsOnCameraScreen(const ZIRK::Math::Vector2& position)
{
    const Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    const Camera* camera = room != nullptr ? room->View().GetCamera() : nullptr;
    return camera == nullptr || camera->IsOnScreen(position);
}

int32_t GameFeedback::ScreenShakeCountdown()
{
    return g_Game != nullptr ? g_Game->GetScreenShakeCountdown() : 0;
}

void GameFeedback::SetScreenShakeOffset(const Vector2& offset)
{
    if (g_Game != nullptr)
        g_Game->ScreenShakeOffset = offset;
}

void GameFeedback::ShakeScreen(int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->ShakeScreen(frames);
}

void GameFeedback::FocusCamera(const ZIRK::Math::Vector2& point)
{
    Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    if (Camera* camera = room != nullptr ? room->View().GetCamera() : nullptr)
        camera->RequestFocus(point);
}

void GameFeedback::ShowVictoryLapPrompt()
{
    if (g_Game != nullptr)
        g_Game->ShowVictoryLapPrompt();
}

#include "entity/FeedbackRecord.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Input/Manager.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/CardFronts.h"
#include "entity/RoomServices.h"
#include "entity/WorldServices.h"

using ZIRK::Math::Vector2;

namespace {

// The action that skips the versus screen; any device counts.
constexpr int kSkipAction = 14;
constexpr int kAnyDevice = -1;

// A text cut to the buffer, with a message, since a cut name shows on the HUD.
void CopyText(char (&buffer)[FeedbackCommand::kTextCapacity], const std::string& text)
{
    const size_t length = std::min(text.size(), FeedbackCommand::kTextCapacity - 1);
    if (length < text.size())
        Log(LOG_WARN, "Feedback text cut to %zu bytes: %s\n", length, text.c_str());
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace

FeedbackCommand* FeedbackRecord::Push(FeedbackCommand::Kind kind)
{
    if (!m_held)
        return nullptr;
    if (m_count == kCapacity)
    {
        if (!m_fullReported)
            Log(LOG_ERROR, "Feedback queue full at %d commands; later ones this step are dropped\n", kCapacity);
        m_fullReported = true;
        return nullptr;
    }
    FeedbackCommand& command = m_pending[static_cast<size_t>(m_count++)];
    command = FeedbackCommand();
    command.What = kind;
    return &command;
}

void FeedbackRecord::ClearPending()
{
    m_count = 0;
    m_fullReported = false;
}

// The music player answers at once, so a step that asks after the music sees the new track.
void FeedbackRecord::CrossfadeMusicKeepingQueue(int32_t music)
{
    Music* player = Run::RunningMusic();
    if (player == nullptr)
        return;
    const int32_t follow = player->GetQueuedMusicID();
    player->Crossfade(music);
    player->Queue(follow);
}

// The text also reaches the log, for whoever follows a run there.
void FeedbackRecord::ShowHudText(const std::string& text)
{
    Log(LOG_INFO, "HUD text: %s\n", text.c_str());
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::HudText))
        CopyText(command->Text, text);
}

void FeedbackRecord::OpenPauseScreen()
{
    Push(FeedbackCommand::Kind::OpenPauseScreen);
}

void FeedbackRecord::SetPlayerTearsPreloaded(bool loaded)
{
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::PreloadTears))
        command->FirstFlag = loaded;
}

void FeedbackRecord::PlayGiantBook(int32_t id, int32_t delay)
{
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::GiantBook))
    {
        command->First = id;
        command->Second = delay;
    }
}

void FeedbackRecord::ReplayItemOverlay()
{
    Push(FeedbackCommand::Kind::ReplayItemOverlay);
}

// The caller's generator steps now, as its place in the step decides the draw; the game picks the
// text with the draw when it carries the record out.
void FeedbackRecord::ShowRandomSeedText(RNG& rng)
{
    if (!m_held)
        return;
    const uint32_t draw = rng.Next();
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::SeedText))
        command->First = static_cast<int32_t>(draw);
}

void FeedbackRecord::ShowRule()
{
    Push(FeedbackCommand::Kind::Rule);
}

void FeedbackRecord::RedrawPocketItems()
{
    Push(FeedbackCommand::Kind::WakePickupDisplay);
}

void FeedbackRecord::AddPixelation(int32_t frames)
{
    if (!m_held)
        return;
    const int32_t longest = std::max(m_screen.PixelationCountdown, frames);
    m_screen.PixelationCountdown = longest;
    m_screen.PixelationStart = longest;
}

void FeedbackRecord::StartScreenPulse(int32_t frames, int32_t length, float strength)
{
    if (!m_held)
        return;
    m_screen.BloomCountdown = frames;
    m_screen.BloomDuration = length;
    m_screen.BloomStrength = strength;
}

// The countdown and the sound start at once. A random backdrop is drawn from the global generator
// now, as the call's place in the step decides the draw; the room is repainted when the game
// carries the record out. The moss backdrop is kept.
void FeedbackRecord::ShowHallucination(int32_t frames, int32_t backdrop)
{
    if (!m_held)
        return;
    m_screen.HallucinationCountdown = frames;
    m_screen.HallucinationDuration = frames;
    Run::PlaySound(SoundSecretReveal, 3.0f, 2, false, 0.5f);
    if (World().CurrentRoom() == nullptr || ActiveRoom().CurrentBackdropType() == BackdropMoss)
        return;
    const bool drawn = backdrop == BackdropRandom;
    const uint32_t draw = drawn ? Random() : 0;
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::HallucinationBackdrop))
    {
        command->First = backdrop;
        command->Second = static_cast<int32_t>(draw);
        command->FirstFlag = drawn;
    }
}

void FeedbackRecord::ShowItemText(const std::string& title, const std::string& subtitle)
{
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::ItemText))
    {
        CopyText(command->Text, title);
        CopyText(command->Subtitle, subtitle);
    }
}

// The key also reaches the log, for whoever follows a run there.
void FeedbackRecord::ShowStreakText(const std::string& key)
{
    Log(LOG_INFO, "HUD streak: %s\n", key.c_str());
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::StreakText))
        CopyText(command->Text, key);
}

bool FeedbackRecord::SetupCardSprite(int32_t cardId, ANM2& sprite) const
{
    return ModCardFronts().Setup(cardId, sprite);
}

void FeedbackRecord::ShowFortune()
{
    Push(FeedbackCommand::Kind::Fortune);
}

void FeedbackRecord::Darken(float darkness, int32_t frames)
{
    if (!m_held)
        return;
    m_screen.TargetDarkness = darkness;
    m_screen.DarknessCountdown = frames;
}

void FeedbackRecord::SetHudVisible(bool visible)
{
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::HudVisible))
        command->FirstFlag = visible;
}

void FeedbackRecord::RequestHudRefresh()
{
    Push(FeedbackCommand::Kind::WakePickupDisplay);
}

bool FeedbackRecord::IsSkipTriggered()
{
    const std::optional<bool> hooked =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionTriggered, kSkipAction);
    if (hooked.has_value())
        return *hooked;
    return ZIRK::Input::g_InputManager.IsActionTriggered(kSkipAction, kAnyDevice);
}

void FeedbackRecord::LiftCurseDarkness()
{
    if (!m_held)
        return;
    m_screen.DarknessLevel = 1.0f;
    m_screen.TargetDarkness = 1.0f;
    m_screen.DarknessCountdown = 4;
}

// The name also reaches the log, for whoever follows a run there.
void FeedbackRecord::ShowFloorName(const std::string& title, const std::string& subtitle, bool animate,
                                   bool curseFont)
{
    Log(LOG_INFO, "Floor: %s%s%s\n", title.c_str(), subtitle.empty() ? "" : " - ", subtitle.c_str());
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::FloorName))
    {
        CopyText(command->Text, title);
        CopyText(command->Subtitle, subtitle);
        command->FirstFlag = animate;
        command->SecondFlag = curseFont;
    }
}

void FeedbackRecord::RefreshMinimap()
{
    Push(FeedbackCommand::Kind::RefreshMinimap);
}

void FeedbackRecord::ShowStageOnNightmareBar(int32_t stage, int32_t stageType)
{
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::NightmareStage))
    {
        command->First = stage;
        command->Second = stageType;
    }
}

void FeedbackRecord::SetScreenShakeOffset(const Vector2& offset)
{
    if (m_held)
        m_shakeOffset = offset;
}

bool FeedbackRecord::IsOnCameraScreen(const Vector2& position)
{
    return ActiveRoom().IsOnRoomCamera(position);
}

// The countdown starts at once, for the camera of this step; the pads rumble after it.
void FeedbackRecord::ShakeScreen(int32_t frames)
{
    if (!m_held)
        return;
    m_screen.ShakeCountdown = frames;
    if (FeedbackCommand* command = Push(FeedbackCommand::Kind::Rumble))
        command->First = frames;
}

void FeedbackRecord::FocusCamera(const Vector2& point)
{
    ActiveRoom().FocusRoomCamera(point);
}

void FeedbackRecord::ShowVictoryLapPrompt()
{
    Push(FeedbackCommand::Kind::VictoryLapPrompt);
}

void FeedbackRecord::DeferPopups()
{
    Push(FeedbackCommand::Kind::DeferPopups);
}

/*
 * Connects the game with its feedback record, which takes in settings and holds a list of pending
 * commands. The settings are refreshed from the options, and the pending commands are later
 * applied in order to the HUD, the pause screen, the giant book, the minimap and the manager, then
 * cleared. Until that happens, the pending list can also be asked whether something in it will
 * pause the game.
 */
#include "app/ConfigSwitches.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "room/GameEffectMath.h"
#include "ui/Fortunes.h"

using Kind = FeedbackCommand::Kind;

// Without the options read, each option's answer without a manager: the announcer on a coin toss,
// the camera following.
void Game::RefreshFeedbackSettings()
{
    // Starts from the defaults of Settings, which stand when there is no manager to read options
    // from.
    FeedbackRecord::Settings settings;
    if (g_Manager != nullptr)
    {
        const Options& options = g_Manager->GetOptions();
        settings.ChargeBars = options.ChargeBars != 0;
        settings.ControllersRumble = options.RumbleEnabled != 0;
        settings.AnnouncerVoiceMode = options.AnnouncerVoiceMode;
        settings.CameraStyle = options.CameraStyle;
    }
    // This answer comes from the game itself, so it is set with or without a manager.
    settings.WaterSurface = IsWaterSurfaceEnabled();
    m_feedback.SetSettings(settings);
}

void Game::ApplyFeedback()
{
    // The count is read again on each pass, so a command appended while another is applied is
    // still reached before the list is cleared.
    for (int32_t i = 0; i < m_feedback.PendingCount(); ++i)
        ApplyFeedbackCommand(m_feedback.Pending(i));
    m_feedback.ClearPending();
}

// An overlay or the pause screen asked for within the step pauses the rest of the step, as it
// would once carried out.
bool Game::PendingFeedbackPauses() const
{
    for (int32_t i = 0; i < m_feedback.PendingCount(); ++i)
    {
        const FeedbackCommand& command = m_feedback.Pending(i);
        switch (command.What)
        {
        case Kind::OpenPauseScreen:
        case Kind::VictoryLapPrompt:
            return true;
        case Kind::GiantBook:
            // Only a valid entry, from 0 to kEntryCount - 1, pauses, and only with Second at 0.
            // Entry 3 with Second 0 pauses; the same entry with Second 10 does not.
            if (command.Second == 0 && command.First >= 0 && command.First < GiantBook::kEntryCount)
                return true;
            break;
        case Kind::ReplayItemOverlay:
            // A replay needs a current entry to show again; with a negative one it does not count
            // as a pause.
            if (m_giantBook.CurrentEntry >= 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

void Game::ApplyFeedbackCommand(const FeedbackCommand& command)
{
    switch (command.What)
    {
    case Kind::HudText:
        m_hud.ShowText(command.Text, std::string(), std::string());
        break;
    case Kind::OpenPauseScreen:
        m_pauseScreen.Open();
        break;
    case Kind::PreloadTears:
        // One command serves both ways: the flag set loads the group, the flag clear unloads it.
        if (command.FirstFlag)
            m_preloadManager.LoadGroup("player tears");
        else
            m_preloadManager.UnloadGroup("player tears");
        break;
    case Kind::GiantBook:
        m_giantBook.Play(command.First, command.Second);
        break;
    case Kind::ReplayItemOverlay:
        m_giantBook.ReplayCurrent();
        break;
    case Kind::Rule:
        ShowRule();
        break;
    // The HUD draws its counters and pockets afresh every frame; a change brings the pickup
    // display into view.
    case Kind::WakePickupDisplay:
        m_hud.WakePickupDisplay();
        break;
    case Kind::ItemText:
        m_hud.ShowItemText(command.Text, command.Subtitle);
        break;
    case Kind::StreakText:
        // The text is a key that the manager translates, so without a manager nothing is shown.
        if (g_Manager != nullptr)
            m_hud.ShowStreakText(g_Manager->Translate(command.Text), u"", false, false);
        break;
    case Kind::Fortune:
        ShowFortune();
        break;
    case Kind::HudVisible:
        m_hud.Visible = command.FirstFlag;
        break;
    case Kind::FloorName:
        m_hud.ShowItemText(command.Text, command.Subtitle, command.FirstFlag, command.SecondFlag);
        break;
    case Kind::RefreshMinimap:
        m_minimap.Refresh(MakeHudFrame());
        break;
    case Kind::NightmareStage:
        if (g_Manager != nullptr)
            g_Manager->GetNightmareScene().SetStageIcon(command.First, command.Second);
        break;
    case Kind::VictoryLapPrompt:
        ShowVictoryLapPrompt();
        break;
    case Kind::Rumble:
        Rumble(command.First);
        break;
    // The achievement papers wait, while play goes on, until the next fade clears the flag.
    case Kind::DeferPopups:
        if (g_Manager != nullptr)
            g_Manager->GetAchievementPopup().suppressed = 1;
        break;
    case Kind::SeedText:
        // The seed travels in a signed field and the cast gives its bits back: -1 becomes
        // 0xFFFFFFFF.
        Fortunes::ShowSeedText(static_cast<uint32_t>(command.First), m_hud);
        break;
    case Kind::HallucinationBackdrop:
        // With the flag set, the backdrop is worked out from Second, taken as unsigned bits;
        // otherwise First is the backdrop itself.
        RepaintHallucinationBackdrop(command.FirstFlag ? GameEffectMath::HallucinationBackdrop(
                                                             static_cast<uint32_t>(command.Second))
                                                       : command.First);
        break;
    }
}

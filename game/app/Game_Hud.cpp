/*
 * Gathers into one HudFrame what the HUD and the minimap need from the run. The frame mixes
 * pointers to the game's own parts with values copied at the time of the call, so callers build a
 * new one for each use instead of keeping it.
 */
#include "app/Game.h"

#include "app/Manager.h"
#include "core/ids/SeedEffectIds.h"

namespace {

// The run's state flag that lets angel rooms come.
constexpr int32_t kAngelRoomsAllowedFlag = 5;

const char16_t* Translated(const char* key)
{
    // Covers both a missing manager and a key without a translation, so the labels are never null.
    const char16_t* text = g_Manager != nullptr ? g_Manager->Translate(key) : nullptr;
    return text != nullptr ? text : u"";
}

} // namespace

HudFrame Game::MakeHudFrame()
{
    HudFrame frame;
    frame.Players = &m_playerManager;
    frame.Floor = &m_level;
    frame.Rooms = &m_roomConfig;
    // Can be null, since the game may have no current room.
    frame.CurrentRoom = GetRoom();
    frame.History = &m_itemHistory;
    frame.Pool = &m_itemPool;
    frame.Map = &m_minimap;
    frame.Hud = &m_hud;
    // Without a manager, the items, options and fonts keep the defaults of HudFrame.
    if (g_Manager != nullptr)
    {
        frame.Items = &g_Manager->GetItemConfig();
        frame.Options = &g_Manager->GetOptions();
        frame.SmallFont = &g_Manager->GetFont(Manager::FONT_TEMPESTA);
        frame.LargeFont = &g_Manager->GetFont(Manager::FONT_UPHEAVAL);
    }
    frame.TimeLabel = Translated("TimeLabel");
    frame.ScoreLabel = Translated("ScoreLabel");
    frame.ScreenShake = ScreenShakeOffset;
    frame.FrameCount = GetFrameCount();
    frame.RunTime = GetRunTime();
    // Without a player there is no run to score (the menus draw no HUD).
    if (GetNumPlayers() > 0)
        frame.RunScore = GetFinalScore();
    frame.Difficulty = Difficulty;
    frame.Challenge = Challenge;
    frame.VictoryLap = GetVictoryLap();
    // A challenge goes before a daily run when the goal is chosen: with Challenge at 4 and a
    // manager present, the daily goal is not looked at. With neither, the goal fields keep their
    // defaults.
    if (Challenge != 0 && g_Manager != nullptr)
    {
        frame.GoalEndStage = g_Manager->GetChallenge(Challenge).endstage;
        frame.GoalAltPath = g_Manager->GetChallenge(Challenge).altpath;
    }
    else if (m_dailyChallenge.IsActive())
    {
        frame.GoalEndStage = m_dailyChallenge.GetEndStage();
        frame.GoalAltPath = m_dailyChallenge.IsAltPath();
    }
    frame.DevilRoomDeals = GetDevilRoomDeals();
    frame.AngelDonations = GetDonationModAngel();
    frame.FadeAlpha = m_roomTransition.GetFadeAlpha();
    frame.DailyRun = m_dailyChallenge.IsActive();
    frame.WaveMode = IsWaveMode();
    frame.AngelRoomsAllowed = GetStateFlag(kAngelRoomsAllowedFlag);
    frame.NoHud = HasSeedEffect(SeedNoHud);
    frame.HiddenPocketNames = HasSeedEffect(SeedHiddenPocketNames);
    frame.HiddenCardNames = HasSeedEffect(SeedHiddenCardNames);
    frame.GarbledNames = HasSeedEffect(SeedGarbledNames);
    return frame;
}

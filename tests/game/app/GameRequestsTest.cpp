/*
 * Covers two things a running Game does on request: the quick restart after the restart action has
 * been held, and the swapping of sounds under a seed effect. The first fixture feeds a scripted
 * input device, calls HandleFrameInput once a pass and reads the outcome from the Manager's run
 * start request. The second registers three sounds and finds out which one PlaySound started by
 * the volume it left on the entry. Both reach the Manager through g_Manager, so each test has to
 * keep that pointer on a living object.
 */
#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "Input/Manager.h"
#include "Math/Random.h"
#include "ScriptedInputPlatform.h"
#include "TempDir.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"

namespace {

constexpr int kRestartAction = 16;

// A run in the Manager's game state with its first player, the input on a scripted platform.
class GameRestartHoldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The platform is set before Init, so the input manager starts up on the scripted one.
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        g_Manager = &m_manager;
        m_manager.EnterGameState();
        g_Game = &m_game;
        m_game.Load();
        m_game.GetSeeds().InitFromStartSeed(99);
        m_game.GetPlayerManager().AddPlayer(&m_player);
    }
    void TearDown() override
    {
        // The player manager was handed the address of m_player, which is destroyed before m_game,
        // so it lets go of the player here.
        m_game.GetPlayerManager().RemoveAllPlayers();
        g_Game = nullptr;
        g_Manager = nullptr;
        ZIRK::Input::g_InputManager.Shutdown();
    }
    // One pass with the restart action held or released.
    void Pass(bool held)
    {
        const int keyboard = ZIRK::Input::g_InputManager.GetDeviceIndexAt(0);
        ZIRK::Input::g_InputManager.SetActionValue(kRestartAction, keyboard, held ? 1.0f : 0.0f);
        m_game.HandleFrameInput();
    }
    bool RestartRequested() const { return m_manager.GetRunStartRequest().pending != 0; }
    PersistentGameData& Data() { return m_manager.GetPersistentGameData(); }

    CapturedLog m_log;
    ScriptedInputPlatform m_platform;
    Manager m_manager;
    Game m_game;
    Entity_Player m_player;
};

TEST_F(GameRestartHoldTest, HoldingTheRestartActionOverSixtyPassesRequestsAQuickRestart)
{
    // Starts above zero so that the reset to 0 by the restart can be seen at the end.
    Data().EditRecord().Counters[22] = 5;
    // Sixty passes only bring the hold to 60. The sixty-first goes over the limit, sends the
    // request and sets the hold back to 0.
    for (int pass = 1; pass <= 60; ++pass)
        Pass(true);
    EXPECT_EQ(m_game.GetRestartHold(), 60);
    EXPECT_FALSE(RestartRequested());
    Pass(true);
    EXPECT_TRUE(RestartRequested());
    EXPECT_EQ(m_manager.GetQuickRestartCount(), 1);
    EXPECT_EQ(m_game.GetRestartHold(), 0);
    EXPECT_EQ(Data().GetEventCounter(22), 0u);
}

TEST_F(GameRestartHoldTest, ReleasingTheActionStartsTheHoldOver)
{
    // The action is held for 100 passes in all, but only the 60 after the release count, one short
    // of a restart.
    for (int pass = 0; pass < 40; ++pass)
        Pass(true);
    Pass(false);
    EXPECT_EQ(m_game.GetRestartHold(), 0);
    for (int pass = 0; pass < 60; ++pass)
        Pass(true);
    EXPECT_FALSE(RestartRequested());
}

TEST_F(GameRestartHoldTest, TheHoldNeverStartsInADailyRunNorWithoutRestartsLeft)
{
    // RestartsLeft goes into counter 21 before the passes and RestartsLeftAfter is what must be
    // left there. Player type 9 pays one for a restart, from 2 to 1, and is refused at 0; type 3
    // restarts at 0 and leaves the counter alone.
    struct Case
    {
        const char* Name;
        bool Daily;
        int32_t PlayerType;
        uint32_t RestartsLeft;
        bool Restarts;
        uint32_t RestartsLeftAfter;
    };
    const Case cases[] = {
        {"daily run", true, 0, 0, false, 0},
        {"counted restarts, none left", false, 9, 0, false, 0},
        {"counted restarts, two left", false, 9, 2, true, 1},
        {"another character ignores the count", false, 3, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A Manager of its own for each case, since a pending request from the case before would
        // look like a restart in this one.
        Manager manager;
        g_Manager = &manager;
        manager.EnterGameState();
        manager.GetPersistentGameData().EditRecord().Counters[21] = c.RestartsLeft;
        // m_game is shared by the cases, so the date set by the daily one has to be cleared.
        m_game.GetDailyChallenge().Reset();
        if (c.Daily)
            m_game.GetDailyChallenge().SetDate(20261213);
        m_player.PlayerType = c.PlayerType;
        // 61 passes are the fewest that can cause a restart.
        for (int pass = 0; pass < 61; ++pass)
            Pass(true);
        EXPECT_EQ(manager.GetRunStartRequest().pending != 0, c.Restarts);
        EXPECT_EQ(manager.GetPersistentGameData().GetEventCounter(21), c.RestartsLeftAfter);
        if (!c.Restarts)
        {
            // Zero after 61 held passes shows that the hold was never counted, not just that it
            // led to nothing.
            EXPECT_EQ(m_game.GetRestartHold(), 0);
        }
        // Moved back before the local Manager goes out of scope.
        g_Manager = &m_manager;
    }
}

// Sounds 5, 37 and 301 with a sample each; no device is needed to see which one started.
class PlaySoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir.WriteFile("s.wav", "not read");
        m_dir.WriteFile("sounds.xml", "<sounds root=\"" + m_dir.Path() +
                                          "\">\n"
                                          "  <sound id=\"5\"><sample path=\"s.wav\" /></sound>\n"
                                          "  <sound id=\"37\"><sample path=\"s.wav\" /></sound>\n"
                                          "  <sound id=\"301\"><sample path=\"s.wav\" /></sound>\n"
                                          "</sounds>\n");
        g_Manager = &m_manager;
        ASSERT_TRUE(m_manager.GetSFXManager().LoadXml((m_dir.Path() + "/sounds.xml").c_str(), false));
    }
    void TearDown() override
    {
        g_Game = nullptr;
        g_Manager = nullptr;
    }
    // The effect that PlaySound started: the one whose volume took this call's mark.
    int PlayedBy(int id, float mark)
    {
        // The volume serves as a label: the sound that starts takes it over, and the loop looks
        // for the entry that has it. The comparison is exact, so a mark must differ from every
        // volume used before. With no match the result is -1.
        PlaySound(id, mark, 0, false, 1.0f);
        for (int candidate : {5, 37, 301})
            if (m_manager.GetSFXManager().GetEntry(candidate)->volume == mark)
                return candidate;
        return -1;
    }

    CapturedLog m_log;
    TempDir m_dir;
    Manager m_manager;
};

TEST_F(PlaySoundTest, TheGarblingSeedPlaysOneOfTwoSoundsInstead)
{
    EXPECT_EQ(PlayedBy(5, 0.5f), 5) << "without a run the sound is played as asked";
    Game game;
    g_Game = &game;
    EXPECT_EQ(PlayedBy(5, 0.25f), 5) << "a run without the seed plays it as asked";
    game.GetSeeds().AddSeedEffect(7);
    SeedRandom(2026);
    int rare = 0;
    int common = 0;
    // With one call in twenty, 400 calls give about 20 rare sounds; the limits accept 9 to 39. The
    // marks run from 1.001 to 1.4, clear of the 0.5 and 0.25 used above.
    for (int call = 1; call <= 400; ++call)
    {
        // Marks above every earlier volume, so no entry holds one by chance.
        const int played = PlayedBy(5, 1.0f + static_cast<float>(call) / 1000.0f);
        rare += played == 301;
        common += played == 37;
    }
    EXPECT_EQ(rare + common, 400) << "sound 5 itself never plays";
    // One time in twenty, on a seeded generator.
    EXPECT_GT(rare, 8);
    EXPECT_LT(rare, 40);
}

} // namespace

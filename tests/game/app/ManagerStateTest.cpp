/*
 * Drives a real Manager through requests and Update calls, then checks its state, frame counter,
 * log, and the globals it creates. A Request call only records what is wanted, and a later Update
 * carries it out, so the tests pair the two and look at the state in between. Each test gets a new
 * manager from ManagerFixture, which also resets g_Game, g_MenuManager and the input manager that
 * the tests reach directly.
 */
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "ManagerTestSupport.h"

namespace {

using ZIRK::Graphics::Color;

class ManagerStateTest : public ::testing::Test
{
protected:
    // The fixture's constructor has already set the folders and the scripted input, which must be
    // in place before Init runs. The pointer is borrowed: the fixture deletes the manager in its
    // destructor.
    void SetUp() override { m_manager = &m_fixture.Start(); }

    // Brings the manager into the game state.
    void EnterGame()
    {
        m_manager->RequestRunStart(0, 0, 0, Seeds());
        m_manager->Update();
        // A failed ASSERT here leaves only this helper, so the calling test would still go on to
        // its next line.
        ASSERT_EQ(m_manager->GetState(), Manager::STATE_GAME);
    }
    void EnterMenu(int screen)
    {
        m_manager->RequestMenu(screen, Color(0, 0, 0, 1));
        m_manager->Update();
        ASSERT_EQ(m_manager->GetState(), Manager::STATE_MENU);
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

TEST_F(ManagerStateTest, InitialisationLeavesNothingRunningAndWritesTheOptions)
{
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_NONE);
    EXPECT_EQ(m_manager->GetFrameCounter(), 0);
    // The game object exists from Init on, even while no state is running.
    EXPECT_NE(g_Game, nullptr);
    EXPECT_TRUE(m_manager->IsWindowFocused());
    EXPECT_NE(m_fixture.m_save.ReadFile("options.ini").find("[Options]\r\n"), std::string::npos);
    // No cloud folder was started.
    EXPECT_TRUE(m_fixture.log.Contains("[warn] Cloud saving is either not available or disabled in Options.ini.\n"));
}

TEST_F(ManagerStateTest, RequestsAreCarriedOutAtTheStartOfTheNextUpdate)
{
    m_manager->RequestMenu(Manager::kTitleScreen, Color(1, 0, 0, 1));
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_NONE);
    m_manager->Update();
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_MENU);
    ASSERT_NE(g_MenuManager, nullptr);
    EXPECT_EQ(g_MenuManager->GetScreen(), Manager::kTitleScreen);

    m_manager->RequestRunStart(3, 0, 1, Seeds());
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_MENU);
    EXPECT_EQ(m_manager->GetRunStartRequest().pending, 1);
    m_manager->Update();
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_GAME);
    EXPECT_EQ(g_MenuManager, nullptr) << "leaving the menus deletes them";
    EXPECT_EQ(m_manager->GetRunStartRequest().pending, 0);
    EXPECT_EQ(m_manager->GetRunStartRequest().playerType, 3);

    // This request carries no player type, so the 3 from the run start above must survive it.
    m_manager->RequestDebugRunStart(4, 2, "rooms/test.xml");
    m_manager->Update();
    EXPECT_EQ(m_manager->GetRunStartRequest().debugRun, 1);
    EXPECT_EQ(m_manager->GetRunStartRequest().debugStage, 4);
    EXPECT_EQ(m_manager->GetRunStartRequest().playerType, 3) << "a debug run keeps the last player type";
}

TEST_F(ManagerStateTest, ScenesReturnToTheStateTheyInterrupted)
{
    // A run and a cutscene requested on the same frame: the run starts first, then the
    // cutscene interrupts it and hands back to it when it ends.
    m_manager->RequestRunStart(0, 0, 0, Seeds());
    m_manager->RequestCutscene(5, false);
    EXPECT_EQ(m_manager->GetAchievementPopup().suppressed, 1);
    // This one Update starts the run, enters the scene, ends it and returns, so the state already
    // reads as the game again and popups are no longer suppressed.
    m_manager->Update();
    EXPECT_EQ(m_manager->GetPreviousState(), Manager::STATE_GAME);
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_GAME);
    EXPECT_EQ(m_manager->GetAchievementPopup().suppressed, 0);
    EXPECT_FALSE(m_fixture.log.Contains("Cutscene End"));

    // A nightmare scene ending into the menus says so and changes the music.
    EnterMenu(3);
    m_manager->RequestNightmare(2);
    m_manager->Update();
    EXPECT_EQ(m_manager->GetPreviousState(), Manager::STATE_MENU);
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_MENU);
    EXPECT_TRUE(m_fixture.log.Contains("[INFO] - Cutscene End\n"));
}

TEST_F(ManagerStateTest, CutsceneThatEndsTheGameOpensTheTitleMenu)
{
    EnterGame();
    // With true as the second argument the run is not resumed, unlike the scene requested with
    // false in the test above.
    m_manager->RequestCutscene(1, true);
    m_manager->Update();
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_MENU);
    ASSERT_NE(g_MenuManager, nullptr);
    EXPECT_EQ(g_MenuManager->GetScreen(), Manager::kTitleScreen);
    EXPECT_FALSE(m_fixture.log.Contains("Cutscene End"));
}

TEST_F(ManagerStateTest, WithoutInterpolationOddPassesOnlyCount)
{
    m_manager->GetOptions().EnableInterpolation = 0;
    m_manager->Update();
    ASSERT_EQ(m_manager->GetFrameCounter(), 1);

    m_manager->RequestRunStart(0, 0, 0, Seeds());
    // The counter is 1 on entry, so this pass only raises it to 2. The request stays pending until
    // the next pass, which enters with an even count.
    m_manager->Update();
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_NONE) << "the odd pass does nothing";
    EXPECT_EQ(m_manager->GetFrameCounter(), 2);
    m_manager->Update();
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_GAME);
    EXPECT_EQ(m_manager->GetFrameCounter(), 3);
}

TEST_F(ManagerStateTest, WithInterpolationARunStartedOnAnOddPassStepsAtOnce)
{
    // One pass first makes the counter odd, which is the case under test.
    m_manager->Update();
    ASSERT_EQ(m_manager->GetFrameCounter(), 1);
    m_manager->RequestRunStart(0, 0, 0, Seeds());
    m_manager->Update();
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_GAME);
    // Advanced to even for the run's first logic step, then once more at the end.
    EXPECT_EQ(m_manager->GetFrameCounter(), 3);
}

TEST_F(ManagerStateTest, MuteKeyTogglesMusicOnlyWhileGlobalKeysAreEnabled)
{
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_M, GLFW_PRESS);
    m_manager->Update();
    EXPECT_FALSE(m_manager->GetMusic().IsEnabled());
    // The release must be seen by an Update of its own, so that the second press counts as a new
    // one. If that press were obeyed, the music would come back on.
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_M, GLFW_RELEASE);
    m_manager->Update();

    m_manager->SetGlobalKeysEnabled(false);
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_M, GLFW_PRESS);
    m_manager->Update();
    EXPECT_FALSE(m_manager->GetMusic().IsEnabled());
}

TEST_F(ManagerStateTest, ASpecialSeedForcesTheMusicPitchEveryUpdate)
{
    // The forced pitch, then a tenth of the way back to the normal pitch within the same update.
    const struct
    {
        // For seed 41 a forced pitch of 0.75 moves a tenth of the way to 1, giving 0.75 + 0.025 =
        // 0.775. Seed 44 starts at 2.5 and gives 2.5 - 0.15 = 2.35. Seed 0 stands for no effect.
        int32_t seed;
        float pitch;
    } cases[] = {{0, 1.0f}, {41, 0.775f}, {42, 0.235f}, {43, 1.225f}, {44, 2.35f}};
    for (const auto& c : cases)
    {
        // Fresh seeds and a reset pitch keep one case from leaking into the next.
        g_Game->GetSeeds() = Seeds();
        if (c.seed != 0)
            g_Game->GetSeeds().AddSeedEffect(c.seed);
        m_manager->GetMusic().ResetPitch();
        m_manager->Update();
        EXPECT_FLOAT_EQ(m_manager->GetMusic().GetPitch(), c.pitch) << "seed " << c.seed;
    }
}

} // namespace

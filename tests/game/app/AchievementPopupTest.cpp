/*
 * Checks how unlocking achievements drives the popup: the first unlock shows at once, later ones
 * wait their turn, a Lua input hook can cut the display short, and an option turns popups off
 * without stopping unlocks. The tests unlock through PersistentGameData and then step
 * Popup().Update() by hand, one call per frame, reading the state between calls. The fixture runs
 * a Manager headless over copied build resources, and its tests are skipped when those have not
 * been built.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BuildDir.h"
#include "../../engine/GraphicsTestSupport.h"
#include "ManagerTestSupport.h"
#include "animation/AnmCache.h"
#include "lua/LuaEngine.h"
#include "save/AchievementPopup.h"
#include "save/PersistentGameData.h"

namespace {

class AchievementPopupTest : public ::testing::Test
{
protected:
    // The Manager on the headless graphics manager, with the popup sprite and the achievement
    // list the build makes.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(BuildDir()) / "resources";
        // Skipping here leaves m_manager null, which tells TearDown that there is nothing to stop.
        if (!fs::exists(built / "gfx/ui/achievement/achievements.anm2"))
            GTEST_SKIP() << "the interface sprites are not built";
        GraphicsTest::ResetDisplayValues();
        ASSERT_TRUE(ZIRK::Graphics::g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(ZIRK::Graphics::g_ImageManager.Init());
        const fs::path target = m_fixture.m_work / "resources";
        // The files go in before Start brings the Manager up. This call also creates the folder
        // that achievements.xml is copied into.
        fs::create_directories(target / "gfx/ui");
        fs::copy(built / "gfx/ui", target / "gfx/ui", fs::copy_options::recursive);
        fs::copy(built / "achievements.xml", target / "achievements.xml");
        m_manager = &m_fixture.Start();
    }
    void TearDown() override
    {
        if (m_manager == nullptr)
            return;
        // Whatever may hold images goes first: the Manager, then the cached animations, then the
        // queued draws, and only after them the image manager and the graphics manager.
        m_fixture.Stop();
        g_AnmCache.Shutdown();
        ZIRK::Graphics::g_ImageManager.ClearDrawList();
        ZIRK::Graphics::g_ImageManager.Shutdown();
        ZIRK::Graphics::g_GraphicsManager.Shutdown();
        GraphicsTest::ResetDisplayValues();
    }

    AchievementPopup& Popup() { return m_manager->GetAchievementPopup(); }

    // Runs the popup until it is idle; returns the ids it showed, in order.
    std::vector<int> ShowAll()
    {
        std::vector<int> shown;
        // The cap ends the loop if the popup never becomes idle; the caller's comparison of ids
        // then judges what was seen.
        for (int frame = 0; frame < 2000 && (Popup().IsShowing() || Popup().GetQueuedCount() > 0); ++frame)
        {
            // An id is noted when its appearing state is first seen. The comparison with the last
            // entry keeps the further frames of that state from adding it again, so the same id
            // twice in a row would count once.
            if (Popup().GetState() == AchievementPopup::STATE_APPEARING &&
                (shown.empty() || shown.back() != Popup().GetCurrent()))
                shown.push_back(Popup().GetCurrent());
            // No test that uses this unlocks more than three, so the one showing plus those
            // waiting can never exceed 3.
            EXPECT_LE(Popup().GetQueuedCount() + (Popup().IsShowing() ? 1 : 0), 3);
            Popup().Update();
        }
        return shown;
    }

    ManagerFixture m_fixture;
    // Points at the Manager that the fixture's Start returned; it stays null until SetUp has
    // finished.
    Manager* m_manager = nullptr;
};

TEST_F(AchievementPopupTest, UnlocksInARowShowOneAfterAnother)
{
    PersistentGameData& progress = m_manager->GetPersistentGameData();
    ASSERT_NE(Popup().sprite.GetAnimationData("Appear"), nullptr);
    EXPECT_EQ(Popup().GetInfo(81).Gfx, "gfx/ui/achievements/achievement_81.png");
    progress.UnlockAchievement(81);
    progress.UnlockAchievement(150);
    progress.UnlockAchievement(276);
    EXPECT_EQ(Popup().GetCurrent(), 81) << "an idle popup starts in the same frame";
    EXPECT_EQ(Popup().GetQueuedCount(), 2);
    EXPECT_EQ(ShowAll(), (std::vector<int>{81, 150, 276}));
    EXPECT_TRUE(m_fixture.log.Contains("[warn] no sprite for achievement 0 ()\n"));
    EXPECT_FALSE(Popup().IsShowing());
}

TEST_F(AchievementPopupTest, ShowingLastsNinetyOneFrames)
{
    m_manager->GetPersistentGameData().UnlockAchievement(8);
    int showing = 0;
    for (int frame = 0; frame < 1000 && Popup().IsShowing(); ++frame)
    {
        // The state is read before Update, so a frame counts by the state it begins in, including
        // the one whose Update leaves STATE_SHOWING.
        showing += Popup().GetState() == AchievementPopup::STATE_SHOWING ? 1 : 0;
        Popup().Update();
    }
    EXPECT_EQ(showing, 92);
}

TEST_F(AchievementPopupTest, AModsInputHookConfirmsThePaper)
{
    LuaEngine engine;
    engine.Open(false);
    // The hook is reached through this global, which must be set before the unlock because an idle
    // popup starts at once.
    g_LuaEngine = &engine;
    // Input hook 13: the menu's confirm action (14) counts as triggered.
    engine.ExecuteString("local m = {} Vemor.RegisterMod(m, 'Confirm', 1)\n"
                         "Vemor.AddCallback(m, 13, function(_, entity, hook, action) "
                         "if hook == 1 and action == 14 then return true end end, -1)");
    m_manager->GetPersistentGameData().UnlockAchievement(8);
    int showing = 0;
    for (int frame = 0; frame < 1000 && Popup().IsShowing(); ++frame)
    {
        showing += Popup().GetState() == AchievementPopup::STATE_SHOWING ? 1 : 0;
        Popup().Update();
    }
    // The engine is a local, so the global is cleared before it closes and goes out of scope. The
    // expectation waits until after that.
    g_LuaEngine = nullptr;
    engine.Close();
    EXPECT_EQ(showing, 1) << "the first showing frame reads the confirm";
}

TEST_F(AchievementPopupTest, PopupsOffQueueNothingButStillUnlock)
{
    // Must be off before the unlock, since that is the moment when a popup would start or be
    // queued.
    m_manager->GetOptions().PopUps = 0;
    PersistentGameData& progress = m_manager->GetPersistentGameData();
    EXPECT_TRUE(progress.UnlockAchievement(33));
    EXPECT_TRUE(progress.IsAchievementUnlocked(33));
    EXPECT_FALSE(Popup().IsShowing());
    EXPECT_EQ(Popup().GetQueuedCount(), 0);
}

} // namespace

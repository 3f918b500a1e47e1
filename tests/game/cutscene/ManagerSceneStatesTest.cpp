/*
 * Checks how the Manager enters the cutscene and nightmare states and leaves them on a skip. A
 * Request call only notes the change, and the following Manager update carries it out, so every
 * request here is followed by one Update. The tests then count updates until the state changes,
 * with the skip key held down meanwhile.
 */
#include <gtest/gtest.h>

#include "CutsceneTestSupport.h"

namespace {

class ManagerSceneStatesTest : public CutsceneFixture
{
protected:
    // Unlike PressSkip of the base fixture, this runs no update itself, so the Manager's own
    // updates see the key and can all be counted.
    void PressSkipKey() { ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_PRESS); }
    void ReleaseSkipKey() { ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_RELEASE); }
    // Manager updates until the state changes, at most limit.
    int UpdatesWhile(Manager::State state, int limit)
    {
        int updates = 0;
        // Reaching the limit does not prove that the state stayed, since it may change on the last
        // update; callers that care also check the state.
        while (m_manager->GetState() == state && updates < limit)
        {
            g_cutsceneClock += 16;
            m_manager->Update();
            ++updates;
        }
        return updates;
    }
};

TEST_F(ManagerSceneStatesTest, ASkippedCutsceneHandsBackToTheMenusWithTheirMusic)
{
    // The menu track must be loaded before the menu is entered, or there would be nothing to
    // return to.
    Write("music.xml", "<music root=\"music/\"><track id=\"62\" name=\"Menu\" path=\"menu.ogg\" loop=\"true\"/></music>");
    ASSERT_TRUE(m_manager->GetMusic().LoadXml("music.xml", false));
    Write("cutscenes.xml", "<cutscenes root=\"\"><cutscene id=\"4\" name=\"Card\" fadeout=\"\">"
                           "<temporary text=\"Waiting\"/></cutscene></cutscenes>");
    ASSERT_TRUE(Player().LoadXml("cutscenes.xml"));
    // Entering the menu first makes it the previous state, which is where the cutscene hands back.
    m_manager->RequestMenu(Manager::kTitleScreen, ZIRK::Graphics::Color(0, 0, 0, 1));
    m_manager->Update();
    m_manager->RequestCutscene(4, false);
    m_manager->Update();
    ASSERT_EQ(m_manager->GetState(), Manager::STATE_CUTSCENE);
    EXPECT_EQ(m_manager->GetPreviousState(), Manager::STATE_MENU);
    EXPECT_EQ(UpdatesWhile(Manager::STATE_CUTSCENE, 50), 50) << "a card waits for the skip";

    PressSkipKey();
    const int updates = UpdatesWhile(Manager::STATE_CUTSCENE, 50);
    ReleaseSkipKey();
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_MENU);
    // Twenty updates of fade, and the next update's start hands back.
    EXPECT_EQ(updates, 21);
    EXPECT_TRUE(m_fixture.log.Contains("[INFO] - Cutscene End\n"));
    EXPECT_EQ(m_manager->GetMusic().GetCurrentMusicID(), 62);
}

TEST_F(ManagerSceneStatesTest, ANightmareRunsInItsOwnStateAndReturnsOnTheSkipAction)
{
    // The dream has 300 frames, far more than the few dozen updates of 16 ms cover, so it cannot
    // end by itself before the skip.
    Write("gfx/ui/dream.anm2", SceneAnm2(300, 3));
    Write("gfx/ui/bar.anm2", SceneAnm2(1, 1));
    Write("nightmares.xml", "<nightmares root=\"gfx/ui/\" progressAnm2=\"bar.anm2\">"
                            "<nightmare anm2=\"dream.anm2\"/></nightmares>");
    NightmareScene& scene = m_manager->GetNightmareScene();
    ASSERT_TRUE(scene.LoadXml("nightmares.xml"));
    // A run is started first so that the nightmare has the game state to return to.
    m_manager->RequestRunStart(0, 0, 0, Seeds());
    m_manager->Update();
    m_manager->RequestNightmare(1);
    m_manager->Update();
    ASSERT_EQ(m_manager->GetState(), Manager::STATE_NIGHTMARE);
    EXPECT_EQ(UpdatesWhile(Manager::STATE_NIGHTMARE, 20), 20);
    PressSkipKey();
    EXPECT_EQ(UpdatesWhile(Manager::STATE_NIGHTMARE, 20), 2) << "ended on the skip, handed back on the next update";
    ReleaseSkipKey();
    EXPECT_EQ(m_manager->GetState(), Manager::STATE_GAME);
}

} // namespace
